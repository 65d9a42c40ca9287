#pragma once

#include "windows/controls.h"
#include "windows/formwindow.h"

// The secondary display: the main display repeated in a large font, for
// showing the figure to someone beside the user.
class Form2 final : public FormWindow
{
    Q_OBJECT

public:
    Form2();

    CaptionLabel *Label1;
    MouseUpButton *Command1;

    void Command1_MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, QPointF position);
    void Command1_KeyDown(int keyCode, Qt::KeyboardModifiers shift);

signals:
    // Form1.Check1.Value = 0, which raises no mouse-up.
    void check1ClearRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
