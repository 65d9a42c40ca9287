/*
 * Gives assistive tools the program's own descriptions of its widgets through a factory that Qt
 * asks for each widget. A ClickedByAssistiveTools widget becomes a ClickedControl, whose click
 * action runs clickForAssistiveTool from the event loop. A TextSource widget becomes a
 * TextAccessible, which reads, selects and edits the text through the source and, for a
 * SteppedValue, shows the number as a spin box's value. Top-level windows, plain frames and
 * Announcers get a plain interface with a fitting role, and every other widget gets null, which
 * leaves it to Qt's own description. A separate event filter replaces some focus-in events with
 * plain ones while a tool is connected.
 */
#include "desktop/accessibility.h"

#include "desktop/toplevelwindow.h"

#include <QAbstractButton>
#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

namespace {
// A mouse-only control as a button, check box or link whose action clicks it.
class ClickedControl final : public QAccessibleWidget {
public:
    // The role is worked out once, by clickedRole, when the interface is made. control is the same
    // widget, seen through its mouse-only interface.
    ClickedControl(QWidget *widget, ClickedByAssistiveTools *control, QAccessible::Role role)
        : QAccessibleWidget(widget, role)
        , control(control)
    {
    }

    // Only a Name with no accessible name set is derived here. A button's text drops its '&'
    // shortcut markers, so "&Muunna" is read as "Muunna", and a label's text is trimmed. The
    // button's text is copied first because remove() changes the string it is called on.
    QString text(QAccessible::Text type) const override
    {
        if (type != QAccessible::Name || !widget()->accessibleName().isEmpty())
            return QAccessibleWidget::text(type);
        if (const auto *button = qobject_cast<const QAbstractButton *>(widget()))
            return QString(button->text()).remove(QLatin1Char('&'));
        if (const auto *label = qobject_cast<const QLabel *>(widget()))
            return label->text().trimmed();
        return QAccessibleWidget::text(type);
    }

    // Adds a button's pressed, checkable and checked flags to the base state. Any other widget
    // keeps the base state unchanged.
    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        if (const auto *button = qobject_cast<const QAbstractButton *>(widget())) {
            state.pressed = button->isDown();
            state.checkable = button->isCheckable();
            state.checked = button->isChecked();
        }
        return state;
    }

    // The click action comes first, before the actions the base class lists.
    QStringList actionNames() const override { return QStringList {clickAction()} + QAccessibleWidget::actionNames(); }

    // Actions other than the click go to the base class. A disabled widget ignores the click.
    void doAction(const QString &action) override
    {
        if (action != clickAction()) {
            QAccessibleWidget::doAction(action);
            return;
        }
        if (!widget()->isEnabled())
            return;
        // From the event loop, as the click may unload the window the control
        // is in while the tool's request is still being answered.
        QTimer::singleShot(0, widget(), [control = control] { control->clickForAssistiveTool(); });
    }

private:
    // A check box is toggled, and every other role is pressed.
    QString clickAction() const { return role() == QAccessible::CheckBox ? toggleAction() : pressAction(); }

    ClickedByAssistiveTools *control;
};

