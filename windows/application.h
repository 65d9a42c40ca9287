#pragma once

#include <QCursor>
#include <QIcon>

// What every start of the program sets on the application object.
void configureApplication();

QIcon flagIcon();
// The pointing hand over the home page link, hot spot at the fingertip.
QCursor handCursor();
