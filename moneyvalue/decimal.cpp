/*
 * Reads and writes decimal numbers exactly with GMP integers. readDecimal splits typed text into a
 * signed mantissa and a count of fraction digits. decimalValue turns that pair into a reduced
 * fraction, and fixedPointText writes a mantissa back with a separator and padded decimals. A
 * Decimal from readDecimal goes straight to decimalText or decimalValue; no state is shared
 * between calls.
 */
#include "moneyvalue/decimal.h"

#include <QVarLengthArray>

#include <algorithm>

std::optional<Decimal> readDecimal(QStringView text, QStringView separator, QStringView otherSeparator)
{
    const QStringView number = text.trimmed();
    Decimal decimal;
    qsizetype i = 0;
    // Only the first character may be a sign; a second sign falls to the last branch and refuses
    // the text.
    if (i < number.size() && (number[i] == QLatin1Char('-') || number[i] == QLatin1Char('+')))
        decimal.negative = number[i++] == QLatin1Char('-');
    // The digits as C text, for GMP; leading zeros left out.
    QVarLengthArray<char, 64> digits;
    bool seenSeparator = false;
    bool seenDigit = false;
    int zerosAtEnd = 0;
    while (i < number.size()) {
        const QStringView rest = number.mid(i);
        if (isAsciiDigit(rest[0].unicode())) {
            seenDigit = true;
            if (rest[0] != QLatin1Char('0') || !digits.isEmpty())
                digits.append(char(rest[0].unicode()));
            zerosAtEnd = rest[0] == QLatin1Char('0') ? zerosAtEnd + 1 : 0;
            // The bool adds one for each digit after the separator: "-0,050" ends with scale 3,
            // digits "50" and mantissa −50, that is −50/1000.
            decimal.scale += seenSeparator;
            ++i;
        } else if (!seenSeparator && !separator.isEmpty() && rest.startsWith(separator)) {
            seenSeparator = true;
            i += separator.size();
        } else if (!seenSeparator && !otherSeparator.isEmpty() && rest.startsWith(otherSeparator)) {
            seenSeparator = true;
            i += otherSeparator.size();
        } else {
            return std::nullopt;
        }
    }
    if (!seenDigit)
        return std::nullopt;
    // Trailing zeros are counted off only within the fraction and only against kept digits: "0,00"
    // keeps no digits, so the min with the size holds the count at 0, not −2.
    decimal.significantDigits = int(digits.size()) - std::min({zerosAtEnd, decimal.scale, int(digits.size())});
    digits.append('\0');
    if (digits.size() > 1)
        decimal.mantissa.set_str(digits.constData(), 10);
    if (decimal.negative)
        decimal.mantissa = -decimal.mantissa;
    return decimal;
}

QString fixedPointText(const mpz_class &mantissa, int scale, QStringView separator, int minDecimals, bool negative)
{
    // Straight from GMP's digits: this writes every answer on the command line.
    QVarLengthArray<char, 64> buffer(qsizetype(mpz_sizeinbase(mantissa.get_mpz_t(), 10)) + 2);
    mpz_get_str(buffer.data(), 10, mantissa.get_mpz_t());
    // Skips GMP's minus so that only digits remain; the sign comes from negative instead, which
    // lets a negative zero keep its '-'.
    const QLatin1StringView digits(buffer.data() + (mantissa < 0));
    const int decimals = std::max(scale, minDecimals);
    const qsizetype whole = std::max<qsizetype>(digits.size() - scale, 0);
    QString text;
    text.reserve(digits.size() + decimals + 3);
    if (negative)
        text += QLatin1Char('-');
    if (whole == 0)
        text += QLatin1Char('0');
    text += digits.left(whole);
    if (decimals > 0) {
        text += separator;
        // Zeros between the separator and the digits when the mantissa is shorter than scale:
        // mantissa 5 with scale 3 gives "0,005". The end is then padded to minDecimals, so 150
        // with scale 1 and two decimals gives "15,00".
        text += QString(scale - (digits.size() - whole), QLatin1Char('0'));
        text += digits.mid(whole);
        text += QString(decimals - scale, QLatin1Char('0'));
    }
    return text;
}

QString decimalText(const Decimal &decimal, QStringView separator, int minDecimals)
{
    return fixedPointText(decimal.mantissa, decimal.scale, separator, minDecimals, decimal.negative);
}

mpz_class powerOfTen(unsigned exponent)
{
    mpz_class power;
    mpz_ui_pow_ui(power.get_mpz_t(), 10, exponent);
    return power;
}

void multiplyByPowerOfTen(mpz_class &value, unsigned exponent)
{
    value *= powerOfTen(exponent);
}

mpq_class decimalValue(const Decimal &decimal)
{
    // canonicalize reduces the fraction, as GMP's rational operations expect: 50/1000 becomes
    // 1/20.
    mpq_class value(decimal.mantissa, powerOfTen(unsigned(decimal.scale)));
    value.canonicalize();
    return value;
}