// A field's text, read and edited through its TextSource; a field with a
// stepped value is a spin box.
class TextAccessible final : public QAccessibleWidget,
                             public QAccessibleTextInterface,
                             public QAccessibleEditableTextInterface,
                             public QAccessibleValueInterface {
public:
    // value may be null. With it, the field is a spin box; without it, it is editable text.
    TextAccessible(QWidget *field, TextSource *source, SteppedValue *value)
        : QAccessibleWidget(field, value ? QAccessible::SpinBox : QAccessible::EditableText)
        , source(source)
        , value(value)
    {
    }

    // The editable interface is offered only while the source says it is editable, and the value
    // interface only when there is a value. This means the value methods below never see a null
    // value.
    void *interface_cast(QAccessible::InterfaceType type) override
    {
        switch (type) {
        case QAccessible::TextInterface:
            return static_cast<QAccessibleTextInterface *>(this);
        case QAccessible::EditableTextInterface:
            return source->isSourceEditable() ? static_cast<QAccessibleEditableTextInterface *>(this) : nullptr;
        case QAccessible::ValueInterface:
            return value ? static_cast<QAccessibleValueInterface *>(this) : nullptr;
        default:
            return QAccessibleWidget::interface_cast(type);
        }
    }

    // The Value text is the field's whole text, taken from the source. Other kinds of text come
    // from the base class.
    QString text(QAccessible::Text type) const override
    {
        return type == QAccessible::Value ? source->sourceText() : QAccessibleWidget::text(type);
    }

    // The field is either editable or read-only, never both. It is multi-line while its text holds
    // a line break.
    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.selectableText = true;
        if (source->isSourceEditable())
            state.editable = true;
        else
            state.readOnly = true;
        state.multiLine = source->sourceText().contains(QLatin1Char('\n'));
        return state;
    }

    // The text interface.
    void selection(int selectionIndex, int *startOffset, int *endOffset) const override
    {
        *startOffset = *endOffset = 0;
        // A source has at most one selection, and it is reported only at index 0 and only when it
        // is not empty. In every other case both offsets stay 0.
        const auto [start, end] = source->sourceSelection();
        if (selectionIndex == 0 && start != end) {
            *startOffset = start;
            *endOffset = end;
        }
    }
    // Returns 0 or 1: a selection whose start equals its end is only the caret.
    int selectionCount() const override
    {
        const auto [start, end] = source->sourceSelection();
        return start != end ? 1 : 0;
    }
    // Adding a selection replaces the only one there is.
    void addSelection(int startOffset, int endOffset) override { setSelection(0, startOffset, endOffset); }
    void removeSelection(int) override { source->clearSourceSelection(); }
    void setSelection(int, int startOffset, int endOffset) override
    {
        source->setSourceSelection(startOffset, endOffset);
    }
    int cursorPosition() const override { return source->sourceCaret(); }
    void setCursorPosition(int position) override { source->setSourceCaret(position); }
    // The end offset is exclusive: (2, 5) gives the three units at 2, 3 and 4.
    QString text(int startOffset, int endOffset) const override
    {
        return source->sourceText().mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return int(source->sourceText().size()); }
    QRect characterRect(int offset) const override { return source->sourceCharacterRect(offset); }
    int offsetAtPoint(const QPoint &point) const override { return source->sourceOffsetAt(point); }
    void scrollToSubstring(int, int) override { }
    // Reports one run over the whole text with no attributes.
    QString attributes(int, int *startOffset, int *endOffset) const override
    {
        *startOffset = 0;
        *endOffset = characterCount();
        return {};
    }

    // The editable text interface, for an editable source alone.
    void deleteText(int startOffset, int endOffset) override { replaceText(startOffset, endOffset, {}); }
    // Both inserting and deleting go through replaceText: inserting at 3 replaces the empty range
    // from 3 to 3.
    void insertText(int offset, const QString &text) override { replaceText(offset, offset, text); }
    void replaceText(int startOffset, int endOffset, const QString &text) override
    {
        // Edits a copy of the whole text and hands the result back to the source in one call.
        source->setSourceText(source->sourceText().replace(startOffset, endOffset - startOffset, text));
    }

    // The value interface, for a stepped value alone.
    QVariant currentValue() const override
    {
        // A text that is not a number gives an invalid QVariant rather than a number.
        const std::optional<int> number = value->currentNumber();
        return number ? QVariant(*number) : QVariant();
    }
    void setCurrentValue(const QVariant &number) override { value->setCurrentNumber(number.toInt()); }
    QVariant maximumValue() const override { return value->highestNumber(); }
    QVariant minimumValue() const override { return value->lowestNumber(); }
    // The value always steps by one.
    QVariant minimumStepSize() const override { return 1; }

private:
    TextSource *source;
    SteppedValue *value;
};

