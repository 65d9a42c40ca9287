#include "commandline/centanswers.h"

namespace {
using Fault = AmountStream::Fault;

template <typename Compute> AmountStream::Answer centAnswer(const QLocale &locale, QChar decimalPoint, Compute compute)
{
    return [locale, decimalPoint, compute](std::string_view amount, std::string &out) {
        const std::optional<ExactAmount> exact
            = ExactAmount::read(QString::fromUtf8(amount.data(), qsizetype(amount.size())), locale);
        if (!exact)
            return Fault::Unreadable;
        const std::optional<Cents> cents = compute(*exact);
        if (!cents)
            return Fault::ResultOutOfRange;
        // Digits, '-' and the separator: ASCII whatever the locale.
        for (const QChar c : cents->text(decimalPoint))
            out += char(c.unicode());
        return Fault::None;
    };
}
} // namespace

AmountStream::Answer roundedConversion(Direction direction, const QLocale &locale, QChar decimalPoint)
{
    return centAnswer(
        locale, decimalPoint, [direction](const ExactAmount &amount) { return convertRounded(amount, direction); });
}

AmountStream::Answer moneyValueAnswer(
    int fromYear, int toYear, const PriceIndex &index, const QLocale &locale, QChar decimalPoint)
{
    return centAnswer(locale, decimalPoint,
        [fromYear, toYear, index](const ExactAmount &amount) { return moneyValue(amount, fromYear, toYear, index); });
}
