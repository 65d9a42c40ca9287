#include "calculator/numbertext.h"

#include <charconv>
#include <cmath>

QLocale numberLocale(const QLocale &user)
{
    if (user.decimalPoint() == QLatin1String(","))
        return user;
    return QLocale(QLocale::Finnish, QLocale::Finland);
}

std::optional<double> readNumber(const QString &text, const QLocale &locale)
{
    bool ok = false;
    const double value = locale.toDouble(text, &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

QString writeNumber(double value, const QLocale &locale)
{
    // QLocale's own 'g' format rounds exact ties away from zero
    // (169.2637939453125 -> ...313); std::to_chars rounds them correctly.
    char digits[32];
    const auto result = std::to_chars(std::begin(digits), std::end(digits), value,
                                      std::chars_format::general, 15);

    const char32_t zero = locale.zeroDigit().toUcs4().value(0, U'0');
    QString text;
    for (const char *c = digits; c != result.ptr; ++c) {
        if (*c >= '0' && *c <= '9') {
            const char32_t digit = zero + char32_t(*c - '0');
            text += QString::fromUcs4(&digit, 1);
        } else if (*c == '.') {
            text += locale.decimalPoint();
        } else if (*c == 'e') {
            text += QLatin1Char('E');
        } else {
            text += QLatin1Char(*c); // ASCII '-' and '+', whatever the locale's own signs
        }
    }
    return text;
}
