#pragma once

#include <QString>

// The figure a user copies from the display: the converted amount as written
// once there is a result, otherwise the entry as typed, without blanks.
QString displayFigure(const QString &display);
