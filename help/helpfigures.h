#pragma once

#include <QString>

#include <optional>

// Fills in the figures of the help's source: {{euroiksi AMOUNT}} and
// {{markoiksi AMOUNT}} become the converted amount as the display writes it,
// and {{euroiksi AMOUNT DECIMALS}} the exact conversion rounded to DECIMALS
// decimals, halves away from zero, as --round rounds to two, with its
// thousands grouped as Finnish text groups them. {{rahanarvo AMOUNT FROM TO}}
// becomes the money value by the built-in index, with two decimals. AMOUNT is
// written the Finnish way. HTML comments are left out. Nothing, with the reason in error, when a
// placeholder is malformed or its amount does not convert.
std::optional<QString> fillHelpFigures(const QString &source, QString *error);

// The whole part of a figure grouped by thousands with a narrow no-break
// space: "2972,87" is "2 972,87".
QString groupThousands(const QString &figure);
