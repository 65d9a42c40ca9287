// The Rahanarvo window alone, as the program shows it, for a test that reads
// it over the accessibility bus.
#include "windows/application.h"
#include "windows/program.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    configureApplication();
    Program program(QLocale(QLocale::Finnish, QLocale::Finland));
    QObject::connect(&program, &Program::ended, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    program.startMoneyValue();
    return app.exec();
}
