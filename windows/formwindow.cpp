#include "windows/formwindow.h"

#include "windows/application.h"
#include "windows/help.h"
#include "windows/twips.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QPushButton>
#include <QAbstractButton>

namespace {
bool clickIfEnabled(QPushButton *button)
{
    if (!button || !button->isEnabled() || !button->isVisible())
        return false;
    button->click();
    return true;
}
}

FormWindow::FormWindow(const QString &caption, int left, int top, int width, int height, Qt::WindowFlags flags)
    : QWidget(nullptr, flags | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setWindowTitle(caption);
    setWindowIcon(flagIcon());
    // The geometry of a window is that of its client area, frame not included.
    const QRect client = twipsRect(left, top, width, height);
    setFixedSize(client.size());
    setGeometry(client);
    addHelpKey(this);
}

void FormWindow::keyPressEvent(QKeyEvent *event)
{
    const bool plain = !(event->modifiers() & ~Qt::KeypadModifier);
    switch (plain ? event->key() : 0) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Qt's push buttons outside a dialog leave Enter to their window.
        if (clickIfEnabled(qobject_cast<QPushButton *>(focusWidget())) || clickIfEnabled(defaultButton))
            return;
        break;
    case Qt::Key_Escape:
        if (clickIfEnabled(cancelButton))
            return;
        break;
    }
    QWidget::keyPressEvent(event);
}

void FormWindow::closeEvent(QCloseEvent *event)
{
    event->accept();
    if (onClose)
        onClose();
}

bool FormWindow::focusNextPrevChild(bool next)
{
    // Qt takes the tab stop from all but one button of a radio group, and not
    // from the unselected one; here each option button is a stop of its own.
    const auto takesTab = [](const QWidget *widget) {
        const auto *button = qobject_cast<const QAbstractButton *>(widget);
        return (widget->focusPolicy() & Qt::TabFocus) || (button && button->autoExclusive());
    };
    QWidget *const start = focusWidget() ? focusWidget() : this;
    QWidget *candidate = start;
    do {
        candidate = next ? candidate->nextInFocusChain() : candidate->previousInFocusChain();
        if (candidate != this && isAncestorOf(candidate) && takesTab(candidate)
            && candidate->isEnabled() && candidate->isVisibleTo(this) && !candidate->focusProxy()) {
            candidate->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    } while (candidate != start);
    return false;
}
