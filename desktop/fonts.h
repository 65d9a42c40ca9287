#pragma once

#include <QFont>

// The classic interface face, MS Sans Serif, as a face of similar width that
// the installation brings.
QFont msSansSerif(qreal points, bool bold = false, bool underline = false);
