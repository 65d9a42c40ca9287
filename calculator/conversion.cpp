/*
 * Reads, converts and writes one amount; both directions go through one scaling that refuses a
 * non-finite result.
 */
#include "calculator/conversion.h"

#include "calculator/module1.h"
#include "calculator/numbertext.h"

#include <cmath>

std::optional<double> convert(double amount, Direction direction)
{
    const double result = direction == Direction::MarksToEuros ? amount / conversionFactor : amount * conversionFactor;
    // An infinite or NaN result is refused, as from an overflowing product or a non-finite input.
    if (!std::isfinite(result))
        return std::nullopt;
    return result;
}

std::optional<QString> convertAmount(const QString &amount, Direction direction, const QLocale &locale)
{
    const std::optional<double> value = readNumber(amount, locale);
    if (!value)
        return std::nullopt;
    const std::optional<double> result = convert(*value, direction);
    if (!result)
        return std::nullopt;
    return writeNumber(*result, locale);
}
