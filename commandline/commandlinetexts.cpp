#include "commandline/commandlinetexts.h"

namespace {
CommandLineTexts finnish()
{
    CommandLineTexts texts;
    texts.usage = QStringLiteral("Käyttö: kolikkomat [VALITSIN]... [SUMMA]...\n");
    texts.finnish = true;
    texts.help = texts.usage
        + QStringLiteral("Muuntaa markat euroiksi ja eurot markoiksi: 1 euro = 5,94573 markkaa, ja\n"
                         "kertoo, mitä jonkin vuoden rahamäärä on toisen vuoden rahassa.\n"
                         "Ilman valitsimia avaa laskimen ikkunan.\n"
                         "\n"
                         "  --euroiksi, --to-euros      muunna markat euroiksi\n"
                         "  --markoiksi, --to-marks     muunna eurot markoiksi\n"
                         "  --vuodesta, --from-year VUOSI\n"
                         "                              summien rahanarvo; summat ovat VUODEN rahaa:\n"
                         "                              vanhoja markkoja 1962 asti, markkoja 1963–2001,\n"
                         "                              euroja 2002 alkaen\n"
                         "  --vuoteen, --to-year VUOSI  minkä vuoden rahaksi (oletus: viimeisin)\n"
                         "  --indeksi, --index-file TIEDOSTO\n"
                         "                              käytä tätä elinkustannusindeksin taulukkoa\n"
                         "  --pyorista, --pyöristä, --round\n"
                         "                              pyöristä muunnokset senteiksi tai penneiksi\n"
                         "  --desimaalipiste, --decimal-point\n"
                         "                              kirjoita tulokset desimaalipisteellä\n"
                         "  --rahanarvo, --money-value  avaa Rahanarvo-ikkuna yksinään\n"
                         "  -h, --help                  näytä tämä ohje ja lopeta\n"
                         "  -v, --version               näytä versio ja lopeta\n"
                         "\n"
                         "Muunnettaessa kukin SUMMA tai, jos summia ei ole annettu, vakiosyötteen\n"
                         "jokainen rivi kirjoitetaan omalle rivilleen niin kuin ikkunan näyttö sen\n"
                         "kirjoittaa, enintään 15 merkitsevällä numerolla. Rahanarvo ja pyöristetty\n"
                         "muunnos lasketaan tarkasti ja kirjoitetaan kahdella desimaalilla (7,62),\n"
                         "puolikkaat poispäin nollasta; niiden summissa ei käy eksponentti. Summan,\n"
                         "jota ei voi lukea, kohdalle tulee tyhjä rivi. Negatiivisten summien eteen\n"
                         "kirjoitetaan --. Myös Qt:n omat valitsimet, kuten -platform, käyvät.\n"
                         "\n"
                         "Ilman valitsinta --indeksi käytetään tiedostoa\n"
                         "$XDG_DATA_HOME/kolikkomat/elinkustannusindeksi.csv (tavallisesti\n"
                         "~/.local/share/...), jos se on olemassa: rivit vuosi;pisteluku ja #-kommentit.\n"
                         "Jos sitä ei voi käyttää, siitä kerrotaan ja käytetään ohjelman omaa taulukkoa.\n"
                         "Valitsimella --indeksi annettu taulukko, jota ei voi käyttää, on virhe.\n"
                         "\n"
                         "Paluuarvo on 0, kun kaikki onnistui, 1, kun jotakin summaa ei voitu lukea\n"
                         "tai tulosta kirjoittaa, ja 2, kun komentorivi, vuosi tai valitsimella\n"
                         "--indeksi annettu taulukko on virheellinen.\n"
                         "Lisätietoja: man kolikkomat ja ikkunan ohje (F1).\n"
                         "\n");
    texts.unknownOption = QStringLiteral("tuntematon valitsin %1");
    texts.missingValue = QStringLiteral("valitsin %1 tarvitsee arvon");
    texts.unexpectedValue = QStringLiteral("valitsimelle %1 ei anneta arvoa");
    texts.badCommandLine = QStringLiteral("virheellinen komentorivi");
    texts.twoDirections = QStringLiteral("valitse vain toinen, --euroiksi tai --markoiksi");
    texts.amountsWithoutDirection
        = QStringLiteral("summat tarvitsevat valitsimen --euroiksi, --markoiksi tai --vuodesta");
    texts.moneyValueWithDirection
        = QStringLiteral("valitse joko --vuodesta tai muunnos --euroiksi tai --markoiksi, ei molempia");
    texts.toYearWithoutFromYear = QStringLiteral("--vuoteen tarvitsee valitsimen --vuodesta");
    texts.windowWithConversion = QStringLiteral("--rahanarvo avaa ikkunan; sille ei anneta muunnosta eikä summia");
    texts.needsConversion = QStringLiteral("%1 tarvitsee valitsimen --euroiksi, --markoiksi tai --vuodesta");
    texts.yearNotNumber = QStringLiteral("vuosi \"%1\" ei ole vuosiluku");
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
        + QStringLiteral("Converts Finnish marks to euros and euros to marks: 1 euro = 5.94573 marks,\n"
                         "and tells what an amount of one year's money is worth in another year's money.\n"
                         "Without options it opens the calculator window.\n"
                         "\n"
                         "  --euroiksi, --to-euros      convert marks to euros\n"
                         "  --markoiksi, --to-marks     convert euros to marks\n"
                         "  --vuodesta, --from-year YEAR\n"
                         "                              tell the amounts' money value; they are money of\n"
                         "                              YEAR: old marks up to 1962, marks 1963-2001,\n"
                         "                              euros from 2002\n"
                         "  --vuoteen, --to-year YEAR   in the money of which year (default: the latest)\n"
                         "  --indeksi, --index-file FILE\n"
                         "                              use this table of the cost-of-living index\n"
                         "  --pyorista, --pyöristä, --round\n"
                         "                              round conversions to cents or pennies\n"
                         "  --desimaalipiste, --decimal-point\n"
                         "                              write results with a decimal point\n"
                         "  --rahanarvo, --money-value  open the Rahanarvo (money value) window alone\n"
                         "  -h, --help                  show this help and exit\n"
                         "  -v, --version               show the version and exit\n"
                         "\n"
                         "When converting, each AMOUNT or, when none is given, each line of standard\n"
                         "input is written on a line of its own as the window's display writes it,\n"
                         "with up to 15 significant digits. Money values and rounded conversions are\n"
                         "computed exactly and written with two decimals (7,62), halves away from\n"
                         "zero; their amounts take no exponent. An amount that cannot be read gives\n"
                         "an empty line. Put -- before negative amounts.\n"
                         "Qt's own options, such as -platform, are accepted too.\n"
                         "\n"
                         "Without --indeksi, the file $XDG_DATA_HOME/kolikkomat/elinkustannusindeksi.csv\n"
                         "(usually ~/.local/share/...) is used when it exists: vuosi;pisteluku\n"
                         "(year;points) lines and # comments. If it cannot be used, this is reported\n"
                         "and the program's own table is used. A table given with --indeksi that\n"
                         "cannot be used is an error.\n"
                         "\n"
                         "Exit status: 0 if all went well, 1 if an amount could not be read or the\n"
                         "output could not be written, 2 if the command line, a year or a table given\n"
                         "with --indeksi is wrong.\n"
                         "More: man kolikkomat, and the help in the window (F1).\n"
                         "\n");
    texts.unknownOption = QStringLiteral("unknown option %1");
    texts.missingValue = QStringLiteral("option %1 needs a value");
    texts.unexpectedValue = QStringLiteral("option %1 takes no value");
    texts.badCommandLine = QStringLiteral("wrong command line");
    texts.twoDirections = QStringLiteral("choose only one of --euroiksi and --markoiksi");
    texts.amountsWithoutDirection = QStringLiteral("amounts need --euroiksi, --markoiksi or --vuodesta");
    texts.moneyValueWithDirection
        = QStringLiteral("choose either --vuodesta or a conversion with --euroiksi or --markoiksi, not both");
    texts.toYearWithoutFromYear = QStringLiteral("--vuoteen needs --vuodesta");
    texts.windowWithConversion = QStringLiteral("--rahanarvo opens a window; it takes no conversion or amounts");
    texts.needsConversion = QStringLiteral("%1 needs --euroiksi, --markoiksi or --vuodesta");
    texts.yearNotNumber = QStringLiteral("the year \"%1\" is not a number");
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

QString shownInMessage(std::string_view text, int shownCharacters)
{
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