// Filters a line's focus-in events. While a tool is connected, a focus-in for one of the listed
// reasons is stopped, and a plain one with OtherFocusReason is sent to the line in its place.
class FocusWithoutSelection final : public QObject {
public:
    FocusWithoutSelection(QObject *parent, std::initializer_list<Qt::FocusReason> reasons)
        : QObject(parent)
        , reasons(reasons)
    {
    }

protected:
    // Returning false lets every other event, and every focus-in while no tool is connected,
    // through unchanged. Returning true drops the original event after the plain one has been
    // delivered.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::FocusIn || !QAccessible::isActive()
            || !reasons.contains(static_cast<QFocusEvent *>(event)->reason()))
            return false;
        QFocusEvent plain(QEvent::FocusIn, Qt::OtherFocusReason);
        QCoreApplication::sendEvent(watched, &plain);
        return true;
    }

private:
    const QList<Qt::FocusReason> reasons;
};

// A checkable button is a check box and any other button is a button. Every other clicked widget,
// such as a label, is a link.
QAccessible::Role clickedRole(const QWidget *widget)
{
    if (const auto *button = qobject_cast<const QAbstractButton *>(widget))
        return button->isCheckable() ? QAccessible::CheckBox : QAccessible::Button;
    return QAccessible::Link;
}

// The order of the checks decides the role: a widget that is both clicked and a TextSource becomes
// a ClickedControl. The frame check compares meta-objects exactly, so only a plain QFrame is a
// grouping, not a subclass such as QLabel. The class name Qt passes is not used, and a null result
// leaves the widget to Qt's own factories.
QAccessibleInterface *accessibleFor(const QString &, QObject *object)
{
    auto *widget = qobject_cast<QWidget *>(object);
    if (!widget)
        return nullptr;
    if (auto *control = dynamic_cast<ClickedByAssistiveTools *>(widget))
        return new ClickedControl(widget, control, clickedRole(widget));
    if (auto *source = dynamic_cast<TextSource *>(widget))
        return new TextAccessible(widget, source, dynamic_cast<SteppedValue *>(widget));
    // Where Qt gives a plain top-level widget a role that Orca names not at all.
    if (dynamic_cast<TopLevelWindow *>(widget))
        return new QAccessibleWidget(
            widget, widget->windowType() == Qt::Dialog ? QAccessible::Dialog : QAccessible::Window);
    // A plain frame only groups the controls drawn in it.
    if (widget->metaObject() == &QFrame::staticMetaObject)
        return new QAccessibleWidget(widget, QAccessible::Grouping);
    // The announcer is a notification, so its appearance is what a screen reader speaks.
    if (dynamic_cast<Announcer *>(widget))
        return new QAccessibleWidget(widget, QAccessible::Notification);
    return nullptr;
}
} // namespace

void installAccessibility()
{
    QAccessible::installFactory(accessibleFor);
}

bool assistiveToolConnected()
{
    return QAccessible::isActive();
}

// The filter is parented to the line, so it is deleted together with the line.
void focusWithoutSelecting(QLineEdit *line, std::initializer_list<Qt::FocusReason> reasons)
{
    line->installEventFilter(new FocusWithoutSelection(line, reasons));
}

// Deleting the cached interface by its id makes Qt ask the factories again on the next query. By
// then the object is complete, and the dynamic_casts in accessibleFor find the derived class.
void ClickedByAssistiveTools::describeAnew(QObject *control)
{
    QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(QAccessible::queryAccessibleInterface(control)));
}

// Sends a value-change event carrying the new number for that field's interface.
void tellSteppedTo(QWidget *field, int number)
{
    QAccessibleValueChangeEvent changed(field, number);
    QAccessible::updateAccessibility(&changed);
}

// Keeps the widget invisible to users: it has no size, never takes the focus, lets mouse events
// pass through and stays hidden until announce() runs.
Announcer::Announcer(QWidget *parent)
    : QWidget(parent)
{
    setGeometry(0, 0, 0, 0);
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
}

void Announcer::announce(const QString &text)
{
    // Without an assistive tool, nothing at all happens.
    if (!QAccessible::isActive())
        return;
    // Hiding and then showing again makes each call a new appearance, even when the same text
    // repeats. The name is set between the two, so the widget appears already carrying the new
    // text.
    hide();
    setAccessibleName(text);
    show();
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    // Only Qt 6.8 and later have an announcement event.
    QAccessibleAnnouncementEvent announcement(this, text);
    QAccessible::updateAccessibility(&announcement);
#endif
}
