#include "desktop/platformchoice.h"

#include <algorithm>
#include <cstring>

namespace {
// The platform an argument names with "=": "-platform=xcb", "--platform=xcb";
// nothing for any other argument.
const char *platformAfterEquals(const char *argument)
{
    for (const char *option : {"-platform=", "--platform="}) {
        if (std::strncmp(argument, option, std::strlen(option)) == 0)
            return argument + std::strlen(option);
    }
    return nullptr;
}

// Qt reads its options with one dash or two.
bool isPlatformOption(const char *argument)
{
    return std::strcmp(argument, "-platform") == 0 || std::strcmp(argument, "--platform") == 0;
}

bool platformChosen(int argc, char *argv[], const QProcessEnvironment &environment)
{
    if (!environment.value(QStringLiteral("QT_QPA_PLATFORM")).isEmpty())
        return true;
    for (int i = 1; i < argc; ++i) {
        if (platformAfterEquals(argv[i]) || (isPlatformOption(argv[i]) && i + 1 < argc))
            return true;
    }
    return false;
}
} // namespace

bool windowsCanOpen(int argc, char *argv[], const QProcessEnvironment &environment)
{
    return !environment.value(QStringLiteral("DISPLAY")).isEmpty()
        || !environment.value(QStringLiteral("WAYLAND_DISPLAY")).isEmpty() || platformChosen(argc, argv, environment);
}

std::vector<char *> argumentsPreferringX11(int argc, char *argv[], const QProcessEnvironment &environment)
{
    static char option[] = "-platform";
    std::vector<char *> arguments;
    for (int i = 0; i < argc; ++i) {
        // Qt reads the platform only as "-platform NAME".
        if (const char *platform = i > 0 ? platformAfterEquals(argv[i]) : nullptr)
            arguments.insert(arguments.end(), {option, const_cast<char *>(platform)});
        else
            arguments.push_back(argv[i]);
    }
    if (!platformChosen(argc, argv, environment) && !environment.value(QStringLiteral("DISPLAY")).isEmpty()) {
        static char plugins[] = "xcb;wayland";
        arguments.insert(arguments.begin() + std::min(argc, 1), {option, plugins});
    }
    // Like argv itself, ended by a null pointer.
    arguments.push_back(nullptr);
    return arguments;
}
