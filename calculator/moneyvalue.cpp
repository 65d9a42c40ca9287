/*
 * Exact decimal arithmetic for the calculator's rounded conversions and for money values between
 * years. ExactAmount::read turns text into a digit string and a decimal scale. MoneyArithmetic
 * builds a fraction from price index entries, the factor digits and a power of ten, and cancels
 * equal factors. It then multiplies through a base-10^9 BigUnsigned and divides with rounding into
 * Cents of four limbs. euroValuesByYear works in doubles instead.
 */
#include "calculator/moneyvalue.h"

#include "calculator/module1.h"

#include <QVarLengthArray>

#include <algorithm>
#include <cstdlib>

namespace {

// The conversion factor as the exact decimal 594573 / 10^5.
constexpr quint32 factorDigits = 594573;
constexpr int factorScale = 5;
// Ties the exact decimal to the double constant, so both ways of converting use the same factor.
static_assert(double(factorDigits) / 100000 == conversionFactor);
// 100 old marks became 1 mark.
constexpr int oldMarkScale = 2;
// Longer text is refused before it is trimmed, so blanks count toward the cap; the cap bounds the
// digits and so the limbs.
constexpr int maxAmountLength = 1000;

// A limb times a 32-bit factor plus a carry stays within 64 bits, since 10^9 is below 2^30.
constexpr quint32 limbBase = 1000000000;
constexpr int limbDigits = 9;
constexpr qsizetype centsLimbs = 4;

using Factors = QVarLengthArray<quint32, 8>;

// Just what exact rounding of a quotient needs: an unsigned integer in base
// 10^9, least significant limb first, with no leading zero limbs.
class BigUnsigned
{
public:
    explicit BigUnsigned(quint32 value = 0)
    {
        // Zero leaves no limbs, and 4294967295 becomes {294967295, 4}.
        for (; value; value /= limbBase)
            limbs.append(value % limbBase);
    }

    static BigUnsigned fromDigits(const QByteArray &digits)
    {
        BigUnsigned result;
        // Groups of nine digits are taken from the right, so "12345678901" gives {345678901, 12};
        // the digits must be ASCII '0' to '9'.
        for (qsizetype end = digits.size(); end > 0; end -= limbDigits) {
            const qsizetype begin = std::max<qsizetype>(0, end - limbDigits);
            quint32 limb = 0;
            for (qsizetype i = begin; i < end; ++i)
                limb = limb * 10 + quint32(digits[i] - '0');
            result.limbs.append(limb);
        }
        result.trim();
        return result;
    }

    void multiply(quint32 factor)
    {
        quint64 carry = 0;
        for (quint32 &limb : limbs) {
            const quint64 product = quint64(limb) * factor + carry;
            limb = quint32(product % limbBase);
            carry = product / limbBase;
        }
        for (; carry; carry /= limbBase)
            limbs.append(quint32(carry % limbBase));
        trim();
    }

    void add(const BigUnsigned &other)
    {
        if (limbs.size() < other.limbs.size())
            limbs.resize(other.limbs.size(), 0);
        quint32 carry = 0;
        for (qsizetype i = 0; i < limbs.size(); ++i) {
            // The sum is at most 2·(10^9 − 1) + 1, within 32 bits, and the carry is 0 or 1.
            const quint32 sum = limbs[i] + (i < other.limbs.size() ? other.limbs[i] : 0) + carry;
            carry = sum >= limbBase;
            limbs[i] = sum - (carry ? limbBase : 0);
        }
        if (carry)
            limbs.append(carry);
    }

    // Floor division; the remainder is not needed.
    void divide(quint32 divisor)
    {
        quint64 remainder = 0;
        for (qsizetype i = limbs.size() - 1; i >= 0; --i) {
            // The remainder stays below the divisor, so remainder·10^9 plus a limb stays under
            // 2^32·10^9, within 64 bits.
            const quint64 part = remainder * limbBase + limbs[i];
            limbs[i] = quint32(part / divisor);
            remainder = part % divisor;
        }
        trim();
    }

    QVarLengthArray<quint32, 16> limbs;

private:
    void trim()
    {
        while (!limbs.isEmpty() && limbs.last() == 0)
            limbs.removeLast();
    }
};

void appendPowerOfTen(Factors &factors, int exponent)
{
    // An exponent of 11 gives the factors {10^9, 100}; 0 gives none.
    for (; exponent >= limbDigits; exponent -= limbDigits)
        factors.append(limbBase);
    quint32 rest = 1;
    for (; exponent > 0; --exponent)
        rest *= 10;
    if (rest > 1)
        factors.append(rest);
}

// A factor on both sides need not be multiplied in and divided out again.
void cancelCommonFactors(Factors &numerator, Factors &denominator)
{
    for (qsizetype i = 0; i < numerator.size();) {
        // Only equal factors cancel, not common divisors: for example, the factor digits found in
        // both lists when marks go to marks.
        const qsizetype j = denominator.indexOf(numerator[i]);
        if (j >= 0) {
            numerator.remove(i);
            denominator.remove(j);
        } else {
            ++i;
        }
    }
}

} // namespace

