#include "desktop/accessibility.h"

#include "windows/controls.h"
#include "windows/formwindow.h"

#include <QAbstractButton>
#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QFrame>
#include <QLineEdit>
#include <QTimer>

namespace {
// A mouse-only control as a button, check box or link whose action clicks it.
class ClickedControl final : public QAccessibleWidget
{
public:
    ClickedControl(QWidget *widget, ClickedByAssistiveTools *control, QAccessible::Role role)
        : QAccessibleWidget(widget, role), control(control)
    {
    }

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

    QStringList actionNames() const override
    {
        return QStringList{clickAction()} + QAccessibleWidget::actionNames();
    }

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
    QString clickAction() const { return role() == QAccessible::CheckBox ? toggleAction() : pressAction(); }

    ClickedByAssistiveTools *control;
};

class TabFocusWithoutSelection final : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::FocusIn || !QAccessible::isActive())
            return false;
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason != Qt::TabFocusReason && reason != Qt::BacktabFocusReason)
            return false;
        QFocusEvent plain(QEvent::FocusIn, Qt::OtherFocusReason);
        QCoreApplication::sendEvent(watched, &plain);
        return true;
    }
};

QAccessible::Role clickedRole(const QWidget *widget)
{
    if (const auto *button = qobject_cast<const QAbstractButton *>(widget))
        return button->isCheckable() ? QAccessible::CheckBox : QAccessible::Button;
    return QAccessible::Link;
}

QAccessibleInterface *accessibleFor(const QString &, QObject *object)
{
    auto *widget = qobject_cast<QWidget *>(object);
    if (!widget)
        return nullptr;
    if (auto *control = dynamic_cast<ClickedByAssistiveTools *>(widget))
        return new ClickedControl(widget, control, clickedRole(widget));
    if (dynamic_cast<FormWindow *>(widget))
        return new QAccessibleWidget(widget, widget->windowType() == Qt::Dialog ? QAccessible::Dialog
                                                                                : QAccessible::Window);
    // A plain frame only groups the controls drawn in it.
    if (widget->metaObject() == &QFrame::staticMetaObject)
        return new QAccessibleWidget(widget, QAccessible::Grouping);
    if (dynamic_cast<Announcer *>(widget))
        return new QAccessibleWidget(widget, QAccessible::Notification);
    return nullptr;
}
}

void installAccessibility()
{
    QAccessible::installFactory(accessibleFor);
}

void focusWithoutSelecting(QLineEdit *line)
{
    line->installEventFilter(new TabFocusWithoutSelection(line));
}

Announcer::Announcer(QWidget *parent) : QWidget(parent)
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
    hide();
    setAccessibleName(text);
    show();
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    QAccessibleAnnouncementEvent announcement(this, text);
    QAccessible::updateAccessibility(&announcement);
#endif
}
