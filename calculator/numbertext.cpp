/*
 * Reads and writes plain decimal numbers in a chosen locale. numberLocale picks a locale whose
 * decimal point is a comma. readNumber and isBeyondRange go through QLocale's own parsing.
 * writeNumber formats with std::to_chars and then swaps in the locale's point and digit
 * characters. A NumberSymbols is built once per locale, so many numbers can be written into one
 * reused NumberBuffer without looking the symbols up again.
 */
#include "calculator/numbertext.h"

#include <algorithm>
#include <charconv>
#include <cmath>

QLocale numberLocale(const QLocale &user)
{
    // A user locale with a dot, such as English, falls back to Finnish, so the keyed "12,5" is
    // read as 12.5.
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

bool isBeyondRange(const QString &text, const QLocale &locale)
{
    // QLocale gives an infinity, and no success, for what overflows.
    bool ok = false;
    return std::isinf(locale.toDouble(text, &ok)) && !ok;
}

NumberSymbols::NumberSymbols(const QLocale &locale)
    : point(locale.decimalPoint().toStdString())
{
    // Takes the first code point of the locale's zero, or '0' when there is none; the other nine
    // digits are taken as the nine code points that follow it.
    const char32_t zero = locale.zeroDigit().toUcs4().value(0, U'0');
    for (char32_t digit = 0; digit < 10; ++digit) {
        const char32_t character = zero + digit;
        digits[digit] = QString::fromUcs4(&character, 1).toStdString();
    }
    // Only when the point is one byte and the digits are ASCII can the to_chars text be copied
    // byte for byte, as the loop below does.
    ascii = point.size() == 1 && digits[0] == "0";
}

std::string_view writeNumber(double value, const NumberSymbols &symbols, NumberBuffer &buffer)
{
    // QLocale's own 'g' format rounds exact ties away from zero
    // (169.2637939453125 -> ...313); std::to_chars rounds them correctly.
    char digits[32];
    // General format with 15 significant digits: 1e16 comes out as "1e+16", which the loop turns
    // into "1E+16", and 0.5 as "0.5" before the point is swapped.
    const char *const end
        = std::to_chars(std::begin(digits), std::end(digits), value, std::chars_format::general, 15).ptr;

    char *out = buffer.data();
    const auto append = [&out](const std::string &text) { out = std::copy(text.begin(), text.end(), out); };
    for (const char *c = digits; c != end; ++c) {
        if (*c == '.')
            append(symbols.point);
        else if (*c == 'e')
            *out++ = 'E';
        else if (*c >= '0' && *c <= '9' && !symbols.ascii)
            append(symbols.digits[size_t(*c - '0')]);
        else
            *out++ = *c; // ASCII digits, '-' and '+', whatever the locale's own signs
    }
    return std::string_view(buffer.data(), size_t(out - buffer.data()));
}

QString writeNumber(double value, const QLocale &locale)
{
    NumberBuffer buffer;
    const std::string_view text = writeNumber(value, NumberSymbols(locale), buffer);
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}
