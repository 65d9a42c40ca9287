#include "windows/form2.h"

#include "desktop/fonts.h"
#include "windows/twips.h"

#include <QKeyEvent>

Form2::Form2() : FormWindow(QStringLiteral("Lisänäyttö"), 45, 555, 8325, 1485, Qt::Window)
{
    setObjectName(QStringLiteral("Form2"));
    setFont(msSansSerif(13.5));
    // Shown only to hand the focus straight back to the main window.
    setAttribute(Qt::WA_ShowWithoutActivating);

    Label1 = place(new CaptionLabel(this, Qt::AlignHCenter), "Label1", {240, 120, 7815, 735});
    // Named by the figure it shows; this says what it is.
    Label1->setAccessibleDescription(QStringLiteral("Lisänäyttö"));

    Command1 = place(new MouseUpButton(QStringLiteral("Poista"), this), "Command1", {3480, 960, 1215, 375});
    Command1->setFont(msSansSerif(8.25));
    Command1->onMouseUp = [this](Qt::MouseButton button, Qt::KeyboardModifiers shift, QPointF position) {
        Command1_MouseUp(button, shift, position);
    };
    Command1->installEventFilter(this);
}

void Form2::Command1_MouseUp(Qt::MouseButton, Qt::KeyboardModifiers, QPointF)
{
    emit unloadRequested(Form::Form2);
    emit check1ClearRequested();
}

void Form2::Command1_KeyDown(int, Qt::KeyboardModifiers)
{
    setFocus(Qt::OtherFocusReason);
}

bool Form2::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Command1 && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Tab still moves the focus, as it never reaches a key-down handler.
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)
            return false;
        Command1_KeyDown(key->key(), key->modifiers());
        return true;
    }
    return FormWindow::eventFilter(watched, event);
}
