#pragma once

#include <QAccessible>
#include <QList>
#include <QStringList>
#include <QVariant>
#include <QtGui/private/qguiapplication_p.h>
#include <QtGui/qpa/qplatformaccessibility.h>
#include <QtGui/qpa/qplatformintegration.h>

// An accessibility event as a screen reader's bridge receives it, resolved
// when it is sent: a menu's focus event names the item by its place in the
// menu, and a notification is heard as its name as it appears.
struct Heard {
    QAccessible::Event type;
    QObject *object;
    QAccessible::Role role;
    QString name;
    QObject *parent;
    // The new value of a ValueChanged event.
    QVariant value;
};

// A screen reader connected for the lifetime of the object, as the platform
// has it once one connects (no bus runs here), hearing every event.
class ScreenReader {
public:
    QList<Heard> events;

    ScreenReader()
    {
        listening() = this;
        QAccessible::installUpdateHandler(hear);
        platform()->setActive(true);
    }
    ~ScreenReader()
    {
        QAccessible::installUpdateHandler(nullptr);
        platform()->setActive(false);
        listening() = nullptr;
    }
    ScreenReader(const ScreenReader &) = delete;
    ScreenReader &operator=(const ScreenReader &) = delete;

    // What was announced, in order.
    QStringList announcements() const
    {
        QStringList names;
        for (const Heard &event : events)
            if (event.type == QAccessible::ObjectShow && event.role == QAccessible::Notification)
                names.append(event.name);
        return names;
    }

    // Each ValueChanged event's sender and new value, in order.
    QList<QPair<QObject *, QVariant>> valueChanges() const
    {
        QList<QPair<QObject *, QVariant>> changes;
        for (const Heard &event : events)
            if (event.type == QAccessible::ValueChanged)
                changes.append({event.object, event.value});
        return changes;
    }

    // The objects that sent an event of the type, in order.
    QList<QObject *> senders(QAccessible::Event type) const
    {
        QList<QObject *> objects;
        for (const Heard &event : events)
            if (event.type == type)
                objects.append(event.object);
        return objects;
    }

private:
    static ScreenReader *&listening()
    {
        static ScreenReader *reader = nullptr;
        return reader;
    }

    static QPlatformAccessibility *platform() { return QGuiApplicationPrivate::platformIntegration()->accessibility(); }

    static void hear(QAccessibleEvent *event)
    {
        if (!listening())
            return;
        QAccessibleInterface *face = event->accessibleInterface();
        QAccessibleInterface *parent = face ? face->parent() : nullptr;
        QVariant value;
        if (event->type() == QAccessible::ValueChanged)
            value = static_cast<QAccessibleValueChangeEvent *>(event)->value();
        listening()->events.append({event->type(), event->object(), face ? face->role() : QAccessible::NoRole,
            face ? face->text(QAccessible::Name) : QString(), parent ? parent->object() : nullptr, value});
    }
};
