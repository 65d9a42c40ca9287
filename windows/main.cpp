/*
 * Starts the program. A command-line run ends here with its own status. Otherwise, when there is a
 * display, a Qt application is built from arguments that prefer X11, Program is started, and the
 * event loop runs until Program reports that it has ended.
 */
#include "calculator/numbertext.h"
#include "windows/application.h"
#include "windows/commandline.h"
#include "windows/platformchoice.h"
#include "windows/program.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>

int main(int argc, char *argv[])
{
    if (const std::optional<int> status = runCommandLine(argc, argv))
        return *status;
    // QT_QPA_PLATFORM counts as a display, so an offscreen or other chosen platform still runs
    // with neither variable set.
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
        && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        std::fputs("kolikkomat: no graphical display to open a window on (DISPLAY is not set)\n", stderr);
        return EXIT_FAILURE;
    }

    std::vector<char *> arguments = argumentsPreferringX11(argc, argv);
    // The vector's last entry is not counted as an argument.
    int argumentCount = int(arguments.size()) - 1;
    QApplication app(argumentCount, arguments.data());
    configureApplication();

    Program program(numberLocale());
    // Queued, so an ended signal sent before exec() starts is still delivered once the loop runs.
    QObject::connect(&program, &Program::ended, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    program.start();
    return app.exec();
}