// The rounding and the scaled fractions of the rule, kept in one place.
struct MoneyArithmetic
{
    // amount * product(numerator) * 10^exponent / product(denominator),
    // rounded to a whole number of cents, halves away from zero.
    static std::optional<Cents> rounded(const ExactAmount &amount, Factors numerator, Factors denominator, int exponent)
    {
        appendPowerOfTen(exponent >= 0 ? numerator : denominator, std::abs(exponent));
        cancelCommonFactors(numerator, denominator);
        BigUnsigned value = BigUnsigned::fromDigits(amount.digits);
        for (quint32 factor : numerator)
            value.multiply(factor);
        // With no denominator, the product is already whole cents and needs no rounding.
        if (!denominator.isEmpty()) {
            // round(X / D) = floor((2X + D) / 2D), and dividing by the factors
            // of 2D one after another floors as dividing by 2D does.
            BigUnsigned half(1);
            // half becomes the product D of the denominator, so X = 5 and D = 2 give (10 + 2) / 4
            // = 3, which rounds 2.5 up. The sign is set afterwards, so ties round away from zero.
            for (quint32 factor : denominator)
                half.multiply(factor);
            value.multiply(2);
            value.add(half);
            value.divide(2);
            for (quint32 factor : denominator)
                value.divide(factor);
        }
        static_assert(std::tuple_size_v<decltype(Cents::limbs)> == centsLimbs);
        // Below 10^30 in whole units: 10^32 cents, the top limb below 10^5.
        Cents cents;
        if (value.limbs.size() > centsLimbs || (value.limbs.size() == centsLimbs && value.limbs.last() >= 100000))
            return std::nullopt;
        std::copy(value.limbs.cbegin(), value.limbs.cend(), cents.limbs.begin());
        // A result that rounds to zero is never negative, so -0,001 gives 0.00 rather than -0.00.
        cents.negative = amount.negative && !value.limbs.isEmpty();
        return cents;
    }

    static std::optional<Cents> moneyValue(const ExactAmount &amount, int fromYear, int toYear, const PriceIndex &index)
    {
        // 1914 is never in a table, so finding both years is checkYear's test.
        const PriceIndex::Entry *from = index.find(fromYear);
        const PriceIndex::Entry *to = index.find(toYear);
        if (!from || !to)
            return std::nullopt;
        // The ratio of points is to->mantissa·10^-to->scale over from->mantissa·10^-from->scale.
        // The 2 makes the result cents, and -amount.scale undoes the amount's decimal places.
        Factors numerator {to->mantissa};
        Factors denominator {from->mantissa};
        int exponent = 2 - amount.scale + from->scale - to->scale;
        switch (currencyOfYear(fromYear)) {
        // Dividing by factorDigits/10^5 multiplies by 10^5; old marks first shrink by 100.
        case Currency::OldMarks:
            exponent -= oldMarkScale;
            Q_FALLTHROUGH();
        case Currency::Marks:
            exponent += factorScale;
            denominator.append(factorDigits);
            break;
        case Currency::Euros:
            break;
        }
        switch (currencyOfYear(toYear)) {
        case Currency::OldMarks:
            exponent += oldMarkScale;
            Q_FALLTHROUGH();
        case Currency::Marks:
            exponent -= factorScale;
            numerator.append(factorDigits);
            break;
        case Currency::Euros:
            break;
        }
        // For 10 marks from a year to the same year, the mantissas and factor digits cancel, and
        // the exponent 2 leaves 10·100 = 1000 cents.
        return rounded(amount, numerator, denominator, exponent);
    }

    static std::optional<Cents> convertRounded(const ExactAmount &amount, Direction direction)
    {
        // "100" marks has exponent 7, which gives 10^9 / 594573 ≈ 1681.85, rounded to 1682 cents,
        // 16,82 euros.
        if (direction == Direction::MarksToEuros)
            return rounded(amount, {}, {factorDigits}, 2 - amount.scale + factorScale);
        // Here the exponent may be negative: 1 euro gives 594573 / 1000 = 594.573, rounded to 595
        // cents.
        return rounded(amount, {factorDigits}, {}, 2 - amount.scale - factorScale);
    }
};

