#pragma once

#include <QLocale>
#include <QString>

#include <array>
#include <optional>
#include <string>
#include <string_view>

// The locale numbers are read and written in: the user's own where it writes
// a decimal comma, as the keypad does; the Finnish convention elsewhere, so
// that a keyed "12,5" is never read as 125.
QLocale numberLocale(const QLocale &user = QLocale::system());

// Blanks around the number are ignored; anything else that is not a single
// finite number fails.
std::optional<double> readNumber(const QString &text, const QLocale &locale);
// Whether the text is a number too large for a double, such as "1e400".
bool isBeyondRange(const QString &text, const QLocale &locale);

// How a locale writes the decimal point and the digits, in UTF-8, looked up
// once for many numbers.
struct NumberSymbols
{
    explicit NumberSymbols(const QLocale &locale);

    std::string point;
    std::array<std::string, 10> digits;
    // Digits and point are one ASCII byte each, as C++ writes them.
    bool ascii = false;
};

// Room for the longest figure: sign, 15 digits, point and exponent, each
// digit up to 4 bytes of UTF-8.
using NumberBuffer = std::array<char, 96>;

// Up to 15 significant digits, no grouping, ASCII signs, exponent as "E+15";
// written in UTF-8 into the buffer, whose text is returned.
std::string_view writeNumber(double value, const NumberSymbols &symbols, NumberBuffer &buffer);
QString writeNumber(double value, const QLocale &locale);
