#include "desktop/fonts.h"

namespace {
// Named directly, not as a substitute for "MS Sans Serif": a family that is
// not installed has Qt ask fontconfig for a sorted list of fallbacks first.
// DejaVu Sans, the usual default, is too wide: it cuts "Lisänäyttö" at 8.25 pt.
const QString msSansSerifStandIn = QStringLiteral("Liberation Sans");
}

QFont msSansSerif(qreal points, bool bold, bool underline)
{
    QFont font(msSansSerifStandIn);
    font.setPointSizeF(points);
    font.setBold(bold);
    font.setUnderline(underline);
    return font;
}
