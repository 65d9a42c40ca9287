#pragma once

#include <QWidget>

#include <initializer_list>
#include <optional>
#include <utility>

class QLineEdit;

// What assistive tools are told beyond Qt's own description of the controls:
// the windows as windows and dialogs, the frames as groupings (a screen reader
// takes a "frame" for a window of its own and ignores the focus in it), the
// home page as a link, actions that click the controls that answer only to
// the mouse, and the text of the fields below. The one factory of the
// program's own interfaces. Installed after the application object exists:
// installed earlier, it comes after Qt's own and is never asked.
void installAccessibility();

// Whether an assistive tool, such as a screen reader, is connected.
bool assistiveToolConnected();

// While an assistive tool is connected, the focus that comes to the line for
// one of these reasons selects nothing: Qt tells of the selection before the
// focus, and Orca then reads the line twice.
void focusWithoutSelecting(QLineEdit *line, std::initializer_list<Qt::FocusReason> reasons);

// A control that answers only to the mouse: an assistive tool's action on it
// (press, toggle) does what a left click does.
class ClickedByAssistiveTools {
public:
    virtual ~ClickedByAssistiveTools() = default;
    virtual void clickForAssistiveTool() = 0;

protected:
    // Qt describes a control to assistive tools already while its base class
    // is being made, and keeps that description: dropped once the control is
    // made, it is described anew as what it is.
    static void describeAnew(QObject *control);
};

// A field whose text a screen reader reads, and edits where it may, through
// the one text interface of this layer: Qt's own interface of a line edit is
// not public, and Orca 43 read no text of it on the focus, only the caption.
// The text's lines end at its line breaks. Offsets count QString's units.
class TextSource {
public:
    virtual ~TextSource() = default;

    virtual QString sourceText() const = 0;
    // Where the selection starts and ends; both at the caret when nothing is.
    virtual std::pair<int, int> sourceSelection() const = 0;
    virtual void setSourceSelection(int start, int end) = 0;
    virtual void clearSourceSelection() = 0;
    virtual int sourceCaret() const = 0;
    virtual void setSourceCaret(int position) = 0;
    // A character's box, and the offset of the character at a point, on the screen.
    virtual QRect sourceCharacterRect(int offset) const = 0;
    virtual int sourceOffsetAt(const QPoint &onScreen) const = 0;
    // A read-only text is never written through the interface.
    virtual bool isSourceEditable() const { return false; }
    virtual void setSourceText(const QString &) { }
};

// A field that holds a whole number stepped through a range, told to a
// screen reader as a spin box's value.
class SteppedValue {
public:
    virtual ~SteppedValue() = default;

    // Nothing while the text is not a number.
    virtual std::optional<int> currentNumber() const = 0;
    virtual void setCurrentNumber(int number) = 0;
    virtual int lowestNumber() const = 0;
    virtual int highestNumber() const = 0;
};

// Tells assistive tools that the field's value stepped to the number.
void tellSteppedTo(QWidget *field, int number);

// Has screen readers say a text once while nothing on screen changes: a
// notification of no size that appears with the text as its name, which Orca
// speaks as it appears; Qt 6.8 and later also send the text as an announcement.
class Announcer final : public QWidget {
public:
    explicit Announcer(QWidget *parent);

    void announce(const QString &text);
};
