/*
 * Picks the result or the keyed entry out of the display text by pattern.
 */
#include "calculator/displayfigure.h"

#include <QRegularExpression>

QString displayFigure(const QString &display)
{
    static const QRegularExpression result(QStringLiteral("\r= (\\S+) (?:eur|mk) $"));
    const QRegularExpressionMatch match = result.match(display);
    return match.hasMatch() ? match.captured(1) : display.trimmed();
}

QString displayEntry(const QString &display)
{
    static const QRegularExpression unit(QStringLiteral(" (?:eur|mk) $"));
    QString entry = display.section(QLatin1Char('\r'), 0, 0);
    // The unit is removed only after a conversion, so an entry without CR is left whole.
    if (display.contains(QLatin1Char('\r')))
        entry.remove(unit);
    return entry.trimmed();
}
