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
    texts.missingValue = QStringLiteral("valitsin %1 tarvitsee arvon");
    texts.unexpectedValue = QStringLiteral("valitsimelle %1 ei anneta arvoa");
    texts.badCommandLine = QStringLiteral("virheellinen komentorivi");
    texts.twoDirections = QStringLiteral("valitse vain toinen, --euroiksi tai --markoiksi");
    texts.amountsWithoutDirection = QStringLiteral("summat tarvitsevat valitsimen --euroiksi tai --markoiksi");
    texts.unreadableAmount = QStringLiteral("summaa \"%1\" ei voi lukea");
    texts.amountOutOfRange = QStringLiteral("summa \"%1\" on lukualueen ulkopuolella");
    texts.resultOutOfRange = QStringLiteral("summan \"%1\" tulos on lukualueen ulkopuolella");
    texts.onLine = QStringLiteral("rivi %1: %2");
    texts.readFailed = QStringLiteral("vakiosyötettä ei voi lukea");
    texts.writeFailed = QStringLiteral("vakiotulosteeseen ei voi kirjoittaa");
    texts.noDisplay = QStringLiteral("ei graafista näyttöä, jolle avata ikkuna (DISPLAY ei ole asetettu)");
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
                         "output could not be written, 2 if the command line is wrong.\n"
                         "More: man kolikkomat, and the help in the window (F1).\n");
    texts.unknownOption = QStringLiteral("unknown option %1");
    texts.missingValue = QStringLiteral("option %1 needs a value");
    texts.unexpectedValue = QStringLiteral("option %1 takes no value");
    texts.badCommandLine = QStringLiteral("wrong command line");
    texts.twoDirections = QStringLiteral("choose only one of --euroiksi and --markoiksi");
    texts.amountsWithoutDirection = QStringLiteral("amounts need --euroiksi or --markoiksi");
    texts.unreadableAmount = QStringLiteral("cannot read the amount \"%1\"");
    texts.amountOutOfRange = QStringLiteral("the amount \"%1\" is out of range");
    texts.resultOutOfRange = QStringLiteral("the result for the amount \"%1\" is out of range");
    texts.onLine = QStringLiteral("line %1: %2");
    texts.readFailed = QStringLiteral("cannot read standard input");
    texts.writeFailed = QStringLiteral("cannot write to standard output");
    texts.noDisplay = QStringLiteral("no graphical display to open a window on (DISPLAY is not set)");
    return texts;
}
} // namespace

const CommandLineTexts &commandLineTexts(const QLocale &language)
{
    static const CommandLineTexts inFinnish = finnish();
    static const CommandLineTexts inEnglish = english();
    return language.language() == QLocale::Finnish ? inFinnish : inEnglish;
}

namespace {
// The code point that begins the text and its length in bytes; a length of
// 0 where the text does not begin with well-formed UTF-8.
std::pair<char32_t, size_t> firstCodePoint(std::string_view text)
{
    const auto byte = [&text](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80)
        return {lead, 1};
    const size_t length = lead >= 0xc2 && lead <= 0xdf ? 2
        : lead >= 0xe0 && lead <= 0xef                 ? 3
        : lead >= 0xf0 && lead <= 0xf4                 ? 4
                                                       : 0;
    if (length == 0 || text.size() < length)
        return {0, 0};
    char32_t codePoint = lead & (0x7f >> length);
    for (size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xc0) != 0x80)
            return {0, 0};
        codePoint = codePoint << 6 | (byte(i) & 0x3f);
    }
    const char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (codePoint < least[length] || codePoint > 0x10ffff || (codePoint >= 0xd800 && codePoint <= 0xdfff))
        return {0, 0};
    return {codePoint, length};
}

// Characters that move the cursor, change the terminal or hide text.
bool isControl(char32_t codePoint)
{
    switch (QChar::category(codePoint)) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return true;
    default:
        return false;
    }
}
} // namespace

QString shownInMessage(std::string_view text)
{
    constexpr int shownCharacters = 60;
    QString shown;
    int characters = 0;
    while (!text.empty()) {
        if (characters++ == shownCharacters) {
            shown += QChar(0x2026);
            break;
        }
        const auto [codePoint, length] = firstCodePoint(text);
        if (length == 0)
            shown += QString::asprintf("\\x%02x", unsigned(static_cast<unsigned char>(text[0])));
        else if (codePoint == '\\')
            shown += QLatin1String("\\\\");
        else if (isControl(codePoint))
            shown += QString::asprintf(codePoint < 0x80 ? "\\x%02x"
                    : codePoint <= 0xffff               ? "\\u%04x"
                                                        : "\\U%08x",
                unsigned(codePoint));
        else
            shown += QString::fromUcs4(&codePoint, 1);
        text.remove_prefix(std::max<size_t>(length, 1));
    }
    return shown;
}
