#include "windows/application.h"

#include "windows/fonts.h"

#include <QApplication>

void configureApplication()
{
    QApplication::setApplicationName(QStringLiteral("Kolikkomat"));
    QApplication::setApplicationVersion(QStringLiteral("1.00"));
    QApplication::setOrganizationName(QStringLiteral("1999"));
    QApplication::setDesktopFileName(QStringLiteral("com.example.Kolikkomat"));
    QApplication::setWindowIcon(flagIcon());
    // The windows end the program themselves: a hidden one must not keep it alive.
    QApplication::setQuitOnLastWindowClosed(false);
    substituteInterfaceFont();
}

QIcon flagIcon()
{
    // One icon shared by every window: Qt caches pixmaps per icon, so an icon
    // made for each opening would leave its pixmaps behind in that cache. Never
    // destroyed, so that nothing of it outlives the application object.
    static const QIcon *const icon = [] {
        auto *flag = new QIcon;
        flag->addFile(QStringLiteral(":/flag16.xpm"), QSize(16, 16));
        flag->addFile(QStringLiteral(":/flag32.xpm"), QSize(32, 32));
        // Twice the size, pixel for pixel, so that the flag stays sharp on dense screens.
        flag->addFile(QStringLiteral(":/flag64.xpm"), QSize(64, 64));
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
        return QCursor(QPixmap(QStringLiteral(":/hand64.xpm")), 24, 2);
    return QCursor(QPixmap(QStringLiteral(":/hand.xpm")), 12, 1);
}
