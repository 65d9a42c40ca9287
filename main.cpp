/*
 * Lets the command line answer first. When the command line does not end the program, main opens
 * the window application and starts it as the parsed request asks.
 */
#include "calculator/numbertext.h"
#include "commandline/commandline.h"
#include "desktop/application.h"
#include "desktop/platformchoice.h"
#include "windows/program.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    WindowRequest request;
    // A status means the command line has done all that was asked, and the program exits with it.
    if (const std::optional<int> status = runCommandLine(argc, argv, request))
        return *status;
    if (!windowsCanOpen(argc, argv))
        return complainNoDisplay();

    std::vector<char *> arguments = argumentsPreferringX11(argc, argv);
    // The last element of arguments is left out of the count given to QApplication.
    int argumentCount = int(arguments.size()) - 1;
    QApplication app(argumentCount, arguments.data());
    configureApplication();

    Program program(numberLocale());
    // Queued, so an ended signal sent before app.exec starts, such as from within start, still
    // quits once the loop runs.
    QObject::connect(&program, &Program::ended, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    program.setIndexFile(request.indexFile);
    program.setUpdateUrl(request.updateUrl);
    // An amount given with the money-value request opens that window with the amount and years
    // filled in; an amount alone opens a conversion.
    if (request.moneyValueAlone && !request.amount.isEmpty())
        program.startMoneyValue(request.amount, request.fromYear, request.toYear);
    else if (request.moneyValueAlone)
        program.startMoneyValue();
    else if (!request.amount.isEmpty())
        program.startConversion(request.amount, request.direction);
    else
        program.start();
    return app.exec();
}
