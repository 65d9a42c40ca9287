// Holds a figure on the clipboard for the search provider, which loads no
// GUI library of its own: QtGui and the X connection cost each start, and
// copying is rare. It ends when another program takes the clipboard or after
// the provider's idle time; ending, Qt hands the clipboard to the desktop's
// clipboard manager.

#include "searchprovider/idletime.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTimer>

int main(int argc, char *argv[])
{
    if (argc != 2 || qEnvironmentVariableIsEmpty("DISPLAY"))
        return 1;
    // X11, through XWayland on a Wayland desktop: a Wayland client without a
    // window may not set the clipboard. Without an X server Qt falls back to
    // a platform whose clipboard goes nowhere, rather than abort.
    qputenv("QT_QPA_PLATFORM", "xcb;offscreen");
    QGuiApplication application(argc, argv);
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return 1;
    QClipboard *clipboard = QGuiApplication::clipboard();
    clipboard->setText(QString::fromLocal8Bit(argv[1]));
    QObject::connect(clipboard, &QClipboard::dataChanged, &application, &QCoreApplication::quit);
    QTimer::singleShot(searchIdleMilliseconds, &application, &QCoreApplication::quit);
    return application.exec();
}
