#include "calculator/displayfigure.h"

#include <QRegularExpression>

QString displayFigure(const QString &display)
{
    static const QRegularExpression result(QStringLiteral("\r= (\\S+) (?:eur|mk) $"));
    const QRegularExpressionMatch match = result.match(display);
    return match.hasMatch() ? match.captured(1) : display.trimmed();
}
