#pragma once

#include <QString>

// The figure a user copies from the display: the converted amount as written
// once there is a result, otherwise the entry as typed, without blanks.
QString displayFigure(const QString &display);

// The amount as the user keyed it, without its unit or the converted amount:
// "100" of " 100 mk \r= 16,82 eur ". Empty for a blank display.
QString displayEntry(const QString &display);
