#include "windows/help.h"

#include "windows/buildsettings.h"

#include <QAction>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QUrl>
#include <QWidget>

QString helpFilePath()
{
    return QDir::cleanPath(
        QCoreApplication::applicationDirPath() + QStringLiteral("/" KOLIKKOMAT_HELP_FROM_BINARY "/Ohje.html"));
}

void openHelp()
{
    QDesktopServices::openUrl(QUrl::fromLocalFile(helpFilePath()));
}

void addHelpKey(QWidget *window)
{
    auto *help = new QAction(window);
    help->setShortcut(Qt::Key_F1);
    help->setShortcutContext(Qt::WindowShortcut);
    QObject::connect(help, &QAction::triggered, window, &openHelp);
    window->addAction(help);
}
