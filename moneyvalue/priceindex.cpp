/*
 * Loads the cost-of-living table. parse turns "year;points" lines into a map from year to an exact
 * rational, and builtIn does so once for the embedded text. readFile reads a user's file within a
 * size limit before parsing, and chooseIndex lays a readable user file over the built-in table or
 * keeps the built-in one with the reason. missingYear may stand once in a file but is never
 * stored.
 */
#include "moneyvalue/priceindex.h"

#include "moneyvalue/builtinindex.h"
#include "moneyvalue/decimal.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

std::optional<int> readYear(const QByteArray &field)
{
    // One to four ASCII digits and not zero, so "0000" and "+1950" are both refused.
    if (field.isEmpty() || field.size() > 4 || !std::all_of(field.begin(), field.end(), isAsciiDigit))
        return std::nullopt;
    const int year = field.toInt();
    if (year < 1)
        return std::nullopt;
    return year;
}

namespace {

// The file's bytes, or why not. Opened without waiting, so that a FIFO or a
// device is refused rather than read from until someone writes to it.
std::optional<QByteArray> readRegularFile(const QString &path, IndexFileError::Kind *why)
{
    // fstat on this same descriptor checks the file actually opened, not whatever the path names
    // later.
    const int descriptor = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) {
        *why = IndexFileError::CannotRead;
        return std::nullopt;
    }
    struct stat status;
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(descriptor);
        *why = IndexFileError::NotRegularFile;
        return std::nullopt;
    }
    QFile file;
    // After a successful open, AutoCloseHandle leaves closing the descriptor to the QFile.
    if (!file.open(descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(descriptor);
        *why = IndexFileError::CannotRead;
        return std::nullopt;
    }
    // One byte over the limit tells a too-large file without reading the rest. The reason is set
    // before the test and matters only when nothing is returned.
    QByteArray text = file.read(largestIndexFile + 1);
    *why = file.error() != QFileDevice::NoError ? IndexFileError::CannotRead : IndexFileError::TooLarge;
    if (file.error() != QFileDevice::NoError || text.size() > largestIndexFile)
        return std::nullopt;
    return text;
}

} // namespace

std::optional<PriceIndex> PriceIndex::parse(const QByteArray &text, IndexFileError *error)
{
    const auto refuse = [error](IndexFileError::Kind kind, int line) {
        if (error)
            *error = {kind, line};
        return std::nullopt;
    };
    PriceIndex index;
    bool headerAllowed = true;
    bool seen1914 = false;
    const QList<QByteArray> lines = text.split('\n');
    // Line numbers count every line, blank and comment lines too; trimmed also drops the carriage
    // return of CRLF line ends.
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const int lineNumber = int(i) + 1;
        QByteArray line = lines[i].trimmed();
        // A byte order mark, as some spreadsheets save.
        if (i == 0 && line.startsWith("\xEF\xBB\xBF"))
            line = line.mid(3).trimmed();
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        const QList<QByteArray> fields = line.split(';');
        if (fields.size() != 2)
            return refuse(IndexFileError::Malformed, lineNumber);
        const QByteArray yearField = fields[0].trimmed();
        const QByteArray valueField = fields[1].trimmed();
        // Only the first line with content may be the header, matched regardless of case; a later
        // one is malformed.
        if (headerAllowed) {
            headerAllowed = false;
            if (yearField.toLower() == "vuosi" && valueField.toLower() == "pisteluku")
                continue;
        }
        const std::optional<int> year = readYear(yearField);
        // A sign is read only so that "-5" is called not positive rather than malformed.
        const std::optional<Decimal> value = readDecimal(QString::fromLatin1(valueField), u".", u",");
        if (!year || !value)
            return refuse(IndexFileError::Malformed, lineNumber);
        if (value->mantissa <= 0)
            return refuse(IndexFileError::NotPositive, lineNumber);
        if (value->significantDigits > mostIndexDigits)
            return refuse(IndexFileError::TooManyDigits, lineNumber);
        // missingYear is tracked apart, since it is never stored, so a second one is still caught
        // as a repeat.
        if (index.values.count(*year) || (*year == missingYear && seen1914))
            return refuse(IndexFileError::DuplicateYear, lineNumber);
        if (*year == missingYear)
            seen1914 = true;
        else
            index.values.emplace(*year, decimalValue(*value));
    }
    if (index.values.empty())
        return refuse(IndexFileError::NoYears, 0);
    return index;
}

