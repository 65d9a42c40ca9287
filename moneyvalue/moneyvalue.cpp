#include "moneyvalue/moneyvalue.h"

#include "calculator/module1.h"

namespace {
// The fixed factor as the exact fraction it is: 5,94573 mk = 1 €.
const mpq_class marksPerEuro(594573, 100000);
// 100 old marks became 1 mark.
constexpr unsigned oldMarksPerMark = 100;
// Results are written with at most 30 digits before the separator.
constexpr unsigned longestWhole = 30;

mpz_class powerOfTen(unsigned exponent)
{
    mpz_class power;
    mpz_ui_pow_ui(power.get_mpz_t(), 10, exponent);
    return power;
}

mpq_class eurosPerUnit(int year)
{
    switch (currencyOfYear(year)) {
    case Currency::OldMarks:
        return 1 / (marksPerEuro * oldMarksPerMark);
    case Currency::Marks:
        return 1 / marksPerEuro;
    case Currency::Euros:
        break;
    }
    return 1;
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
    if (text.size() > longestExactAmount)
        return std::nullopt;
    return readDecimal(text, locale.decimalPoint());
}

QString roundedText(const Rounded &rounded, QChar decimalPoint)
{
    return decimalText({rounded.units, rounded.decimals, 0, rounded.units < 0}, QStringView(&decimalPoint, 1));
}

std::optional<Rounded> roundedProduct(const Decimal &amount, const mpq_class &factor, int decimals)
{
    static_assert(double(594573) / 100000 == conversionFactor);
    // round(N / D) = floor((2N + D) / 2D) for N, D > 0.
    const mpz_class numerator = abs(amount.mantissa) * factor.get_num() * powerOfTen(unsigned(decimals));
    const mpz_class denominator = factor.get_den() * powerOfTen(unsigned(amount.scale));
    mpz_class units = (2 * numerator + denominator) / (2 * denominator);
    if (units >= powerOfTen(longestWhole + unsigned(decimals)))
        return std::nullopt;
    if (amount.mantissa < 0)
        units = -units;
    return Rounded {units, decimals};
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
    const mpq_class euros = decimalValue(amount) * eurosPerUnit(fromYear) / *from;
    const QList<int> years = index.years();
    values.reserve(years.size());
    for (int year : years)
        values.append({year, mpq_class(euros * *index.value(year)).get_d()});
    return values;
}
