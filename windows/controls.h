#pragma once

#include "desktop/accessibility.h"
#include "windows/twips.h"

#include <QCheckBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

#include <functional>

using MouseUpHandler = std::function<void(Qt::MouseButton, Qt::KeyboardModifiers, QPointF)>;

// A button that reports every mouse button released after a press on it,
// wherever the release happens (Qt's implicit grab sends it back here). By
// then a check box's click has already changed its value. Keys raise nothing.
template <class Button>
class MouseUpControl : public Button, public ClickedByAssistiveTools
{
public:
    template <class... Arguments>
    explicit MouseUpControl(Arguments &&...arguments) : Button(std::forward<Arguments>(arguments)...)
    {
        describeAnew(this);
    }

    MouseUpHandler onMouseUp;

    void clickForAssistiveTool() override
    {
        // A check box's value changes before its mouse-up, as with a click.
        Button::click();
        if (onMouseUp)
            onMouseUp(Qt::LeftButton, Qt::NoModifier, QPointF(this->rect().center()));
    }

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        Button::mousePressEvent(event);
        pressedButtons |= event->button();
        event->accept();
    }

    void mouseReleaseEvent(QMouseEvent *event) override
    {
        Button::mouseReleaseEvent(event);
        if (!(pressedButtons & event->button()))
            return;
        pressedButtons &= ~event->button();
        if (onMouseUp)
            onMouseUp(event->button(), event->modifiers(), event->position());
    }

private:
    Qt::MouseButtons pressedButtons;
};

// A check box that takes a click anywhere in its rectangle, as the classic
// control does; Qt's own only hits the box and the caption's text.
class CheckBox : public QCheckBox
{
public:
    using QCheckBox::QCheckBox;

protected:
    bool hitButton(const QPoint &position) const override { return rect().contains(position); }
};

using MouseUpButton = MouseUpControl<QPushButton>;
using MouseUpCheckBox = MouseUpControl<CheckBox>;

// Names a control and puts it where a layout in twips says, relative to its container.
template <class Control>
Control *place(Control *control, const char *name, const QRect &twips)
{
    control->setObjectName(QLatin1String(name));
    control->setGeometry(twipsRect(twips.x(), twips.y(), twips.width(), twips.height()));
    return control;
}

// A display: a white, bordered label whose caption may hold CR line breaks,
// shown as new lines while the caption itself keeps them.
class CaptionLabel : public QLabel
{
public:
    CaptionLabel(QWidget *parent, Qt::Alignment alignment);

    QString caption() const { return captionText; }
    void setCaption(const QString &caption);

private:
    QString captionText;
};

// A label that is clicked like a button: a left press and release on it. A
// double click is one click, not two.
class ClickLabel : public QLabel, public ClickedByAssistiveTools
{
public:
    ClickLabel(const QString &text, QWidget *parent) : QLabel(text, parent) { describeAnew(this); }

    std::function<void()> onClick;

    void clickForAssistiveTool() override
    {
        if (onClick)
            onClick();
    }

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override { event->accept(); }

private:
    bool pressed = false;
};
