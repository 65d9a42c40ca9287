#include "windows/application.h"

#include "windows/fonts.h"

#include <QApplication>

void configureApplication()
{
    QApplication::setApplicationName(QStringLiteral("Kolikkomat"));
    QApplication::setApplicationVersion(QStringLiteral("1.00"));
    QApplication::setOrganizationName(QStringLiteral("1999"));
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
    return icon;
}

QCursor handCursor()
{
    return QCursor(QPixmap(QStringLiteral(":/hand.xpm")), 12, 1);
}
