#pragma once

#include "version/version.h"

#include <QCursor>
#include <QIcon>

// The name and version the version record, the package and --version give.
inline const QString applicationName = QStringLiteral(KOLIKKOMAT_NAME);
inline const QString applicationVersion = QStringLiteral(KOLIKKOMAT_VERSION);

// What every start of the program sets on the application object, right after
// making it.
void configureApplication();

QIcon flagIcon();
// The pointing hand over the home page link, hot spot at the fingertip.
QCursor handCursor();
