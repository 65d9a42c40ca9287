#pragma once

#include <QCursor>
#include <QIcon>

// The name and version the version record, the package and --version give.
inline const QString applicationName = QStringLiteral("Kolikkomat");
inline const QString applicationVersion = QStringLiteral("1.00");

// What every start of the program sets on the application object, right after
// making it.
void configureApplication();

QIcon flagIcon();
// The pointing hand over the home page link, hot spot at the fingertip.
QCursor handCursor();
