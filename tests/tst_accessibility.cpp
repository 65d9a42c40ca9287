#include "programtest.h"

#include <QAccessible>
#include <QtGui/private/qguiapplication_p.h>
#include <QtGui/qpa/qplatformaccessibility.h>
#include <QtGui/qpa/qplatformintegration.h>

namespace {
struct Control
{
    QString path;
    QString name;
    QString description;
    QAccessible::Role role;
};

// Every named control under a window, as an assistive tool sees it.
void collect(QAccessibleInterface *node, const QString &path, QList<Control> &controls)
{
    for (int i = 0; i < node->childCount(); ++i) {
        QAccessibleInterface *child = node->child(i);
        if (!child)
            continue;
        const QString name = child->object() ? child->object()->objectName() : QString();
        const QString childPath = path + QLatin1Char('/') + name;
        // Qt's own parts of a control (a text box's viewport) are named "qt_…".
        if (!name.isEmpty() && !name.startsWith(QLatin1String("qt_")))
            controls << Control{childPath, child->text(QAccessible::Name), child->text(QAccessible::Description),
                                child->role()};
        collect(child, childPath, controls);
    }
}

QList<Control> controlsOf(QWidget *window)
{
    QList<Control> controls;
    collect(QAccessible::queryAccessibleInterface(window), window->objectName(), controls);
    return controls;
}

QAccessibleInterface *accessible(QObject *object)
{
    return QAccessible::queryAccessibleInterface(object);
}

QList<QObject *> *renamed = nullptr;
void recordEvent(QAccessibleEvent *event)
{
    if (renamed && event->type() == QAccessible::NameChanged)
        renamed->append(event->object());
}
}

class TestAccessibility : public QObject
{
    Q_OBJECT

private slots:
    void everyControlHasAName_data();
    void everyControlHasAName();
    void displayReadsTheFigure();
    void displayChangesAreAnnounced();
};

void TestAccessibility::everyControlHasAName_data()
{
    QTest::addColumn<QString>("window");
    QTest::newRow("Form1") << "Form1";
    QTest::newRow("Form2") << "Form2";
    QTest::newRow("frmAbout") << "frmAbout";
}

void TestAccessibility::everyControlHasAName()
{
    QFETCH(QString, window);
    START_PROGRAM(program);
    QWidget *form = window == QLatin1String("Form1")   ? static_cast<QWidget *>(program.form1())
                    : window == QLatin1String("Form2") ? static_cast<QWidget *>(program.form2())
                                                       : static_cast<QWidget *>(program.about());
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form));

    const QList<Control> controls = controlsOf(form);
    QVERIFY(controls.size() >= 2);
    for (const Control &control : controls) {
        // The displays are named by the figure they show, which may be none yet.
        if (control.path.endsWith(QLatin1String("/Label1")) && control.role == QAccessible::StaticText
            && !control.description.isEmpty())
            continue;
        QVERIFY2(!control.name.trimmed().isEmpty(), qPrintable(control.path));
    }
}

void TestAccessibility::displayReadsTheFigure()
{
    START_PROGRAM(program);
    Form1 *form1 = program.form1();
    click(form1->Check1);
    for (QWidget *key : {static_cast<QWidget *>(form1->Command1), static_cast<QWidget *>(form1->Command11),
                         static_cast<QWidget *>(form1->Command14)})
        click(key);

    const QString shown = QStringLiteral("100 mk \n= 16,8187926461511 eur ");
    QAccessibleInterface *display = accessible(form1->Label1);
    QCOMPARE(display->text(QAccessible::Name), shown);
    QCOMPARE(display->text(QAccessible::Description), QStringLiteral("Näyttö"));
    QAccessibleInterface *mirror = accessible(program.form2()->Label1);
    QCOMPARE(mirror->text(QAccessible::Name), shown);
    QCOMPARE(mirror->text(QAccessible::Description), QStringLiteral("Lisänäyttö"));
    QCOMPARE(accessible(form1->Command13)->text(QAccessible::Name), QStringLiteral("desimaalipilkku"));
    QCOMPARE(accessible(form1->Command13)->role(), QAccessible::Button);
    // The visible caption stays as it is.
    QCOMPARE(form1->Command13->text(), QStringLiteral("."));
}

void TestAccessibility::displayChangesAreAnnounced()
{
    START_PROGRAM(program);
    Form1 *form1 = program.form1();

    QList<QObject *> events;
    renamed = &events;
    QAccessible::installUpdateHandler(recordEvent);
    // What the platform does once a screen reader connects; no bus runs here.
    QPlatformAccessibility *platform = QGuiApplicationPrivate::platformIntegration()->accessibility();
    QVERIFY(platform);
    platform->setActive(true);
    click(form1->Command7);
    click(form1->Command14);
    QAccessible::installUpdateHandler(nullptr);
    platform->setActive(false);
    renamed = nullptr;

    // The key and the conversion rename the display; the secondary display
    // follows the key only, as it is not open.
    QCOMPARE(events.count(form1->Label1), 2);
    QCOMPARE(events.count(program.form2()->Label1), 1);
}

PROGRAM_TEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
