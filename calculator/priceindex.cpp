/*
 * Loads and checks the yearly cost-of-living table, and turns year and file faults into Finnish or
 * English messages. parse reads "year;value" text into entries sorted by year, each value kept as
 * an integer mantissa and a count of decimals. builtIn parses the compiled-in text on its first
 * call, and readFile reads a bounded number of bytes from disk before parsing them. chooseIndex
 * picks a named file, the per-user data file or the built-in table. find, hasYear and points rely
 * on the sort that parse does.
 */
#include "calculator/moneyvalue.h"

#include "calculator/builtinindex.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <bitset>

namespace {

// Far beyond any yearly table; keeps a wrong path such as /dev/zero from
// filling the memory.
constexpr qint64 maxFileSize = 1 << 20;
// readYear allows at most four digits, so 9999 bounds every year and also sizes the seen bitset in
// parse.
constexpr int maxYear = 9999;
constexpr int missingYear = 1914;

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Accepts one to four ASCII digits with a value of at least 1: "0042" gives 42, while "0000",
// "12a" and "-5" are refused.
std::optional<int> readYear(const QByteArray &field)
{
    if (field.isEmpty() || field.size() > 4 || !std::all_of(field.begin(), field.end(), isDigit))
        return std::nullopt;
    const int year = field.toInt();
    if (year < 1)
        return std::nullopt;
    return year;
}

enum class ValueCheck { Fine, Malformed, NotPositive };

// A sign is read only so that "-5" is called not positive rather than
// malformed.
ValueCheck readValue(const QByteArray &field, quint32 *mantissa, int *scale)
{
    qsizetype i = 0;
    bool negative = false;
    if (i < field.size() && (field[i] == '-' || field[i] == '+'))
        negative = field[i++] == '-';
    QByteArray digits;
    // -1 means no separator has been seen yet; once one is seen, this counts the digits after it,
    // and a second separator is malformed.
    int decimals = -1;
    for (; i < field.size(); ++i) {
        const char c = field[i];
        if (isDigit(c)) {
            digits += c;
            if (decimals >= 0)
                ++decimals;
        } else if ((c == '.' || c == ',') && decimals < 0) {
            decimals = 0;
        } else {
            return ValueCheck::Malformed;
        }
    }
    if (digits.isEmpty())
        return ValueCheck::Malformed;
    // "12." counts as no decimals. Trailing zeros after the point are then dropped: "105,50" is
    // digits "10550" with 2 decimals, and ends as 1055 with scale 1.
    decimals = std::max(decimals, 0);
    while (decimals > 0 && digits.endsWith('0')) {
        digits.chop(1);
        --decimals;
    }
    // Dropping leading zeros makes "0,5" mantissa 5 with scale 1, and makes the nine-digit limit
    // count only significant digits.
    qsizetype leadingZeros = 0;
    while (leadingZeros < digits.size() && digits[leadingZeros] == '0')
        ++leadingZeros;
    digits.remove(0, leadingZeros);
    // An all-zero value such as "0,00" leaves no digits. It is reported as not positive, as is any
    // value with a '-' sign.
    if (digits.isEmpty() || negative)
        return ValueCheck::NotPositive;
    // Keeps every divisor of the exact arithmetic within one machine word.
    if (digits.size() > 9)
        return ValueCheck::Malformed;
    *mantissa = digits.toUInt();
    *scale = decimals;
    return ValueCheck::Fine;
}

// First 1900 and last 2000 give "1900–2000 (except 1914)". The note is added only when 1914 lies
// strictly inside the span, because 1914 is never stored.
QString yearRange(const PriceIndex &index, bool finnish)
{
    const int first = index.firstYear();
    const int last = index.lastYear();
    QString range = QStringLiteral("%1–%2").arg(first).arg(last);
    if (first < missingYear && missingYear < last)
        range += finnish ? QStringLiteral(" (paitsi 1914)") : QStringLiteral(" (except 1914)");
    return range;
}

QString nativePath(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

} // namespace

std::optional<PriceIndex> PriceIndex::parse(const QByteArray &text, IndexFileError *error)
{
    // Stores the fault when the caller gave a place for it, and yields the empty result that every
    // failure below returns.
    const auto refuse = [error](IndexFileError::Kind kind, int line) {
        if (error)
            *error = {kind, line};
        return std::nullopt;
    };
    PriceIndex index;
    // One bit per possible year finds a repeated year at once. A repeated 1914 is caught too,
    // although 1914 is never stored.
    std::bitset<maxYear + 1> seen;
    // Only the first line that is not blank or a comment may be the header. A later
    // "vuosi;pisteluku" fails readYear and is reported as malformed.
    bool headerAllowed = true;
    // Splitting on '\n' alone leaves the '\r' of CRLF line ends, and trimmed() removes it. Line
    // numbers count every piece, blank and comment lines included.
    const QList<QByteArray> lines = text.split('\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const int lineNumber = int(i) + 1;
        QByteArray line = lines[i].trimmed();
        // A byte order mark, as some spreadsheets save.
        if (i == 0 && line.startsWith("\xEF\xBB\xBF"))
            line = line.mid(3).trimmed();
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        const QList<QByteArray> fields = line.split(';');
        // A line without ';', or with more than one, such as "1950;12;3", is malformed.
        if (fields.size() != 2)
            return refuse(IndexFileError::Malformed, lineNumber);
        const QByteArray yearField = fields[0].trimmed();
        const QByteArray valueField = fields[1].trimmed();
        if (headerAllowed) {
            headerAllowed = false;
            // The header is matched without regard to case, so "Vuosi;Pisteluku" is skipped as
            // well.
            if (yearField.toLower() == "vuosi" && valueField.toLower() == "pisteluku")
                continue;
        }
        const std::optional<int> year = readYear(yearField);
        if (!year)
            return refuse(IndexFileError::Malformed, lineNumber);
        Entry entry {*year, 0, 0};
        switch (readValue(valueField, &entry.mantissa, &entry.scale)) {
        case ValueCheck::Malformed:
            return refuse(IndexFileError::Malformed, lineNumber);
        case ValueCheck::NotPositive:
            return refuse(IndexFileError::NotPositive, lineNumber);
        case ValueCheck::Fine:
            break;
        }
        // The year and value are checked before repetition, so a repeated year with a bad value is
        // reported as malformed.
        if (seen.test(*year))
            return refuse(IndexFileError::DuplicateYear, lineNumber);
        seen.set(*year);
        // Statistics Finland's series may carry 1914; its data are deficient,
        // so it is left out here as in the built-in table.
        if (*year != missingYear)
            index.entries.append(entry);
    }
    if (index.entries.isEmpty())
        return refuse(IndexFileError::NoYears, 0);
    // Years may come in any order in the file. After this sort, find's lower_bound and firstYear
    // and lastYear are correct.
    std::sort(
        index.entries.begin(), index.entries.end(), [](const Entry &a, const Entry &b) { return a.year < b.year; });
    return index;
}

const PriceIndex &PriceIndex::builtIn()
{
    // A function-local static: it is parsed on the first call only, with thread-safe
    // initialisation, and every call returns the same object.
    static const PriceIndex index = [] {
        IndexFileError error;
        const std::optional<PriceIndex> table
            = parse(QByteArray::fromRawData(builtInIndexText, sizeof builtInIndexText - 1), &error);
        // A built-in table that parse refuses ends the program at once.
        if (!table)
            qFatal("The built-in index table is refused at line %d", error.line);
        return *table;
    }();
    return index;
}

std::optional<PriceIndex> PriceIndex::readFile(const QString &path, IndexFileError *error)
{
    QFile file(path);
    QByteArray text;
    if (file.open(QIODevice::ReadOnly))
        text = file.read(maxFileSize + 1);
    if (!file.isOpen() || file.error() != QFileDevice::NoError || text.size() > maxFileSize) {
        if (error)
            *error = {IndexFileError::CannotRead, 0};
        return std::nullopt;
    }
    // parse fills the error itself on failure. filePath is set only on success, so path() is empty
    // only for the built-in table.
    std::optional<PriceIndex> index = parse(text, error);
    if (index)
        index->filePath = path;
    return index;
}

QString PriceIndex::path() const
{
    return filePath;
}

int PriceIndex::firstYear() const
{
    // 0 only for an empty table. parse never returns one, but a default-constructed PriceIndex is
    // empty.
    return entries.isEmpty() ? 0 : entries.first().year;
}

int PriceIndex::lastYear() const
{
    return entries.isEmpty() ? 0 : entries.last().year;
}

// Binary search over the sorted entries. It returns a pointer into entries, or null when the year
// is absent.
const PriceIndex::Entry *PriceIndex::find(int year) const
{
    const auto it = std::lower_bound(
        entries.cbegin(), entries.cend(), year, [](const Entry &entry, int y) { return entry.year < y; });
    return it != entries.cend() && it->year == year ? &*it : nullptr;
}

bool PriceIndex::hasYear(int year) const
{
    return find(year) != nullptr;
}

double PriceIndex::points(int year) const
{
    const Entry *entry = find(year);
    if (!entry)
        return 0;
    // Both exact in a double, so the quotient is correctly rounded.
    double power = 1;
    for (int i = 0; i < entry->scale; ++i)
        power *= 10;
    return entry->mantissa / power;
}

QList<int> PriceIndex::years() const
{
    QList<int> result;
    result.reserve(entries.size());
    for (const Entry &entry : entries)
        result.append(entry.year);
    return result;
}

IndexChoice chooseIndex(const QString &givenPath)
{
    QString path = givenPath;
    // An empty path means the per-user data file. When that file does not exist, the built-in
    // table is used with no error to report.
    if (path.isEmpty()) {
        // A relative XDG_DATA_HOME is to be ignored, as XDG base directories say.
        QString dataHome = qEnvironmentVariable("XDG_DATA_HOME");
        if (dataHome.isEmpty() || QDir::isRelativePath(dataHome))
            dataHome = QDir::homePath() + QStringLiteral("/.local/share");
        path = dataHome + QStringLiteral("/kolikkomat/elinkustannusindeksi.csv");
        if (!QFileInfo::exists(path))
            return {PriceIndex::builtIn(), {}, std::nullopt};
    }
    IndexFileError error;
    // A path that was given but is missing or refused falls back to the built-in table, carrying
    // the path and the reason for the messages.
    if (std::optional<PriceIndex> index = PriceIndex::readFile(path, &error))
        return {*index, {}, std::nullopt};
    return {PriceIndex::builtIn(), path, error};
}

YearCheck checkYear(const PriceIndex &index, int year)
{
    // Checked first, so 1914 gets its own message even though, lying inside the span, it would
    // otherwise count as a gap.
    if (year == missingYear)
        return YearCheck::Is1914;
    return index.hasYear(year) ? YearCheck::Fine : YearCheck::OutOfRange;
}

QString yearProblemText(YearCheck check, int year, const PriceIndex &index, bool finnish)
{
    const QString range = yearRange(index, finnish);
    switch (check) {
    case YearCheck::Fine:
        return {};
    case YearCheck::Is1914:
        return finnish ? QStringLiteral("Vuotta 1914 ei ole taulukossa: sen tiedot ovat puutteelliset, eikä "
                                        "Tilastokeskuksen rahanarvonmuunnin käytä sitä. Taulukon vuodet ovat %1.")
                             .arg(range)
                       : QStringLiteral("The year 1914 is not in the table: its data are deficient, and Statistics "
                                        "Finland's money value converter leaves it out too. The table's years are %1.")
                             .arg(range);
    case YearCheck::OutOfRange:
        // A year strictly inside the span but missing means the table has gaps. Any other year
        // lies outside the span.
        if (year > index.firstYear() && year < index.lastYear())
            return finnish
                ? QStringLiteral("Vuotta %1 ei ole taulukossa; siitä puuttuu vuosia välillä %2.").arg(year).arg(range)
                : QStringLiteral("The year %1 is not in the table; it lacks years within %2.").arg(year).arg(range);
        return finnish
            ? QStringLiteral("Vuotta %1 ei ole taulukossa. Taulukon vuodet ovat %2.").arg(year).arg(range)
            : QStringLiteral("The year %1 is not in the table. The table's years are %2.").arg(year).arg(range);
    }
    return {};
}

QString indexFileErrorText(const IndexFileError &error, const QString &path, bool finnish)
{
    const QString file = nativePath(path);
    switch (error.kind) {
    case IndexFileError::CannotRead:
        return finnish ? QStringLiteral("Indeksitiedostoa %1 ei voi lukea.").arg(file)
                       : QStringLiteral("The index file %1 cannot be read.").arg(file);
    case IndexFileError::Malformed:
        return finnish ? QStringLiteral("Indeksitiedoston %1 rivi %2 ei ole muotoa vuosi;pisteluku.")
                             .arg(file, QString::number(error.line))
                       : QStringLiteral("Line %2 of the index file %1 is not of the form vuosi;pisteluku "
                                        "(year;points).")
                             .arg(file, QString::number(error.line));
    case IndexFileError::DuplicateYear:
        return finnish ? QStringLiteral("Indeksitiedoston %1 rivillä %2 on vuosi, joka on jo aiemmalla rivillä.")
                             .arg(file, QString::number(error.line))
                       : QStringLiteral("Line %2 of the index file %1 repeats a year given before.")
                             .arg(file, QString::number(error.line));
    case IndexFileError::NotPositive:
        return finnish ? QStringLiteral("Indeksitiedoston %1 rivin %2 pisteluku ei ole positiivinen.")
                             .arg(file, QString::number(error.line))
                       : QStringLiteral("The value on line %2 of the index file %1 is not positive.")
                             .arg(file, QString::number(error.line));
    case IndexFileError::NoYears:
        return finnish ? QStringLiteral("Indeksitiedostossa %1 ei ole yhtään vuotta.").arg(file)
                       : QStringLiteral("The index file %1 holds no years.").arg(file);
    }
    return {};
}

QString indexChoiceText(const IndexChoice &choice, bool finnish)
{
    const QString range = yearRange(choice.index, finnish);
    QString text;
    // The reason a file was refused comes first, then which table is in use instead.
    if (choice.error)
        text = indexFileErrorText(*choice.error, choice.refusedPath, finnish) + QLatin1Char(' ');
    if (choice.index.path().isEmpty())
        text += finnish ? QStringLiteral("Käytössä on ohjelman oma indeksitaulukko, vuodet %1.").arg(range)
                        : QStringLiteral("The program's own index table is in use, years %1.").arg(range);
    else
        text += finnish
            ? QStringLiteral("Käytössä on indeksitaulukko %1, vuodet %2.").arg(nativePath(choice.index.path()), range)
            : QStringLiteral("The index table %1 is in use, years %2.").arg(nativePath(choice.index.path()), range);
    return text;
}

QString indexSourceText()
{
    return QStringLiteral("Lähde: Tilastokeskus, elinkustannusindeksi 1914:1–6=100 (CC BY 4.0)");
}
