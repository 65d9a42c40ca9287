#pragma once

#include <QLocale>
#include <QString>

#include <optional>

enum class Direction { MarksToEuros, EurosToMarks };

// Marks are divided by the factor, euros multiplied; a result beyond the
// double range is no result.
std::optional<double> convert(double amount, Direction direction);

// The converted amount as the display writes it after "= ", or nothing when
// the amount cannot be read or does not convert.
std::optional<QString> convertAmount(const QString &amount, Direction direction, const QLocale &locale);
