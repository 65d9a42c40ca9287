#pragma once

#include <QString>

class QWidget;

// The help document, "Ohje", as a web page: a browser opens it where no word
// processor is installed. It lies in the program's data directory where the
// installation puts it relative to the executable, so that an install under
// any prefix finds its own, and the build lays out its copy the same way
// beside the build's executables.
QString helpFilePath();

// Opens the help with the desktop's default handler, at the section of that
// anchor if one is given; when the file is not there or nothing opens it, a
// message box over the window says so.
void openHelp(QWidget *window, const QString &section = {});

// F1 in the window opens the help, whichever control has the focus.
void addHelpKey(QWidget *window, const QString &section = {});
