/*
 * Builds the --help text from bilingual paragraphs and the option table, and moves command-line
 * arguments between raw bytes and QString without losing any byte. help() joins the usage, the
 * description, one block per option from optionLines and the closing notes, filling the notes'
 * placeholders with the program's limits. firstCodePoint strictly decodes a single UTF-8 sequence
 * at the front of a non-empty text, and the three byte functions below walk their input with it.
 * shownInMessage quotes text for messages, escaping and cutting it. argumentText turns each
 * undecodable byte into a lone surrogate, which argumentBytes turns back into the same byte.
 */
#include "commandline/commandlinetexts.h"

#include "calculator/amountstream.h"
#include "commandline/options.h"
#include "indexupdate/indexfetch.h"
#include "moneyvalue/moneyvalue.h"
#include "moneyvalue/priceindex.h"

namespace {
constexpr Bilingual whatItDoes {"Muuntaa markat euroiksi ja eurot markoiksi: 1 euro = 5,94573 markkaa, ja\n"
                                "kertoo, mitä jonkin vuoden rahamäärä on toisen vuoden rahassa.\n"
                                "Ilman valitsimia avaa laskimen ikkunan.\n",
    "Converts Finnish marks to euros and euros to marks: 1 euro = 5.94573 marks,\n"
    "and tells what an amount of one year's money is worth in another year's money.\n"
    "Without options it opens the calculator window.\n"};

constexpr Bilingual conversions {"Muunnettaessa kukin SUMMA tai, jos summia ei ole annettu, vakiosyötteen\n"
                                 "jokainen rivi kirjoitetaan omalle rivilleen niin kuin ikkunan näyttö sen\n"
                                 "kirjoittaa, enintään 15 merkitsevällä numerolla. Rahanarvo ja pyöristetty\n"
                                 "muunnos lasketaan tarkasti ja kirjoitetaan kahdella desimaalilla (7,62),\n"
                                 "puolikkaat poispäin nollasta; niiden summissa ei käy eksponentti. Summan,\n"
                                 "jota ei voi lukea, kohdalle tulee tyhjä rivi. Negatiivisten summien eteen\n"
                                 "kirjoitetaan --. Myös Qt:n omat valitsimet, kuten -platform, käyvät.\n",
    "When converting, each AMOUNT or, when none is given, each line of standard\n"
    "input is written on a line of its own as the window's display writes it,\n"
    "with up to 15 significant digits. Money values and rounded conversions are\n"
    "computed exactly and written with two decimals (7,62), halves away from\n"
    "zero; their amounts take no exponent. An amount that cannot be read gives\n"
    "an empty line. Put -- before negative amounts.\n"
    "Qt's own options, such as -platform, are accepted too.\n"};

// The placeholders are filled in help(): %1 with AmountStream::longestAmount grouped by language,
// %2 with longestExactAmount and %3 with mostWholeDigits.
constexpr Bilingual limits {"Summassa ja vakiosyötteen rivillä saa olla enintään %1 tavua; rahanarvon\n"
                            "ja pyöristetyn muunnoksen summassa enintään %2 merkkiä, ja niiden tuloksen\n"
                            "on oltava alle 10^%3.\n",
    "An amount, and a line of standard input, may have at most %1 bytes; an\n"
    "amount for a money value or a rounded conversion at most %2 characters,\n"
    "and their results must be below 10^%3.\n"};

// %1 is largestIndexFile shifted down to whole MiB in help(), and %2 is mostIndexDigits.
constexpr Bilingual tables {"Ilman valitsinta --indeksi käytetään tiedostoa\n"
                            "$XDG_DATA_HOME/kolikkomat/elinkustannusindeksi.csv (tavallisesti\n"
                            "~/.local/share/...), jos se on olemassa: rivit vuosi;pisteluku ja #-kommentit,\n"
                            "enintään %1 MiB, pisteluvussa enintään %2 merkitsevää numeroa. Taulukko lisää\n"
                            "vuotensa ohjelman omaan taulukkoon, ja sen pisteluvut korvaavat samojen\n"
                            "vuosien pisteluvut. Jos tiedostoa ei voi käyttää, siitä kerrotaan ja\n"
                            "käytetään ohjelman omaa taulukkoa. Valitsimella --indeksi annettu taulukko,\n"
                            "jota ei voi käyttää, on virhe. Ohjelman oma taulukko palaa käyttöön, kun\n"
                            "tiedoston poistaa.\n",
    "Without --indeksi, the file $XDG_DATA_HOME/kolikkomat/elinkustannusindeksi.csv\n"
    "(usually ~/.local/share/...) is used when it exists: vuosi;pisteluku\n"
    "(year;points) lines and # comments, at most %1 MiB, values with at most %2\n"
    "significant digits. A table adds its years to the program's own, and its\n"
    "values replace those of the same years. If the file cannot be used, this is\n"
    "reported and the program's own table is used. A table given with --indeksi\n"
    "that cannot be used is an error. Delete the file to return to the program's\n"
    "own table.\n"};

// %1 the table's address.
constexpr Bilingual updating {"--päivitä-indeksi hakee uusimman taulukon Tilastokeskukselta osoitteesta\n"
                              "%1 tai valitsimen\n"
                              "--osoite osoitteesta, tarkistaa sen ja tallentaa sen edellä mainittuun\n"
                              "tiedostoon; epäonnistunut haku jättää tiedoston ennalleen. Kun osoite\n"
                              "vastaa 400 tai 404, taulukkoa etsitään kansionsa taulukkoluettelosta, ja\n"
                              "ilmoitus kertoo, mistä se löytyi. Haku lähettää vain taulukon kuvauksen (ja\n"
                              "luettelon) GET-pyynnön ja vuodet ja pisteluvun nimeävän JSON-kyselyn, ei\n"
                              "henkilötietoja. Muulloin ohjelma ei käytä verkkoa, ei koskaan\n"
                              "käynnistyessään.\n",
    "--päivitä-indeksi fetches the newest table from Statistics Finland at\n"
    "%1, or from the\n"
    "address given with --osoite, checks it and saves it to the file above; a\n"
    "failed fetch leaves the file as it was. When the address answers 400 or 404,\n"
    "the table is looked for in its folder's table list, and the message says\n"
    "where it was found. It sends only a GET of the table's description (and of\n"
    "the list) and a JSON query naming the years and the point figure, no\n"
    "personal data. The program uses the network at no other time, never when it\n"
    "starts.\n"};

constexpr Bilingual exitStatus {"Paluuarvo on 0, kun kaikki onnistui, 1, kun jotakin summaa ei voitu lukea,\n"
                                "tulosta kirjoittaa tai taulukkoa päivittää, ja 2, kun komentorivi, vuosi\n"
                                "tai valitsimella --indeksi annettu taulukko on virheellinen.\n"
                                "Lisätietoja: man kolikkomat ja ikkunan ohje (F1).\n",
    "Exit status: 0 if all went well, 1 if an amount could not be read, the\n"
    "output could not be written or the table could not be updated, 2 if the\n"
    "command line, a year or a table given with --indeksi is wrong.\n"
    "More: man kolikkomat, and the help in the window (F1).\n"};

// The column of the options' help lines, and the width the lines keep within.
constexpr int helpColumn = 30;
// Help text wraps once a line would pass this width, and wrapped lines restart at helpColumn.
constexpr int lineWidth = 78;

// "  --names VALUE" and the help line beside it, or below it where the names
// reach the column; the help wrapped at the width.
QString optionLines(const OptionDeclaration &option, bool finnish)
{
    QString text;
    QString line = QStringLiteral("  ") + option.synopsis(finnish);
    // The names need at least two spaces before the help column, so a synopsis of 29 characters
    // plus the two makes 31 and gets a line of its own, while one of 28 fits and is padded to 30.
    if (line.size() + 2 > helpColumn) {
        text = line + QLatin1Char('\n');
        line.clear();
    }
    // leftJustified only pads, so after clear() this gives 30 spaces and the help begins at the
    // column.
    line = line.leftJustified(helpColumn);
    QString help = option.help.in(finnish);
    // The money of the start year changed twice; the years come from the rule.
    if (option.id == OptionDeclaration::FromYear)
        help = help.arg(lastOldMarkYear).arg(lastOldMarkYear + 1).arg(lastMarkYear).arg(lastMarkYear + 1);
    const QStringList words = help.split(QLatin1Char(' '));
    for (qsizetype i = 0; i < words.size(); ++i) {
        // A word that would carry the line past 78 starts a new line indented to the column; the
        // first word is always placed, so a word longer than the room left simply overruns the
        // width.
        if (i > 0 && line.size() + 1 + words[i].size() > lineWidth) {
            text += line + QLatin1Char('\n');
            line = QString(helpColumn, QLatin1Char(' '));
        } else if (i > 0) {
            line += QLatin1Char(' ');
        }
        line += words[i];
    }
    return text + line + QLatin1Char('\n');
}
} // namespace

