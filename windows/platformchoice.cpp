/*
 * Builds the argument list handed to Qt and tells whether a window can open at all. When neither
 * QT_QPA_PLATFORM nor a platform option picks a platform and DISPLAY is set, a platform option
 * naming xcb and then wayland is added.
 */
#include "windows/platformchoice.h"

#include <algorithm>
#include <cstring>

namespace {
bool namesPlatform(const char *argument)
{
    // Qt reads its options with one dash or two.
    return std::strcmp(argument, "-platform") == 0 || std::strcmp(argument, "--platform") == 0;
}
}

std::vector<char *> argumentsPreferringX11(int argc, char *argv[], const QProcessEnvironment &environment)
{
    std::vector<char *> arguments(argv, argv + argc);
    // The program name is skipped; with argc 0 the search starts at the beginning.
    const bool chosen = !environment.value(QStringLiteral("QT_QPA_PLATFORM")).isEmpty()
                        || std::any_of(arguments.begin() + std::min(argc, 1), arguments.end(), namesPlatform);
    if (!chosen && !environment.value(QStringLiteral("DISPLAY")).isEmpty()) {
        // Static, because the returned pointers must outlive this call.
        static char option[] = "-platform";
        static char plugins[] = "xcb;wayland";
        // Right after the program name: "prog -x" becomes "prog -platform xcb;wayland -x".
        arguments.insert(arguments.begin() + std::min(argc, 1), {option, plugins});
    }
    // Like argv itself, ended by a null pointer.
    arguments.push_back(nullptr);
    return arguments;
}

bool windowsCanOpen(int, char *[], const QProcessEnvironment &environment)
{
    return !environment.value(QStringLiteral("DISPLAY")).isEmpty()
           || !environment.value(QStringLiteral("WAYLAND_DISPLAY")).isEmpty()
           || !environment.value(QStringLiteral("QT_QPA_PLATFORM")).isEmpty();
}