Currency currencyOfYear(int year)
{
    if (year <= 1962)
        return Currency::OldMarks;
    return year <= 2001 ? Currency::Marks : Currency::Euros;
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

std::optional<ExactAmount> ExactAmount::read(const QString &text, const QLocale &locale)
{
    if (text.size() > maxAmountLength)
        return std::nullopt;
    const QStringView number = QStringView(text).trimmed();
    const QString decimalPoint = locale.decimalPoint();
    ExactAmount amount;
    qsizetype i = 0;
    if (i < number.size() && (number[i] == QLatin1Char('-') || number[i] == QLatin1Char('+')))
        amount.negative = number[i++] == QLatin1Char('-');
    bool seenPoint = false;
    bool seenDigit = false;
    while (i < number.size()) {
        const QChar c = number[i];
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            // Leading zeros are dropped but still counted in the scale after the point, so "0,05"
            // gives the digits "5" at scale 2.
            seenDigit = true;
            // Leading zeros carry nothing.
            if (c != QLatin1Char('0') || !amount.digits.isEmpty())
                amount.digits += char(c.unicode());
            if (seenPoint)
                ++amount.scale;
            ++i;
        } else if (!seenPoint && !decimalPoint.isEmpty() && number.mid(i).startsWith(decimalPoint)) {
            seenPoint = true;
            i += decimalPoint.size();
        } else {
            return std::nullopt;
        }
    }
    if (!seenDigit)
        return std::nullopt;
    // Trailing fraction zeros are dropped, so "1,200" becomes the digits "12" at scale 1; an
    // all-zero amount ends with no digits and scale 0.
    for (; amount.scale > 0 && amount.digits.endsWith('0'); --amount.scale)
        amount.digits.chop(1);
    if (amount.digits.isEmpty())
        amount.scale = 0;
    return amount;
}

double ExactAmount::toDouble() const
{
    if (digits.isEmpty())
        return 0;
    // No decimal point, so the C library reads it alike in every locale; it
    // also reads more digits than Qt's own reader does.
    QByteArray text = digits;
    // The digits "125" at scale 1 become "125e-1", which reads as 12.5.
    if (scale > 0)
        text += "e-" + QByteArray::number(scale);
    const double magnitude = std::strtod(text.constData(), nullptr);
    return negative ? -magnitude : magnitude;
}

QString Cents::text(QChar decimalPoint) const
{
    qsizetype top = centsLimbs - 1;
    while (top > 0 && limbs[top] == 0)
        --top;
    QString digits = QString::number(limbs[top]);
    for (qsizetype i = top - 1; i >= 0; --i)
        digits += QStringLiteral("%1").arg(limbs[i], limbDigits, 10, QLatin1Char('0'));
    // Padding to three digits leaves a whole-unit digit before the point: 5 cents give "005" and
    // then "0.05".
    if (digits.size() < 3)
        digits = QString(3 - digits.size(), QLatin1Char('0')) + digits;
    digits.insert(digits.size() - 2, decimalPoint);
    return negative ? QLatin1Char('-') + digits : digits;
}

double Cents::toDouble() const
{
    return text(QLatin1Char('.')).toDouble();
}

bool Cents::isNegative() const
{
    return negative;
}

std::optional<Cents> moneyValue(const ExactAmount &amount, int fromYear, int toYear, const PriceIndex &index)
{
    return MoneyArithmetic::moneyValue(amount, fromYear, toYear, index);
}

std::optional<Cents> convertRounded(const ExactAmount &amount, Direction direction)
{
    return MoneyArithmetic::convertRounded(amount, direction);
}

QList<QPair<int, double>> euroValuesByYear(double amount, int fromYear, const PriceIndex &index)
{
    QList<QPair<int, double>> values;
    if (checkYear(index, fromYear) != YearCheck::Fine)
        return values;
    // Unlike moneyValue, this works in doubles: old marks become marks by 100 and marks become
    // euros by the factor, so every value is in euros whatever its year.
    double euros = amount;
    switch (currencyOfYear(fromYear)) {
    case Currency::OldMarks:
        euros /= 100;
        Q_FALLTHROUGH();
    case Currency::Marks:
        euros /= conversionFactor;
        break;
    case Currency::Euros:
        break;
    }
    const double base = index.points(fromYear);
    const QList<int> years = index.years();
    values.reserve(years.size());
    for (int year : years)
        values.append({year, euros * index.points(year) / base});
    return values;
}
