/*
 * Computes money values with exact GMP rationals. currencyOfYear picks a year's money, and
 * eurosPerUnit turns it into euros at the fixed factor. moneyValueFactor chains that with the
 * ratio of the two years' index values, and roundedProduct multiplies a Decimal by such a factor
 * and rounds to whole units. Only euroValuesByYear leaves the rationals, giving each year's value
 * as a double for the chart.
 */
#include "moneyvalue/moneyvalue.h"

#include "calculator/module1.h"

#include <cstdlib>

namespace {
// The fixed factor as the exact fraction it is: 5,94573 mk = 1 €.
const mpq_class marksPerEuro(594573, 100000);
// 100 old marks became 1 mark.
constexpr unsigned oldMarksPerMark = 100;

mpq_class eurosPerUnit(int year)
{
    switch (currencyOfYear(year)) {
    case Currency::OldMarks:
        // Euros per old mark: 1 / (594573/100000 × 100) = 1000/594573.
        return 1 / (marksPerEuro * oldMarksPerMark);
    case Currency::Marks:
        return 1 / marksPerEuro;
    case Currency::Euros:
        break;
    }
    return 1;
}

// Whether a result is below 10^mostWholeDigits units of 10^-decimals. The
// bound for cents is made once: made for each line, it took a tenth of the
// time of a million lines of --vuodesta.
bool belowBound(const mpz_class &units, int decimals)
{
    // A function-local static, built once on first call: 10^32 for cents.
    static const mpz_class centsBound = powerOfTen(mostWholeDigits + 2);
    if (decimals == 2)
        return units < centsBound;
    return units < powerOfTen(mostWholeDigits + unsigned(decimals));
}
} // namespace

Currency currencyOfYear(int year)
{
    if (year <= lastOldMarkYear)
        return Currency::OldMarks;
    return year <= lastMarkYear ? Currency::Marks : Currency::Euros;
}

QString unitText(Currency currency)
{
    switch (currency) {
    case Currency::OldMarks:
        return QStringLiteral("vanhaa mk");
    case Currency::Marks:
        return QStringLiteral("mk");
    case Currency::Euros:
        return QStringLiteral("€");
    }
    return {};
}

std::optional<Decimal> readAmount(QStringView text, const QLocale &locale)
{
    // Measured on the untrimmed text, so surrounding blanks count toward the limit.
    if (text.size() > longestExactAmount)
        return std::nullopt;
    return readDecimal(text, locale.decimalPoint());
}

QString roundedText(const Rounded &rounded, QChar decimalPoint)
{
    return fixedPointText(rounded.units, rounded.decimals, QStringView(&decimalPoint, 1), 0, rounded.units < 0);
}

std::optional<Rounded> roundedProduct(const Decimal &amount, const mpq_class &factor, int decimals)
{
    // The exact factor must give the same double as the floating-point converter's constant, so
    // both ways agree on the rate.
    static_assert(double(594573) / 100000 == conversionFactor);
    // N / D = |amount| × factor × 10^decimals; round(N / D) = floor((2N + D) / 2D).
    mpz_class numerator = abs(amount.mantissa) * factor.get_num();
    mpz_class denominator = factor.get_den();
    const int exponent = decimals - amount.scale;
    if (exponent != 0)
        (exponent > 0 ? numerator : denominator) *= powerOfTen(unsigned(std::abs(exponent)));
    // Rounds the absolute value half up, which with the sign put back below is halves away from
    // zero. For 1,5 mk into euros, N = 15 × 100000 × 10 and D = 594573, so (2N + D) / 2D =
    // 30594573 / 1189146, which truncates to 25, giving 0,25 €. Truncation equals floor only
    // because N and D are not negative, hence the positive factor.
    numerator = 2 * numerator + denominator;
    denominator *= 2;
    numerator /= denominator;
    if (!belowBound(numerator, decimals))
        return std::nullopt;
    // A zero result stays non-negative, so a "-0" amount is written "0,00".
    if (amount.mantissa < 0)
        numerator = -numerator;
    return Rounded {std::move(numerator), decimals};
}

std::optional<mpq_class> moneyValueFactor(int fromYear, int toYear, const PriceIndex &index)
{
    const std::optional<mpq_class> from = index.value(fromYear);
    const std::optional<mpq_class> to = index.value(toYear);
    if (!from || !to)
        return std::nullopt;
    return mpq_class(eurosPerUnit(fromYear) * *to / *from / eurosPerUnit(toYear));
}

std::optional<Rounded> moneyValue(const Decimal &amount, int fromYear, int toYear, const PriceIndex &index)
{
    const std::optional<mpq_class> factor = moneyValueFactor(fromYear, toYear, index);
    return factor ? roundedProduct(amount, *factor) : std::nullopt;
}

std::optional<Rounded> convertRounded(const Decimal &amount, Direction direction, int decimals)
{
    return roundedProduct(amount, direction == Direction::MarksToEuros ? 1 / marksPerEuro : marksPerEuro, decimals);
}

QList<QPair<int, double>> euroValuesByYear(const Decimal &amount, int fromYear, const PriceIndex &index)
{
    QList<QPair<int, double>> values;
    const std::optional<mpq_class> from = index.value(fromYear);
    if (!from)
        return values;
    // The amount in euros per index point, so each year's value takes one multiplication.
    const mpq_class euros = decimalValue(amount) * eurosPerUnit(fromYear) / *from;
    const QList<int> years = index.years();
    values.reserve(years.size());
    for (int year : years)
        values.append({year, mpq_class(euros * *index.value(year)).get_d()});
    return values;
}
