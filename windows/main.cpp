#include "calculator/numbertext.h"
#include "windows/application.h"
#include "windows/program.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
        && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        std::fputs("kolikkomat: no graphical display to open a window on (DISPLAY is not set)\n", stderr);
        return EXIT_FAILURE;
    }

    prepareDisplayConnection();
    QApplication app(argc, argv);
    configureApplication();

    Program program(numberLocale());
    QObject::connect(&program, &Program::ended, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    program.start();
    return app.exec();
}
