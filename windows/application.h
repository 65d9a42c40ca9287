#pragma once

#include "version/version.h"

#include <QCursor>
#include <QIcon>

// The name and version the version record, the package and --version give.
inline const QString applicationName = QStringLiteral(KOLIKKOMAT_NAME);
inline const QString applicationVersion = QStringLiteral(KOLIKKOMAT_VERSION);

// Before the application object is made: settings for its connection to the
// display, read while it connects. configureApplication() takes them back out
// of the environment; a setting of the user's own is left as it is.
void prepareDisplayConnection();

// What every start of the program sets on the application object, right after
// making it.
void configureApplication();

QIcon flagIcon();
// The pointing hand over the home page link, hot spot at the fingertip.
QCursor handCursor();