QString CommandLineTexts::help() const
{
    // The usage line and the description come first, followed by a blank line before the options.
    QString text = (*this)(message::usage) + (*this)(whatItDoes) + QLatin1Char('\n');
    for (const OptionDeclaration &option : ourOptions)
        text += optionLines(option, finnish);
    // Grouped as each language writes its numbers in running text.
    const QString longestLine = QString::number(AmountStream::longestAmount).insert(2, finnish ? u' ' : u',');
    static_assert(AmountStream::longestAmount >= 10000 && AmountStream::longestAmount < 100000);
    return text + QLatin1Char('\n') + (*this)(conversions)
        + (*this)(limits).arg(longestLine).arg(longestExactAmount).arg(mostWholeDigits) + QLatin1Char('\n')
        + (*this)(tables).arg(largestIndexFile >> 20).arg(mostIndexDigits)
        + (*this)(updating).arg(defaultTableUrl().toString()) + QLatin1Char('\n') + (*this)(exitStatus)
        + QLatin1Char('\n');
}

CommandLineTexts commandLineTexts(const QLocale &language)
{
    // Only the language is compared, so a Finnish language in any country gets Finnish, and every
    // other language gets English.
    return {language.language() == QLocale::Finnish};
}

namespace {
// The code point that begins the text and its length in bytes; a length of
// 0 where the text does not begin with well-formed UTF-8.
std::pair<char32_t, size_t> firstCodePoint(std::string_view text)
{
    // Bytes are read as unsigned so that the comparisons with 0x80 and above hold whatever the
    // signedness of char; callers must pass non-empty text, since byte(0) is read unchecked.
    const auto byte = [&text](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80)
        return {lead, 1};
    // Continuation bytes 0x80 to 0xbf, the overlong leads 0xc0 and 0xc1, and leads from 0xf5 up
    // all give length 0 and are rejected.
    const size_t length = lead >= 0xc2 && lead <= 0xdf ? 2
        : lead >= 0xe0 && lead <= 0xef                 ? 3
        : lead >= 0xf0 && lead <= 0xf4                 ? 4
                                                       : 0;
    if (length == 0 || text.size() < length)
        return {0, 0};
    // The mask keeps the lead's payload bits: 0x1f for two bytes, 0x0f for three, 0x07 for four.
    // For "é", C3 A9, that gives 3, then 3 << 6 | 0x29 = 0xe9.
    char32_t codePoint = lead & (0x7f >> length);
    for (size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xc0) != 0x80)
            return {0, 0};
        codePoint = codePoint << 6 | (byte(i) & 0x3f);
    }
    // The least value each length may encode rejects overlong forms; for example E0 80 80 decodes
    // to 0, which is below 0x800. Surrogates and values above U+10FFFF, such as F4 90 80 80, are
    // rejected as well.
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

