#include "help/helpfigures.h"

#include "calculator/conversion.h"
#include "calculator/moneyvalue.h"

#include <QRegularExpression>

std::optional<QString> roundHalfUp(const QString &figure, int decimals)
{
    static const QRegularExpression shape(
        QRegularExpression::anchoredPattern(QStringLiteral("([0-9]+)(?:,([0-9]*))?")));
    const QRegularExpressionMatch match = shape.match(figure);
    if (!match.hasMatch() || decimals < 0)
        return std::nullopt;
    const QString fraction = match.captured(2);
    // The digits kept, as one whole number of the smallest unit.
    QString digits = match.captured(1) + fraction.left(decimals).leftJustified(decimals, QLatin1Char('0'));
    if (fraction.size() > decimals && fraction.at(decimals) >= QLatin1Char('5')) {
        int i = int(digits.size()) - 1;
        for (; i >= 0 && digits.at(i) == QLatin1Char('9'); --i)
            digits[i] = QLatin1Char('0');
        if (i >= 0)
            digits[i] = QChar(digits.at(i).unicode() + 1);
        else
            digits.prepend(QLatin1Char('1'));
    }
    const QString whole = digits.left(digits.size() - decimals);
    return decimals == 0 ? whole : whole + QLatin1Char(',') + digits.right(decimals);
}

QString groupThousands(const QString &figure)
{
    QString grouped = figure;
    qsizetype whole = grouped.indexOf(QLatin1Char(','));
    if (whole < 0)
        whole = grouped.size();
    for (qsizetype at = whole - 3; at > 0; at -= 3)
        grouped.insert(at, QChar(0x202F));
    return grouped;
}

std::optional<QString> fillHelpFigures(const QString &source, QString *error)
{
    static const QRegularExpression comment(
        QStringLiteral("<!--.*?-->\\n?"), QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression placeholder(QStringLiteral("\\{\\{(.*?)\\}\\}"));
    static const QRegularExpression figure(
        QRegularExpression::anchoredPattern(QStringLiteral("(euroiksi|markoiksi) ([-0-9,]+)(?: ([0-9]))?")));
    static const QRegularExpression moneyValueFigure(
        QRegularExpression::anchoredPattern(QStringLiteral("rahanarvo ([-0-9,]+) ([0-9]{4}) ([0-9]{4})")));
    const QLocale finnish(QLocale::Finnish, QLocale::Finland);

    QString text = source;
    text.remove(comment);
    QString filled;
    qsizetype done = 0;
    for (const QRegularExpressionMatch &match : placeholder.globalMatch(text)) {
        filled += QStringView(text).mid(done, match.capturedStart() - done);
        done = match.capturedEnd();
        if (const QRegularExpressionMatch value = moneyValueFigure.match(match.captured(1)); value.hasMatch()) {
            const std::optional<ExactAmount> amount = ExactAmount::read(value.captured(1), finnish);
            const std::optional<Cents> cents = amount
                ? moneyValue(*amount, value.captured(2).toInt(), value.captured(3).toInt(), PriceIndex::builtIn())
                : std::nullopt;
            if (!cents) {
                *error = QStringLiteral("no money value for ") + match.captured();
                return std::nullopt;
            }
            filled += cents->text();
            continue;
        }
        const QRegularExpressionMatch parts = figure.match(match.captured(1));
        if (!parts.hasMatch()) {
            *error = QStringLiteral("malformed placeholder ") + match.captured();
            return std::nullopt;
        }
        const Direction direction
            = parts.captured(1) == QLatin1String("euroiksi") ? Direction::MarksToEuros : Direction::EurosToMarks;
        std::optional<QString> value = convertAmount(parts.captured(2), direction, finnish);
        if (value && parts.hasCaptured(3)) {
            value = roundHalfUp(*value, parts.captured(3).toInt());
            if (value)
                value = groupThousands(*value);
        }
        if (!value) {
            *error = QStringLiteral("no figure for ") + match.captured();
            return std::nullopt;
        }
        filled += *value;
    }
    filled += QStringView(text).mid(done);
    return filled;
}
