/*
 * Opens the help web page, found relative to the executable, with the desktop's default handler.
 * If the file is missing, or no program opens it, a warning box is shown over the window without
 * blocking. addHelpKey binds F1 in a window to the same openHelp call.
 */
#include "desktop/help.h"

#include <QAction>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QUrl>
#include <QWidget>

// The relative part is joined to the executable's directory at compile time. cleanPath then
// removes the "." and ".." parts that it brings in.
QString helpFilePath()
{
    return QDir::cleanPath(
        QCoreApplication::applicationDirPath() + QStringLiteral("/" KOLIKKOMAT_HELP_FROM_BINARY "/Ohje.html"));
}

namespace {
// The box deletes itself when closed and blocks only its own window. open() returns at once.
void sayHelpFailed(QWidget *window, const QString &text)
{
    // Window-modal and not waited for: the key press returns at once, and
    // the window stays as it was once the box is closed.
    auto *box = new QMessageBox(QMessageBox::Warning, QStringLiteral("Kolikkomat"), text, QMessageBox::Ok, window);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::WindowModal);
    box->open();
}
} // namespace

void openHelp(QWidget *window, const QString &section)
{
    const QString path = helpFilePath();
    // A missing file gets its own message, which names the path with the platform's separators.
    if (!QFileInfo(path).isFile()) {
        sayHelpFailed(window, QStringLiteral("Ohjetta ei löydy: tiedostoa %1 ei ole.").arg(QDir::toNativeSeparators(path)));
        return;
    }
    QUrl url = QUrl::fromLocalFile(path);
    // A section such as "muunnos" turns the address into .../Ohje.html#muunnos. An empty section
    // opens the top of the page.
    if (!section.isEmpty())
        url.setFragment(section);
    if (!QDesktopServices::openUrl(url))
        sayHelpFailed(window,
            QStringLiteral("Ohjetta ei voitu avata: mikään ohjelma ei avannut tiedostoa %1. Avaa se selaimella.")
                .arg(QDir::toNativeSeparators(path)));
}

// The action is owned by the window and works wherever the focus is inside it. section is captured
// by value, so each press opens the same anchor.
void addHelpKey(QWidget *window, const QString &section)
{
    auto *help = new QAction(window);
    help->setShortcut(Qt::Key_F1);
    help->setShortcutContext(Qt::WindowShortcut);
    QObject::connect(help, &QAction::triggered, window, [window, section] { openHelp(window, section); });
    window->addAction(help);
}