// Each code point counts as one character, and so does each byte that does not decode. The
// ellipsis is added only when text remains after shownCharacters of them, so a text of exactly 60
// characters is shown whole.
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
        // At least one byte is always removed, so an undecodable byte still moves the loop
        // forward.
        text.remove_prefix(std::max<size_t>(length, 1));
    }
    return shown;
}

QString argumentText(std::string_view bytes)
{
    QString text;
    // Each byte run yields at most as many UTF-16 units as it has bytes, since a 4-byte sequence
    // gives two units and every other case gives one, so this reserve is an upper bound.
    text.reserve(qsizetype(bytes.size()));
    while (!bytes.empty()) {
        const auto [codePoint, length] = firstCodePoint(bytes);
        if (length == 0)
            text += QChar(0xdc00 + static_cast<unsigned char>(bytes[0]));
        else
            text += QString::fromUcs4(&codePoint, 1);
        bytes.remove_prefix(std::max<size_t>(length, 1));
    }
    return text;
}

std::string argumentBytes(QStringView text)
{
    std::string bytes;
    qsizetype start = 0;
    // Each run of ordinary text between escaped bytes is converted to UTF-8 in a single call.
    const auto appendText = [&](qsizetype end) {
        const QByteArray utf8 = text.mid(start, end - start).toUtf8();
        bytes.append(utf8.constData(), size_t(utf8.size()));
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        // Not the second half of a pair, which a character beyond U+FFFF is.
        if (c >= 0xdc80 && c <= 0xdcff && (i == 0 || !text[i - 1].isHighSurrogate())) {
            appendText(i);
            // This subtraction reverses argumentText's mapping and gives back the original byte,
            // 0x80 to 0xff.
            bytes += char(c - 0xdc00);
            start = i + 1;
        }
    }
    // This flushes whatever text follows the last escaped byte, or the whole text when nothing was
    // escaped.
    appendText(text.size());
    return bytes;
}
