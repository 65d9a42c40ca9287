#pragma once

// What an amount of one year's money is worth in another year's money, by the
// cost-of-living index. Exact rational arithmetic throughout, so that no
// binary floating-point error can move a cent; doubles only for drawing.

#include "calculator/conversion.h"
#include "moneyvalue/decimal.h"
#include "moneyvalue/priceindex.h"

#include <QList>
#include <QLocale>
#include <QPair>
#include <QString>

#include <gmpxx.h>

#include <optional>

// The money of a year: old marks up to 1962, marks from 1963 (100 old marks
// became 1 mark on 1.1.1963) to 2001, euros from 2002 (5,94573 mk = 1 EUR).
enum class Currency { OldMarks, Marks, Euros };
constexpr int lastOldMarkYear = 1962;
constexpr int lastMarkYear = 2001;
Currency currencyOfYear(int year);
// "vanhaa mk", "mk" or "€".
QString unitText(Currency currency);

// A rounded result is below 10^mostWholeDigits units.
constexpr unsigned mostWholeDigits = 30;
// An amount is at most this many characters, blanks included.
constexpr qsizetype longestExactAmount = 1000;
// An amount with the locale's decimal separator (readDecimal); nothing when
// it is not one or is too long.
std::optional<Decimal> readAmount(QStringView text, const QLocale &locale);

// A result rounded halves away from zero to whole units of 10^-decimals:
// cents or pennies with two.
struct Rounded {
    mpz_class units;
    int decimals = 2;
};
// "7,62", "-0,50", "1234567,89": no grouping, ASCII '-', the given separator.
QString roundedText(const Rounded &rounded, QChar decimalPoint = QLatin1Char(','));

// amount × factor (a positive one), rounded; nothing when the result is 10^30 units or more.
std::optional<Rounded> roundedProduct(const Decimal &amount, const mpq_class &factor, int decimals = 2);

// What one unit of fromYear's money is worth in toYear's money: into euros at
// the fixed factors, times I(toYear) / I(fromYear), back into toYear's money.
// Nothing when either year fails checkYear.
std::optional<mpq_class> moneyValueFactor(int fromYear, int toYear, const PriceIndex &index);
// The amount's value, rounded to cents or pennies.
std::optional<Rounded> moneyValue(const Decimal &amount, int fromYear, int toYear, const PriceIndex &index);

// The fixed-rate conversion of calculator/conversion.h done exactly: the
// command line's --round, and the help's rounded figures.
std::optional<Rounded> convertRounded(const Decimal &amount, Direction direction, int decimals = 2);

// The amount's value in euros in each year the index has, for the chart.
// Empty when fromYear fails checkYear.
QList<QPair<int, double>> euroValuesByYear(const Decimal &amount, int fromYear, const PriceIndex &index);
