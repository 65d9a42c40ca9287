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
    QIcon icon;
    icon.addFile(QStringLiteral(":/flag16.xpm"), QSize(16, 16));
    icon.addFile(QStringLiteral(":/flag32.xpm"), QSize(32, 32));
    // Twice the size, pixel for pixel, so that the flag stays sharp on dense screens.
    icon.addFile(QStringLiteral(":/flag64.xpm"), QSize(64, 64));
    return icon;
}

QCursor handCursor()
{
    if (qApp->devicePixelRatio() > 1) {
        QPixmap large(QStringLiteral(":/hand64.xpm"));
        large.setDevicePixelRatio(2);
        return QCursor(large, 12, 1);
    }
    return QCursor(QPixmap(QStringLiteral(":/hand.xpm")), 12, 1);
}
