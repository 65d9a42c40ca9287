#pragma once

// STAND-IN: the agreed interface with private members for a stand-in core in
// doubles, until the real, exact core replaces both files.

#include "calculator/conversion.h"

#include <QList>
#include <QPair>
#include <QLocale>
#include <QString>

#include <optional>

// The money of a year: old marks up to 1962, marks from 1963 (100 old marks
// became 1 mark on 1.1.1963) to 2001, euros from 2002 (5,94573 mk = 1 EUR).
enum class Currency { OldMarks, Marks, Euros };
Currency currencyOfYear(int year);
// "vanhaa mk", "mk" or "€".
QString unitText(Currency currency);

// Why an index table file was refused. line is 1-based, 0 when the fault is
// not on one line (the file cannot be opened or read, or it holds no year).
struct IndexFileError
{
    enum Kind { CannotRead, Malformed, DuplicateYear, NotPositive, NoYears } kind = CannotRead;
    int line = 0;
};

// The cost-of-living index (1914:1-6 = 100), one value a year. 1914 is never
// in it. Values are exact decimals; the built-in ones are whole points.
class PriceIndex
{
public:
    // The table compiled into the program from
    // data/elinkustannusindeksi-1914.csv; nothing is read at start-up.
    static const PriceIndex &builtIn();

    // A table in the built-in file's format: "vuosi;pisteluku" lines, "#"
    // comments, blank lines, an optional "vuosi;pisteluku" header line; the
    // value may carry a decimal point or comma. Nothing on failure, with why.
    static std::optional<PriceIndex> readFile(const QString &path, IndexFileError *error);

    // Empty for the built-in table, else the path it was read from.
    QString path() const;
    int firstYear() const;
    int lastYear() const;
    // Whether the year has a value (1914 never has).
    bool hasYear(int year) const;
    // The value as a double, for display and the chart; 0 for a year it lacks.
    double points(int year) const;
    // The years that have a value, ascending.
    QList<int> years() const;

private:
    // Stand-in: doubles, the table as pairs.
    QList<QPair<int, double>> values;
    QString filePath;
    friend std::optional<PriceIndex> parseIndex(const QString &, const QString &, IndexFileError *);
};

// The table in use: the file given (the command line's --indeksi), else
// $XDG_DATA_HOME/kolikkomat/elinkustannusindeksi.csv (~/.local/share when
// XDG_DATA_HOME is unset) when that file exists, else the built-in table. A
// file that is refused leaves the built-in table in use; refusedPath and
// error then say which file and why.
struct IndexChoice
{
    PriceIndex index;
    QString refusedPath;
    std::optional<IndexFileError> error;
};
IndexChoice chooseIndex(const QString &givenPath = {});

// Whether a year can be used with the index, and if not, why.
enum class YearCheck { Fine, Is1914, OutOfRange };
YearCheck checkYear(const PriceIndex &index, int year);

// An amount read exactly from decimal text: blanks around it ignored, an
// optional leading '-' or '+', digits with at most one decimal separator (the
// locale's; a comma for the Finnish locale), at least one digit. No grouping,
// no exponent. Nothing for anything else, or over 1000 characters.
class ExactAmount
{
public:
    static std::optional<ExactAmount> read(const QString &text, const QLocale &locale);
    double toDouble() const;
private:
    double value = 0;
    friend std::optional<ExactAmount> readStandIn(const QString &, const QLocale &);
};

// A result rounded to whole cents or pennies, halves away from zero, computed
// exactly (no binary floating point anywhere on the way).
class Cents
{
public:
    // "7,62", "-0,50", "1234567,89": no grouping, two decimals, ASCII '-', the
    // given decimal separator.
    QString text(QChar decimalPoint = QLatin1Char(',')) const;
    double toDouble() const;
    bool isNegative() const;
    // Stand-in: whole cents in a double.
    double cents = 0;
};

// What the amount, in the money of fromYear, is worth in the money of toYear:
// into euros at the fixed factors, times I(toYear) / I(fromYear), back into
// toYear's money, rounded to cents. Nothing when a year fails checkYear or the
// result is too large to write (over about 10^30).
std::optional<Cents> moneyValue(const ExactAmount &amount, int fromYear, int toYear, const PriceIndex &index);

// The fixed-rate conversion of calculator/conversion.h (Direction), done
// exactly and rounded to cents or pennies, halves away from zero: for the
// command line's --round. Nothing when the result is too large to write.
std::optional<Cents> convertRounded(const ExactAmount &amount, Direction direction);

// The value in euros of each year the index has, for the chart: the amount,
// in the money of fromYear, into euros, times I(year) / I(fromYear). Doubles:
// for drawing only. Empty when fromYear fails checkYear.
QList<QPair<int, double>> euroValuesByYear(double amount, int fromYear, const PriceIndex &index);
