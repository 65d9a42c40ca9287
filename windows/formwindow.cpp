#include "windows/formwindow.h"

#include "windows/twips.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {
bool isEnter(const QKeyEvent *event, Qt::KeyboardModifiers modifiers)
{
    return (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
           && (event->modifiers() & ~Qt::KeypadModifier) == modifiers;
}

bool isPlainEnter(const QKeyEvent *event)
{
    return isEnter(event, Qt::NoModifier);
}
}

FormWindow::FormWindow(const QString &caption, int left, int top, int width, int height, Qt::WindowFlags flags)
    : TopLevelWindow(flags | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setWindowTitle(caption);
    // The geometry of a window is that of its client area, frame not included.
    const QRect client = twipsRect(left, top, width, height);
    setFixedSize(client.size());
    setGeometry(client);
}

void FormWindow::keyPressEvent(QKeyEvent *event)
{
    // Qt's push buttons outside a dialog leave Enter to their window.
    if (isPlainEnter(event)
        && (clickIfEnabled(qobject_cast<QPushButton *>(focusWidget())) || clickIfEnabled(defaultButton)))
        return;
    TopLevelWindow::keyPressEvent(event);
}

void FormWindow::leaveEnterToDefaultButton(QPlainTextEdit *multiLineText)
{
    multiLineText->installEventFilter(this);
}

bool FormWindow::eventFilter(QObject *watched, QEvent *event)
{
    auto *text = qobject_cast<QPlainTextEdit *>(watched);
    if (text && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (isPlainEnter(key) && clickIfEnabled(defaultButton))
            return true;
        if (isEnter(key, Qt::ControlModifier) && !text->isReadOnly()) {
            text->insertPlainText(QStringLiteral("\n"));
            return true;
        }
    }
    return TopLevelWindow::eventFilter(watched, event);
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
