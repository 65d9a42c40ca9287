/*
 * Gives each program window the flag icon and F1 help, sends a bare Esc to the cancel button or,
 * when asked and no button is set, to close(), and reports the close box as closeRequested.
 */
#include "desktop/toplevelwindow.h"

#include "desktop/application.h"
#include "desktop/help.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QPushButton>

TopLevelWindow::TopLevelWindow(Qt::WindowFlags flags, const QString &helpSection)
    : QWidget(nullptr, flags)
{
    setWindowIcon(flagIcon());
    addHelpKey(this, helpSection);
}

bool TopLevelWindow::clickIfEnabled(QPushButton *button)
{
    if (!button || !button->isEnabled() || !button->isVisible())
        return false;
    button->click();
    return true;
}

void TopLevelWindow::keyPressEvent(QKeyEvent *event)
{
    // Reaches the window only where the focused control leaves Esc alone.
    if (event->key() == Qt::Key_Escape && !(event->modifiers() & ~Qt::KeypadModifier)) {
        if (clickIfEnabled(cancelButton))
            return;
        // With a button set but disabled or hidden, Esc does not close the window; the key passes
        // on to the base class.
        if (escapeCloses && !cancelButton) {
            close();
            return;
        }
    }
    QWidget::keyPressEvent(event);
}

void TopLevelWindow::closeEvent(QCloseEvent *event)
{
    event->accept();
    emit closeRequested();
}
