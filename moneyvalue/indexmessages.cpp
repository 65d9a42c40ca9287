/*
 * Builds the index messages that the window and the command line share, each from a Bilingual pair
 * whose in(finnish) picks the wording. yearRangeText is the common piece: the year sentences,
 * yearProblemText and indexChoiceText all embed its range. indexChoiceText puts
 * indexFileErrorText's reason for a refused file before the sentence on which table is in use.
 */
#include "moneyvalue/indexmessages.h"

#include "calculator/bilingual.h"

#include <QDir>

namespace {
constexpr Bilingual exceptMissingYear {" (paitsi 1914)", " (except 1914)"};
constexpr Bilingual tableYears {"Taulukon vuodet ovat %1.", "The table's years are %1."};
constexpr Bilingual missingYearRefused {
    "Vuotta 1914 ei ole taulukossa: sen tiedot ovat puutteelliset, eikä Tilastokeskuksen rahanarvonmuunnin käytä "
    "sitä. Taulukon vuodet ovat %1.",
    "The year 1914 is not in the table: its data are deficient, and Statistics Finland's money value converter "
    "leaves it out too. The table's years are %1."};
constexpr Bilingual yearInGap {"Vuotta %1 ei ole taulukossa; siitä puuttuu vuosia välillä %2.",
    "The year %1 is not in the table; it lacks years within %2."};
constexpr Bilingual yearOutside {"Vuotta %1 ei ole taulukossa. Taulukon vuodet ovat %2.",
    "The year %1 is not in the table. The table's years are %2."};
constexpr Bilingual noYear {"Anna vuosi.", "Give a year."};
constexpr Bilingual notAYear {"Vuosi ”%1” ei ole vuosiluku.", "The year “%1” is not a number."};

constexpr Bilingual cannotRead {"Indeksitiedostoa %1 ei voi lukea.", "The index file %1 cannot be read."};
constexpr Bilingual notRegularFile {
    "Indeksitiedosto %1 ei ole tavallinen tiedosto.", "The index file %1 is not a regular file."};
constexpr Bilingual tooLarge {"Indeksitiedosto %1 on suurempi kuin %2 MiB, suurin luettava koko.",
    "The index file %1 is larger than %2 MiB, the most that is read."};
constexpr Bilingual malformed {"Indeksitiedoston %1 rivi %2 ei ole muotoa vuosi;pisteluku.",
    "Line %2 of the index file %1 is not of the form vuosi;pisteluku (year;points)."};
constexpr Bilingual tooManyDigits {"Indeksitiedoston %1 rivin %2 pisteluvussa on yli %3 merkitsevää numeroa.",
    "The value on line %2 of the index file %1 has over %3 significant digits."};
constexpr Bilingual duplicateYear {"Indeksitiedoston %1 rivillä %2 on vuosi, joka on jo aiemmalla rivillä.",
    "Line %2 of the index file %1 repeats a year given before."};
constexpr Bilingual notPositive {"Indeksitiedoston %1 rivin %2 pisteluku ei ole positiivinen.",
    "The value on line %2 of the index file %1 is not positive."};
constexpr Bilingual noYears {"Indeksitiedostossa %1 ei ole yhtään vuotta.", "The index file %1 holds no years."};

constexpr Bilingual builtInInUse {
    "Käytössä on ohjelman oma indeksitaulukko, vuodet %1.", "The program's own index table is in use, years %1."};
constexpr Bilingual updatedInUse {
    "Käytössä on ohjelman oma indeksitaulukko tiedoston %1 vuosin ja pisteluvuin, vuodet %2.",
    "The program's own index table is in use with the years and values of %1, years %2."};

QString nativePath(const QString &path)
{
    return QDir::toNativeSeparators(path);
}
} // namespace

QString yearRangeText(const PriceIndex &index, bool finnish)
{
    QString range = QStringLiteral("%1–%2").arg(index.firstYear()).arg(index.lastYear());
    // Strict on both sides: a table that starts or ends at missingYear, or lies wholly on one side
    // of it, gets no exception.
    if (index.firstYear() < missingYear && missingYear < index.lastYear())
        range += exceptMissingYear.in(finnish);
    return range;
}

QString tableYearsText(const PriceIndex &index, bool finnish)
{
    return tableYears.in(finnish).arg(yearRangeText(index, finnish));
}

QString yearProblemText(YearCheck check, int year, const PriceIndex &index, bool finnish)
{
    const QString range = yearRangeText(index, finnish);
    // Each case returns; the return after the switch only serves a value outside the enum.
    switch (check) {
    case YearCheck::Fine:
        return {};
    case YearCheck::Is1914:
        return missingYearRefused.in(finnish).arg(range);
    case YearCheck::OutOfRange:
        // A year strictly between the first and last years is missing from inside the table: with
        // 1860–2025 and no 1900, 1900 gets the gap message, while 1850 or 2030 gets the outside
        // one.
        if (year > index.firstYear() && year < index.lastYear())
            return yearInGap.in(finnish).arg(year).arg(range);
        return yearOutside.in(finnish).arg(year).arg(range);
    }
    return {};
}

QString notAYearText(const QString &typed, bool finnish)
{
    const QString year = typed.trimmed();
    // Blank input asks for a year; anything else is quoted trimmed, so " 19x " shows as ”19x”.
    return year.isEmpty() ? noYear.in(finnish) : notAYear.in(finnish).arg(year);
}

QString indexFileErrorText(const IndexFileError &error, const QString &path, bool finnish)
{
    const QString line = QString::number(error.line);
    switch (error.kind) {
    case IndexFileError::CannotRead:
        return cannotRead.in(finnish).arg(path);
    case IndexFileError::NotRegularFile:
        return notRegularFile.in(finnish).arg(path);
    case IndexFileError::TooLarge:
        // Shifting by 20 divides the byte limit by 1048576, giving it in whole MiB.
        return tooLarge.in(finnish).arg(path, QString::number(largestIndexFile >> 20));
    case IndexFileError::Malformed:
        // The multi-argument arg fills %1 and %2 in one pass, so a path that itself contains "%2"
        // is not filled again with the line.
        return malformed.in(finnish).arg(path, line);
    case IndexFileError::TooManyDigits:
        return tooManyDigits.in(finnish).arg(path, line, QString::number(mostIndexDigits));
    case IndexFileError::DuplicateYear:
        return duplicateYear.in(finnish).arg(path, line);
    case IndexFileError::NotPositive:
        return notPositive.in(finnish).arg(path, line);
    case IndexFileError::NoYears:
        return noYears.in(finnish).arg(path);
    }
    return {};
}

QString indexChoiceText(
    const IndexChoice &choice, bool finnish, const std::function<QString(const QString &)> &shownPath)
{
    // Falls back to the system's separators when the caller gives no formatter.
    const auto shown = [&shownPath](const QString &path) { return shownPath ? shownPath(path) : nativePath(path); };
    const QString range = yearRangeText(choice.index, finnish);
    QString text;
    // The refusal comes first and ends in a space, so the two sentences read as one message.
    if (choice.error)
        text = indexFileErrorText(*choice.error, shown(choice.refusedPath), finnish) + QLatin1Char(' ');
    // An empty path marks the built-in table alone; a merged table carries the file's path through
    // updatedBy.
    if (choice.index.path().isEmpty())
        return text + builtInInUse.in(finnish).arg(range);
    return text + updatedInUse.in(finnish).arg(shown(choice.index.path()), range);
}

QString indexSourceText()
{
    return QStringLiteral("Lähde: Tilastokeskus, elinkustannusindeksi 1914:1–6=100 (CC BY 4.0)");
}
