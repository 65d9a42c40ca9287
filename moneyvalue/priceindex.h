#pragma once

#include <QList>
#include <QString>

#include <gmpxx.h>

#include <map>
#include <optional>

// Statistics Finland's series lists 1914, but its data are deficient: no
// table here has it.
constexpr int missingYear = 1914;
// Far beyond any yearly table; keeps a wrong path such as a large log from
// filling the memory.
constexpr qint64 largestIndexFile = 1 << 20;
// A table value is written with at most this many significant digits.
constexpr int mostIndexDigits = 9;

// Why an index table file was refused. line is 1-based, 0 when the fault is
// not on one line.
struct IndexFileError {
    enum Kind {
        CannotRead,
        NotRegularFile,
        TooLarge,
        Malformed,
        TooManyDigits,
        DuplicateYear,
        NotPositive,
        NoYears
    } kind
        = CannotRead;
    int line = 0;
};

// A year as a table writes it, in a file or in Statistics Finland's answer:
// one to four digits, not 0.
std::optional<int> readYear(const QByteArray &field);

// The cost-of-living index (1914:1-6 = 100), one exact value a year.
class PriceIndex {
public:
    // The table compiled into the program from
    // data/elinkustannusindeksi-1914.csv, built when first asked for.
    static const PriceIndex &builtIn();

    // A table in the built-in file's format: "vuosi;pisteluku" lines, "#"
    // comments, blank lines, an optional "vuosi;pisteluku" header line; the
    // value may carry a decimal point or comma. A line for 1914 is checked
    // like any other, then left out. The years need not be in order, nor
    // without gaps. Only a regular file is read, up to largestIndexFile bytes.
    // Nothing on failure, with why.
    static std::optional<PriceIndex> readFile(const QString &path, IndexFileError *error);
    // The same from the file's text.
    static std::optional<PriceIndex> parse(const QByteArray &text, IndexFileError *error);

    // This table with the years of the other added and its values in place
    // of this one's; the path becomes the other's.
    PriceIndex updatedBy(const PriceIndex &other) const;

    // Empty for the built-in table, else the file whose years it has.
    QString path() const { return filePath; }
    int firstYear() const;
    int lastYear() const;
    bool hasYear(int year) const { return values.count(year) > 0; }
    // Nothing for a year the table lacks.
    std::optional<mpq_class> value(int year) const;
    // The value as a double, for display and the chart; 0 for a year it lacks.
    double points(int year) const;
    // The years that have a value, ascending.
    QList<int> years() const;

private:
    std::map<int, mpq_class> values;
    QString filePath;
};

// The table in use: the file given (the command line's --indeksi), else
// $XDG_DATA_HOME/kolikkomat/elinkustannusindeksi.csv (~/.local/share when
// XDG_DATA_HOME is unset) when that file exists, else the built-in table.
// The file's years are added to the built-in ones and its values replace
// theirs. A file that is refused leaves the built-in table alone in use;
// refusedPath and error then say which file and why.
struct IndexChoice {
    PriceIndex index;
    QString refusedPath;
    std::optional<IndexFileError> error;
};
IndexChoice chooseIndex(const QString &givenPath = {});

// Where chooseIndex looks for the user's table and the index update keeps it:
// $XDG_DATA_HOME/kolikkomat/elinkustannusindeksi.csv, a relative
// XDG_DATA_HOME ignored and ~/.local/share used when it is unset.
QString userIndexPath(const QString &xdgDataHome, const QString &home);
QString userIndexPath();

// A year as the user typed it: a whole number, blanks around it ignored.
std::optional<int> typedYear(const QString &text);

// Whether a year can be used with the index, and if not, why. A year missing
// from a gap in a table is out of range too.
enum class YearCheck { Fine, Is1914, OutOfRange };
YearCheck checkYear(const PriceIndex &index, int year);