const PriceIndex &PriceIndex::builtIn()
{
    static const PriceIndex index = [] {
        IndexFileError error;
        const std::optional<PriceIndex> table
            = parse(QByteArray::fromRawData(builtInIndexText, sizeof builtInIndexText - 1), &error);
        if (!table)
            qFatal("The built-in index table is refused at line %d", error.line);
        return *table;
    }();
    return index;
}

std::optional<PriceIndex> PriceIndex::readFile(const QString &path, IndexFileError *error)
{
    IndexFileError::Kind why;
    const std::optional<QByteArray> text = readRegularFile(path, &why);
    if (!text) {
        if (error)
            *error = {why, 0};
        return std::nullopt;
    }
    std::optional<PriceIndex> index = parse(*text, error);
    if (index)
        index->filePath = path;
    return index;
}

PriceIndex PriceIndex::updatedBy(const PriceIndex &other) const
{
    PriceIndex updated = *this;
    // The other table's years win, and those only in this one stay: built-in 1860–2024 updated by
    // a file with 2024 and 2025 takes the file's values for both and ends at 2025.
    for (const auto &[year, value] : other.values)
        updated.values.insert_or_assign(year, value);
    updated.filePath = other.filePath;
    return updated;
}

int PriceIndex::firstYear() const
{
    return values.empty() ? 0 : values.begin()->first;
}

int PriceIndex::lastYear() const
{
    return values.empty() ? 0 : values.rbegin()->first;
}

std::optional<mpq_class> PriceIndex::value(int year) const
{
    const auto found = values.find(year);
    return found == values.end() ? std::nullopt : std::optional<mpq_class>(found->second);
}

double PriceIndex::points(int year) const
{
    const auto found = values.find(year);
    if (found == values.end())
        return 0;
    // Both within 10^9, so exact in a double, and the quotient correctly rounded.
    return found->second.get_num().get_d() / found->second.get_den().get_d();
}

QList<int> PriceIndex::years() const
{
    QList<int> result;
    result.reserve(qsizetype(values.size()));
    for (const auto &entry : values)
        result.append(entry.first);
    return result;
}

IndexChoice chooseIndex(const QString &givenPath)
{
    QString path = givenPath;
    if (path.isEmpty()) {
        path = userIndexPath();
        // An absent default file is no error and gives no message, whereas a path given explicitly
        // is reported even when it is missing.
        if (!QFileInfo::exists(path))
            return {PriceIndex::builtIn(), {}, std::nullopt};
    }
    IndexFileError error;
    if (const std::optional<PriceIndex> file = PriceIndex::readFile(path, &error))
        return {PriceIndex::builtIn().updatedBy(*file), {}, std::nullopt};
    return {PriceIndex::builtIn(), path, error};
}

QString userIndexPath(const QString &xdgDataHome, const QString &home)
{
    // A relative XDG_DATA_HOME is to be ignored, as XDG base directories say.
    const QString dataHome = xdgDataHome.isEmpty() || QDir::isRelativePath(xdgDataHome)
        ? home + QStringLiteral("/.local/share")
        : xdgDataHome;
    return dataHome + QStringLiteral("/kolikkomat/elinkustannusindeksi.csv");
}

QString userIndexPath()
{
    return userIndexPath(qEnvironmentVariable("XDG_DATA_HOME"), QDir::homePath());
}

std::optional<int> typedYear(const QString &text)
{
    bool ok = false;
    const int year = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(year) : std::nullopt;
}

YearCheck checkYear(const PriceIndex &index, int year)
{
    // Tested before the table, so missingYear is refused as itself even outside the table's range.
    if (year == missingYear)
        return YearCheck::Is1914;
    return index.hasYear(year) ? YearCheck::Fine : YearCheck::OutOfRange;
}
