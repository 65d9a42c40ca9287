/*
 * Finds the HTML help file relative to the running binary and opens it in the desktop's browser,
 * either whole or at a named section. addHelpKey gives a window an F1 action that does this while
 * that window is active.
 */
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
    // cleanPath folds any "." or ".." steps and doubled slashes that the joined relative part
    // brings in, so the URL holds a plain absolute path.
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

void openHelpSection(const QString &section)
{
    QUrl url = QUrl::fromLocalFile(helpFilePath());
    // The section becomes the URL fragment, for example "rahanarvo" gives …/Ohje.html#rahanarvo,
    // so the browser goes to that anchor.
    url.setFragment(section);
    QDesktopServices::openUrl(url);
}

void addHelpKey(QWidget *window, const QString &section)
{
    auto *help = new QAction(window);
    help->setShortcut(Qt::Key_F1);
    help->setShortcutContext(Qt::WindowShortcut);
    // The section is captured by value, so the action keeps its own copy after the caller's string
    // is gone.
    QObject::connect(help, &QAction::triggered, window, [section] { openHelpSection(section); });
    window->addAction(help);
}
