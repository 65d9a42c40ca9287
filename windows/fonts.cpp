#include "windows/fonts.h"

namespace {
const QString classicFace = QStringLiteral("MS Sans Serif");
}

void substituteInterfaceFont()
{
    // DejaVu Sans, the usual default, is too wide: it cuts "Lisänäyttö" at 8.25 pt.
    QFont::insertSubstitution(classicFace, QStringLiteral("Liberation Sans"));
}

QFont msSansSerif(qreal points, bool bold, bool underline)
{
    QFont font(classicFace);
    font.setPointSizeF(points);
    font.setBold(bold);
    font.setUnderline(underline);
    return font;
}
