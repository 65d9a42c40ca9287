#include "commandline/commandlinetexts.h"

namespace {
CommandLineTexts finnish()
{
    CommandLineTexts texts;
    texts.usage = QStringLiteral("Käyttö: kolikkomat [VALITSIN]... [SUMMA]...\n");
    texts.help = texts.usage
        + QStringLiteral("Muuntaa markat euroiksi ja eurot markoiksi: 1 euro = 5,94573 markkaa.\n"
                         "Ilman valitsimia avaa laskimen ikkunan.\n"
                         "\n"
                         "  --euroiksi, --to-euros    muunna markat euroiksi\n"
                         "  --markoiksi, --to-marks   muunna eurot markoiksi\n"
                         "  -h, --help                näytä tämä ohje ja lopeta\n"
                         "  -v, --version             näytä versio ja lopeta\n"
                         "\n"
                         "Muunnettaessa kukin SUMMA tai, jos summia ei ole annettu, vakiosyötteen\n"
                         "jokainen rivi kirjoitetaan omalle rivilleen niin kuin ikkunan näyttö sen\n"
                         "kirjoittaa, enintään 15 merkitsevällä numerolla. Summan, jota ei voi lukea,\n"
                         "kohdalle tulee tyhjä rivi. Negatiivisten summien eteen kirjoitetaan --.\n"
                         "Myös Qt:n omat valitsimet, kuten -platform, käyvät.\n"
                         "\n"
                         "Paluuarvo on 0, kun kaikki onnistui, 1, kun jotakin summaa ei voitu lukea\n"
                         "tai tulosta kirjoittaa, ja 2, kun komentorivi on virheellinen.\n"
                         "Lisätietoja: man kolikkomat ja ikkunan ohje (F1).\n");
    texts.unknownOption = QStringLiteral("tuntematon valitsin %1");
    texts.badCommandLine = QStringLiteral("virheellinen komentorivi: %1");
    texts.twoDirections = QStringLiteral("valitse vain toinen, --euroiksi tai --markoiksi");
    texts.amountsWithoutDirection = QStringLiteral("summat tarvitsevat valitsimen --euroiksi tai --markoiksi");
    texts.unreadableAmount = QStringLiteral("summaa \"%1\" ei voi lukea");
    texts.unreadableLine = QStringLiteral("rivi %1: summaa \"%2\" ei voi lukea");
    texts.readFailed = QStringLiteral("vakiosyötettä ei voi lukea");
    texts.writeFailed = QStringLiteral("tulosta ei voi kirjoittaa");
    return texts;
}

CommandLineTexts english()
{
    CommandLineTexts texts;
    texts.usage = QStringLiteral("Usage: kolikkomat [OPTION]... [AMOUNT]...\n");
    texts.help = texts.usage
        + QStringLiteral("Converts Finnish marks to euros and euros to marks: 1 euro = 5.94573 marks.\n"
                         "Without options it opens the calculator window.\n"
                         "\n"
                         "  --euroiksi, --to-euros    convert marks to euros\n"
                         "  --markoiksi, --to-marks   convert euros to marks\n"
                         "  -h, --help                show this help and exit\n"
                         "  -v, --version             show the version and exit\n"
                         "\n"
                         "When converting, each AMOUNT or, when none is given, each line of standard\n"
                         "input is written on a line of its own as the window's display writes it,\n"
                         "with up to 15 significant digits. An amount that cannot be read gives an\n"
                         "empty line. Put -- before negative amounts.\n"
                         "Qt's own options, such as -platform, are accepted too.\n"
                         "\n"
                         "Exit status: 0 if all went well, 1 if an amount could not be read or the\n"
                         "result could not be written, 2 if the command line is wrong.\n"
                         "More: man kolikkomat, and the help in the window (F1).\n");
    texts.unknownOption = QStringLiteral("unknown option %1");
    texts.badCommandLine = QStringLiteral("wrong command line: %1");
    texts.twoDirections = QStringLiteral("choose only one of --euroiksi and --markoiksi");
    texts.amountsWithoutDirection = QStringLiteral("amounts need --euroiksi or --markoiksi");
    texts.unreadableAmount = QStringLiteral("cannot read the amount \"%1\"");
    texts.unreadableLine = QStringLiteral("line %1: cannot read the amount \"%2\"");
    texts.readFailed = QStringLiteral("cannot read standard input");
    texts.writeFailed = QStringLiteral("cannot write the result");
    return texts;
}
} // namespace

const CommandLineTexts &commandLineTexts(const QLocale &language)
{
    static const CommandLineTexts inFinnish = finnish();
    static const CommandLineTexts inEnglish = english();
    return language.language() == QLocale::Finnish ? inFinnish : inEnglish;
}

QString shownInMessage(std::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}
