#pragma once

#include <QString>

#include <optional>

// Fills in the figures of the help's source: {{euroiksi AMOUNT}} and
// {{markoiksi AMOUNT}} become the converted amount as the display writes it,
// and {{euroiksi AMOUNT DECIMALS}} that figure rounded half up to DECIMALS
// decimals, as an amount to be paid is rounded, with its thousands grouped as
// Finnish text groups them. {{rahanarvo AMOUNT FROM TO}} becomes the money
// value by the built-in index, with two decimals. AMOUNT is written the Finnish
// way. HTML comments are left out. Nothing, with the reason in error, when a
// placeholder is malformed or its amount does not convert.
std::optional<QString> fillHelpFigures(const QString &source, QString *error);

// A figure written with a decimal comma, rounded to the given number of
// decimals, a result exactly half-way rounded up: "2972,865" to 2 is
// "2972,87". Nothing for a negative figure or one with an exponent.
std::optional<QString> roundHalfUp(const QString &figure, int decimals);

// The whole part of a figure grouped by thousands with a narrow no-break
// space: "2972,87" is "2 972,87".
QString groupThousands(const QString &figure);
