/*
 * Builds AmountStream answers that give results in whole cents. centAnswer wraps a computation
 * into a callable that reads one amount exactly, computes, and appends the rounded text to the
 * output. The two public functions supply that computation: the fixed-rate conversion, or the
 * product with a money-value factor worked out in advance.
 */
#include "commandline/centanswers.h"

#include "moneyvalue/moneyvalue.h"

namespace {
using Fault = AmountStream::Fault;

template <typename Compute> AmountStream::Answer centAnswer(const QLocale &locale, QChar decimalPoint, Compute compute)
{
    return [locale, decimalPoint, compute](std::string_view amount, std::string &out) {
        const QString text = QString::fromUtf8(amount.data(), qsizetype(amount.size()));
        // The length is checked before parsing, so an overlong amount is reported as too long
        // rather than unreadable.
        if (text.size() > longestExactAmount)
            return Fault::TooLong;
        const std::optional<Decimal> exact = readAmount(text, locale);
        if (!exact)
            return Fault::Unreadable;
        const std::optional<Rounded> rounded = compute(*exact);
        if (!rounded)
            return Fault::ResultOutOfRange;
        // Digits, '-' and the separator: ASCII whatever the locale.
        for (const QChar c : roundedText(*rounded, decimalPoint))
            out += char(c.unicode());
        return Fault::None;
    };
}
} // namespace

AmountStream::Answer roundedConversion(Direction direction, const QLocale &locale, QChar decimalPoint)
{
    return centAnswer(
        locale, decimalPoint, [direction](const Decimal &amount) { return convertRounded(amount, direction); });
}

AmountStream::Answer moneyValueAnswer(
    int fromYear, int toYear, const PriceIndex &index, const QLocale &locale, QChar decimalPoint)
{
    // Worked out once for every amount.
    const std::optional<mpq_class> factor = moneyValueFactor(fromYear, toYear, index);
    return centAnswer(locale, decimalPoint,
        [factor](const Decimal &amount) { return factor ? roundedProduct(amount, *factor) : std::nullopt; });
}
