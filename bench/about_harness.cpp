// The program as it starts, with the About window then opened by a mouse click
// on Check2 from inside the process, and left running: the bench watches it
// from outside (window "Tietoja") to measure what the scrolling line costs.

#include "windows/application.h"
#include "windows/form1.h"
#include "windows/program.h"

#include "calculator/numbertext.h"

#include <QApplication>
#include <QTest>

#include <cstdio>

int main(int argc, char *argv[])
{
    prepareDisplayConnection();
    QApplication app(argc, argv);
    configureApplication();

    Program program(numberLocale());
    QObject::connect(&program, &Program::ended, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    program.start();
    if (!QTest::qWaitForWindowActive(program.form1())) {
        std::fputs("about_harness: the main window did not become active\n", stderr);
        return 1;
    }
    QCheckBox *check2 = program.form1()->Check2;
    QTest::mouseClick(check2, Qt::LeftButton, {}, check2->rect().center());
    if (!program.loadedAbout()) {
        std::fputs("about_harness: Check2 opened no About window\n", stderr);
        return 1;
    }
    return app.exec();
}
