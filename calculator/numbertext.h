#pragma once

#include <QLocale>
#include <QString>
#include <optional>

// The locale numbers are read and written in: the user's own where it writes
// a decimal comma, as the keypad does; the Finnish convention elsewhere, so
// that a keyed "12,5" is never read as 125.
QLocale numberLocale(const QLocale &user = QLocale::system());

// Blanks around the number are ignored; anything else that is not a single
// finite number fails.
std::optional<double> readNumber(const QString &text, const QLocale &locale);

// Up to 15 significant digits, no grouping, ASCII signs, exponent as "E+15".
QString writeNumber(double value, const QLocale &locale);
