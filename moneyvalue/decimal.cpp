#include "moneyvalue/decimal.h"

#include <QVarLengthArray>

#include <algorithm>

namespace {
bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}
} // namespace

std::optional<Decimal> readDecimal(QStringView text, QStringView separator, QStringView otherSeparator)
{
    const QStringView number = text.trimmed();
    Decimal decimal;
    qsizetype i = 0;
    if (i < number.size() && (number[i] == QLatin1Char('-') || number[i] == QLatin1Char('+')))
        decimal.negative = number[i++] == QLatin1Char('-');
    // The digits as C text, for GMP; leading zeros left out.
    QVarLengthArray<char, 64> digits;
    bool seenSeparator = false;
    bool seenDigit = false;
    int zerosAtEnd = 0;
    while (i < number.size()) {
        const QStringView rest = number.mid(i);
        if (isDigit(rest[0])) {
            seenDigit = true;
            if (rest[0] != QLatin1Char('0') || !digits.isEmpty())
                digits.append(char(rest[0].unicode()));
            zerosAtEnd = rest[0] == QLatin1Char('0') ? zerosAtEnd + 1 : 0;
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
    decimal.significantDigits = int(digits.size()) - std::min({zerosAtEnd, decimal.scale, int(digits.size())});
    digits.append('\0');
    if (digits.size() > 1)
        decimal.mantissa.set_str(digits.constData(), 10);
    if (decimal.negative)
        decimal.mantissa = -decimal.mantissa;
    return decimal;
}

QString decimalText(const Decimal &decimal, QStringView separator, int minDecimals)
{
    const mpz_class magnitude = abs(decimal.mantissa);
    QString digits = QString::fromStdString(magnitude.get_str());
    const int decimals = std::max(decimal.scale, minDecimals);
    digits += QString(decimals - decimal.scale, QLatin1Char('0'));
    if (digits.size() <= decimals)
        digits.prepend(QString(decimals + 1 - digits.size(), QLatin1Char('0')));
    if (decimals > 0)
        digits.insert(digits.size() - decimals, separator);
    return decimal.negative ? QLatin1Char('-') + digits : digits;
}

mpq_class decimalValue(const Decimal &decimal)
{
    mpz_class power;
    mpz_ui_pow_ui(power.get_mpz_t(), 10, unsigned(decimal.scale));
    mpq_class value(decimal.mantissa, power);
    value.canonicalize();
    return value;
}
