#pragma once

#include <QProcessEnvironment>

#include <vector>

// Whether the windows have somewhere to open: a display, or a platform the
// user chose (QT_QPA_PLATFORM, -platform NAME, --platform=NAME).
bool windowsCanOpen(
    int argc, char *argv[], const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment());

// The arguments to build the application with. Where the user chose no
// platform and an X display is there, XWayland included, X11 comes first and
// Wayland is the fallback: a Wayland client can neither place its windows nor
// keep the main window active beside the secondary display. Given as an
// argument, the choice reaches no program that this one starts. A platform
// given with "=" is passed on as "-platform NAME", the form Qt reads.
std::vector<char *> argumentsPreferringX11(
    int argc, char *argv[], const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment());
