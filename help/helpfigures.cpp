/*
 * Expands the {{...}} placeholders of the help's source into figures computed by the converter and
 * the money value code. fillHelpFigures strips HTML comments, then copies the text between
 * placeholders and replaces each one in turn, stopping at the first that cannot be filled. It
 * groups the thousands of the rounded conversions with groupThousands.
 */
#include "help/helpfigures.h"

#include "calculator/conversion.h"
#include "moneyvalue/moneyvalue.h"

#include <QRegularExpression>

QString groupThousands(const QString &figure)
{
    QString grouped = figure;
    qsizetype whole = grouped.indexOf(QLatin1Char(','));
    if (whole < 0)
        whole = grouped.size();
    // sign is 1 after a leading minus, so no space follows it: "-2972,87" gives "-2 972,87", and
    // "-972" stays whole because at = 1 is not above 1.
    const qsizetype sign = grouped.startsWith(QLatin1Char('-'));
    // Inserting from the right leaves the positions still to come unchanged: "1234567" takes a
    // space at 4, then at 1, giving "1 234 567".
    for (qsizetype at = whole - 3; at > sign; at -= 3)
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
    // Comments go first, so a placeholder inside one is never filled or checked; the optional
    // newline keeps a comment on a line of its own from leaving an empty line.
    text.remove(comment);
    QString filled;
    qsizetype done = 0;
    for (const QRegularExpressionMatch &match : placeholder.globalMatch(text)) {
        filled += QStringView(text).mid(done, match.capturedStart() - done);
        done = match.capturedEnd();
        if (const QRegularExpressionMatch value = moneyValueFigure.match(match.captured(1)); value.hasMatch()) {
            const std::optional<Decimal> amount = readAmount(value.captured(1), finnish);
            const std::optional<Rounded> cents = amount
                ? moneyValue(*amount, value.captured(2).toInt(), value.captured(3).toInt(), PriceIndex::builtIn())
                : std::nullopt;
            if (!cents) {
                *error = QStringLiteral("no money value for ") + match.captured();
                return std::nullopt;
            }
            filled += roundedText(*cents);
            continue;
        }
        const QRegularExpressionMatch parts = figure.match(match.captured(1));
        if (!parts.hasMatch()) {
            *error = QStringLiteral("malformed placeholder ") + match.captured();
            return std::nullopt;
        }
        const Direction direction
            = parts.captured(1) == QLatin1String("euroiksi") ? Direction::MarksToEuros : Direction::EurosToMarks;
        std::optional<QString> value;
        // Without a decimals count the figure comes as convertAmount gives it; with one, it is
        // rounded here and then grouped.
        if (!parts.hasCaptured(3)) {
            value = convertAmount(parts.captured(2), direction, finnish);
        } else if (const std::optional<Decimal> amount = readAmount(parts.captured(2), finnish)) {
            // Rounded as --round rounds, so that the help shows what it prints.
            if (const std::optional<Rounded> rounded = convertRounded(*amount, direction, parts.captured(3).toInt()))
                value = groupThousands(roundedText(*rounded));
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
