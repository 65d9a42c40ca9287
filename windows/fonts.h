#pragma once

#include <QFont>

// The classic interface face, mapped once to a face of similar width that
// the installation brings.
void substituteInterfaceFont();

QFont msSansSerif(qreal points, bool bold = false, bool underline = false);
