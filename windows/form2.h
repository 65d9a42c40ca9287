#pragma once

#include "windows/controls.h"
#include "windows/formwindow.h"

class Program;

// The secondary display: the main display repeated in a large font, for
// showing the figure to someone beside the user.
class Form2 final : public FormWindow
{
public:
    explicit Form2(Program &program);

    CaptionLabel *Label1;
    MouseUpButton *Command1;

    void Command1_MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, QPointF position);
    void Command1_KeyDown(int keyCode, Qt::KeyboardModifiers shift);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Program &program;
};
