#include "desktop/application.h"

#include "desktop/accessibility.h"

#include <QApplication>

// The drawings are C arrays of XPM text, compiled in: no file to find and no
// image plugin to ask.
#include "resources/flag16.xpm"
#include "resources/flag32.xpm"
#include "resources/flag64.xpm"
#include "resources/hand.xpm"
#include "resources/hand64.xpm"

void configureApplication()
{
    QApplication::setApplicationName(applicationName);
    QApplication::setApplicationVersion(applicationVersion);
    // No organisation: the original's version record names "1999" as its
    // company, the year rather than a maker, and nothing is kept under one.
    QApplication::setDesktopFileName(QStringLiteral("com.example.Kolikkomat"));
    QApplication::setWindowIcon(flagIcon());
    // The windows end the program themselves: a hidden one must not keep it alive.
    QApplication::setQuitOnLastWindowClosed(false);
    installAccessibility();
}

QIcon flagIcon()
{
    // One icon shared by every window: Qt caches pixmaps per icon, so an icon
    // made for each opening would leave its pixmaps behind in that cache. Never
    // destroyed, so that nothing of it outlives the application object.
    static const QIcon *const icon = [] {
        auto *flag = new QIcon;
        flag->addPixmap(QPixmap(flag16));
        flag->addPixmap(QPixmap(flag32));
        // Twice the size, pixel for pixel, so that the flag stays sharp on dense screens.
        flag->addPixmap(QPixmap(flag64));
        return flag;
    }();
    return *icon;
}

QCursor handCursor()
{
    // The X server takes the picture and its hot spot in the picture's own
    // pixels, so each picture carries its own fingertip: (12, 1) of the 32x32
    // hand, (24, 2) of the one drawn twice as large for dense screens.
    if (qApp->devicePixelRatio() > 1)
        return QCursor(QPixmap(hand64), 24, 2);
    return QCursor(QPixmap(hand), 12, 1);
}
