// The Rahanarvo window alone, as the program shows it, for a test that reads
// it over the accessibility bus.
#include "programtest.h"
#include "windows/moneyvaluewindow.h"

int main(int argc, char *argv[])
{
    prepareDisplayConnection();
    QApplication app(argc, argv);
    configureApplication();
    Program program(finnishLocale());
    QObject::connect(&program, &Program::ended, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    program.startMoneyValue();
    return app.exec();
}
