#pragma once

#include <QString>
#include <QStringView>

#include <gmpxx.h>

#include <optional>

// '0' to '9' alone, not the digits of other scripts that QChar::isDigit takes.
constexpr bool isAsciiDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

// A decimal number exactly as written: value = mantissa / 10^scale, the scale
// being the count of digits written after the separator.
struct Decimal {
    mpz_class mantissa;
    int scale = 0;
    // Without leading zeros, nor zeros that end the fraction.
    int significantDigits = 0;
    // A '-' was written, even before a zero.
    bool negative = false;
};

// Blanks around ignored, an optional leading '-' or '+', digits with at most
// one decimal separator (either of the two given), at least one digit. No
// grouping, no exponent. Nothing for anything else.
std::optional<Decimal> readDecimal(QStringView text, QStringView separator, QStringView otherSeparator = {});

// The number with the separator and at least minDecimals decimals: "+001,5"
// is read back from "1,50" with two. A negative zero keeps its sign.
QString decimalText(const Decimal &decimal, QStringView separator, int minDecimals = 0);

// The same for a number written as mantissa / 10^scale; the sign as given.
QString fixedPointText(const mpz_class &mantissa, int scale, QStringView separator, int minDecimals, bool negative);

// 10^exponent.
mpz_class powerOfTen(unsigned exponent);
// value × 10^exponent.
void multiplyByPowerOfTen(mpz_class &value, unsigned exponent);

// The exact value.
mpq_class decimalValue(const Decimal &decimal);
