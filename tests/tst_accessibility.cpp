/*
 * Checks how the program's windows appear to assistive tools. Every named control must have an
 * accessible name, and each tested control must have the expected role. The two displays must
 * carry their figure and a description. Accessibility actions must do what a click does. Display
 * changes must reach a listener as NameChanged events and as notifications. Tests start a program,
 * open windows through openedWindow and read controls through QAccessible interfaces. A
 * ScreenReader lives only inside the test that needs one, so tests without it see the program as
 * it behaves when no screen reader has connected.
 */
#include "programtest.h"
#include "screenreader.h"
#include "urlcatcher.h"
#include "desktop/accessibility.h"

#include <QAccessible>
#include <QDesktopServices>
#include <QPlainTextEdit>
#include <QRadioButton>

namespace {
// One control as collect finds it: its path (the window's object name, then each object name on
// the way down, joined by slashes), and the accessible name, description and role a screen reader
// would read.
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
    // Walks the whole accessibility tree depth first, so the list is in tree order.
    for (int i = 0; i < node->childCount(); ++i) {
        QAccessibleInterface *child = node->child(i);
        if (!child)
            continue;
        // A child with no QObject or no object name adds an empty step, so its descendants get
        // paths such as "Form1//Command1".
        const QString name = child->object() ? child->object()->objectName() : QString();
        const QString childPath = path + QLatin1Char('/') + name;
        // Qt's own parts of a control (a text box's viewport) are named "qt_…".
        if (!name.isEmpty() && !name.startsWith(QLatin1String("qt_")))
            controls << Control{childPath, child->text(QAccessible::Name), child->text(QAccessible::Description),
                                child->role()};
        // Recurses even into skipped children, so named controls inside unnamed or Qt-internal
        // containers are still collected.
        collect(child, childPath, controls);
    }
}

// The window itself is not in the list, only what lies under it; paths begin with its objectName,
// matching the form controlOf takes.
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

// Gives the control focus before the key, so the press arrives as a keyboard user's would and not
// through a mouse click.
void pressSpace(QWidget *control)
{
    control->setFocus();
    QTest::keyClick(control, Qt::Key_Space);
}

// A control by its window and name ("Form2/Command1"), or the window alone,
// the window opened as the user opens it.
QWidget *controlOf(Program &program, const QString &path)
{
    // Text before the first slash names the window, and section(…, 1) takes all the rest as one
    // object name. findChild searches every descendant, so "Form1/Command15" need not be a direct
    // child. A window-only path such as "Form1" returns the window, and a missing window returns
    // null.
    QWidget *form = openedWindow(program, path.section(QLatin1Char('/'), 0, 0));
    const QString name = path.section(QLatin1Char('/'), 1);
    return !form || name.isEmpty() ? form : form->findChild<QWidget *>(name);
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
    void roles_data();
    void roles();
    void actionsDoWhatAClickDoes_data();
    void actionsDoWhatAClickDoes();
    void keysStillDoWhatTheyDid();
    void newDisplayIsAnnouncedOnce();
    void nothingIsAnnouncedWithoutAScreenReader();
    void tickerHoldsStillForAScreenReader();
    void tabSelectsTheLineWithoutAScreenReader();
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
    QWidget *form = openedWindow(program, window);
    QVERIFY(form);
    QVERIFY(QTest::qWaitForWindowExposed(form));

    const QList<Control> controls = controlsOf(form);
    // Requiring at least two controls keeps a window whose tree exposed no children from passing
    // with nothing checked.
    QVERIFY(controls.size() >= 2);
    for (const Control &control : controls) {
        // The displays are named by the figure they show, which may be none yet.
        if (control.path.endsWith(QLatin1String("/Label1")) && control.role == QAccessible::StaticText
            && !control.description.isEmpty())
            continue;
        // trimmed() makes a name of blanks count as none, and the path in the message tells which
        // control failed.
        QVERIFY2(!control.name.trimmed().isEmpty(), qPrintable(control.path));
    }
}

void TestAccessibility::displayReadsTheFigure()
{
    START_PROGRAM(program);
    Form1 *form1 = program.form1();
    // Check1 is ticked first so that the secondary display is open and mirrors the main one.
    click(form1->Check1);
    // These keys enter an amount and convert it, which gives the two-line text compared below.
    for (QWidget *key : {static_cast<QWidget *>(form1->Command1), static_cast<QWidget *>(form1->Command11),
                         static_cast<QWidget *>(form1->Command14)})
        click(key);

    // The accessible name is the display text exactly, line break and trailing blanks included,
    // while the description tells which of the two displays it is.
    const QString shown = QStringLiteral("100 mk \n= 16,8187926461511 eur ");
    QAccessibleInterface *display = accessible(form1->Label1);
    QCOMPARE(display->text(QAccessible::Name), shown);
    QCOMPARE(display->text(QAccessible::Description), QStringLiteral("Näyttö"));
    QAccessibleInterface *mirror = accessible(program.form2()->Label1);
    QCOMPARE(mirror->text(QAccessible::Name), shown);
    QCOMPARE(mirror->text(QAccessible::Description), QStringLiteral("Lisänäyttö"));
    // A key whose caption is only a sign gets a spoken name, while its role stays Button.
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
    {
        ScreenReader reader;
        // The reader is scoped, so its handler is removed and the platform deactivated before the
        // counts are taken; the senders are copied out while it still lives.
        click(form1->Command7);
        click(form1->Command14);
        events = reader.senders(QAccessible::NameChanged);
    }

    // The key and the conversion rename the display; the secondary display
    // follows the key only, as it is not open.
    QCOMPARE(events.count(form1->Label1), 2);
    QCOMPARE(events.count(program.form2()->Label1), 1);
}

void TestAccessibility::roles_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QAccessible::Role>("role");
    // The windows as windows and a dialog, so that a screen reader tells their
    // titles; the frames as groupings, so that it follows the focus in them.
    QTest::newRow("main window") << "Form1" << QAccessible::Window;
    QTest::newRow("secondary display") << "Form2" << QAccessible::Window;
    QTest::newRow("About window") << "frmAbout" << QAccessible::Dialog;
    QTest::newRow("keypad frame") << "Form1/Frame1" << QAccessible::Grouping;
    QTest::newRow("direction frame") << "Form1/Frame2" << QAccessible::Grouping;
    QTest::newRow("home page") << "frmAbout/lblWebsite" << QAccessible::Link;
    QTest::newRow("Tyhjennä") << "Form1/Command15" << QAccessible::Button;
    QTest::newRow("Lisänäyttö") << "Form1/Check1" << QAccessible::CheckBox;
    QTest::newRow("Poista") << "Form2/Command1" << QAccessible::Button;
}

void TestAccessibility::roles()
{
    QFETCH(QString, control);
    QFETCH(QAccessible::Role, role);
    START_PROGRAM(program);
    QAccessibleInterface *interface = accessible(controlOf(program, control));
    QVERIFY(interface);
    QCOMPARE(interface->role(), role);
    // The name must be non-blank and must have no leading or trailing blanks.
    QVERIFY(!interface->text(QAccessible::Name).trimmed().isEmpty());
    QCOMPARE(interface->text(QAccessible::Name), interface->text(QAccessible::Name).trimmed());
}

void TestAccessibility::actionsDoWhatAClickDoes_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("action");
    QTest::newRow("Tyhjennä") << "Form1/Command15" << QAccessibleActionInterface::pressAction();
    QTest::newRow("Lisänäyttö") << "Form1/Check1" << QAccessibleActionInterface::toggleAction();
    QTest::newRow("Poista") << "Form2/Command1" << QAccessibleActionInterface::pressAction();
    QTest::newRow("Tietoja") << "Form1/Check2" << QAccessibleActionInterface::toggleAction();
    QTest::newRow("home page") << "frmAbout/lblWebsite" << QAccessibleActionInterface::pressAction();
}

void TestAccessibility::actionsDoWhatAClickDoes()
{
    QFETCH(QString, control);
    QFETCH(QString, action);
    START_PROGRAM(program);
    Form1 *form1 = program.form1();
    // HTTP URLs go to the UrlCatcher instead of a browser, so the home-page action is checked by
    // the URL it asks to open; the handler is removed at the end of the test.
    UrlCatcher browser;
    QDesktopServices::setUrlHandler(QStringLiteral("http"), &browser, "openUrl");
    // Command7 puts "7" on the display, so Tyhjennä has something to clear and the secondary
    // display has something to mirror.
    click(form1->Command7);
    QWidget *target = controlOf(program, control);
    QVERIFY(target);
    // The window opened by controlOf may become visible only after pending events are processed,
    // so the check polls.
    QTRY_VERIFY(target->isVisible());

    QAccessibleInterface *interface = accessible(target);
    QAccessibleActionInterface *actions = interface->actionInterface();
    QVERIFY(actions);
    // The action must be listed before it is done, so a control that lost it fails here instead of
    // silently doing nothing.
    QVERIFY(actions->actionNames().contains(action));
    actions->doAction(action);

    // Each row is checked against what a click on that control does. Clearing leaves a single
    // blank, the box opens or closes the secondary display, Tietoja opens the About window, and
    // the link opens the home page's index.htm.
    if (control == QLatin1String("Form1/Command15")) {
        QTRY_COMPARE(form1->displayText(), QStringLiteral(" "));
    } else if (control == QLatin1String("Form1/Check1")) {
        QTRY_VERIFY(program.loadedForm2() && program.loadedForm2()->isVisible());
        QVERIFY(form1->Check1->isChecked());
        QCOMPARE(program.form2()->Label1->caption(), QStringLiteral("7"));
    } else if (control == QLatin1String("Form2/Command1")) {
        QTRY_VERIFY(!program.loadedForm2());
        QVERIFY(!form1->Check1->isChecked());
    } else if (control == QLatin1String("Form1/Check2")) {
        QTRY_VERIFY(program.loadedAbout() && program.loadedAbout()->isVisible());
        QVERIFY(form1->Check2->isChecked());
    } else {
        QTRY_COMPARE(browser.opened.size(), 1);
        QCOMPARE(browser.opened.first(), QUrl(frmAbout::homePage() + QStringLiteral("/index.htm")));
    }
    QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
}

void TestAccessibility::keysStillDoWhatTheyDid()
{
    START_PROGRAM(program);
    Form1 *form1 = program.form1();
    // A screen reader is connected here, because the key behaviour checked below is the behaviour
    // when one is listening.
    ScreenReader reader;
    click(form1->Command7);
    // Space on Tyhjennä clears nothing; on Lisänäyttö it ticks the box without
    // opening the secondary display.
    pressSpace(form1->Command15);
    QCOMPARE(form1->displayText(), QStringLiteral("7"));
    pressSpace(form1->Check1);
    QVERIFY(form1->Check1->isChecked());
    // The window would open only after the key is handled, so the test waits before checking.
    // Form2 may be loaded but must not be shown.
    QTest::qWait(100);
    QVERIFY(!program.loadedForm2() || !program.loadedForm2()->isVisible());
}

void TestAccessibility::newDisplayIsAnnouncedOnce()
{
    START_PROGRAM(program);
    Form1 *form1 = program.form1();
    ScreenReader reader;
    // Space on Command1 and then twice on Command10 builds 1, 10 and 100, each announced. Tyhjennä
    // is then clicked with the mouse, since Space on it clears nothing.
    for (QPushButton *key : {form1->Command1, form1->Command10, form1->Command10, form1->Command14})
        pressSpace(key);
    QTest::mouseClick(form1->Command15, Qt::LeftButton);
    click(form1->Command5);
    click(form1->Option1);

    // The display text "100 mk \n= … eur " is announced with its line break turned into a comma
    // and its trailing blanks dropped. An empty display is announced as "tyhjä", both after
    // clearing and after Option1.
    const QStringList expected = {QStringLiteral("1"), QStringLiteral("10"), QStringLiteral("100"),
                                  QStringLiteral("100 mk, = 16,8187926461511 eur"), QStringLiteral("tyhjä"),
                                  QStringLiteral("5"), QStringLiteral("tyhjä")};
    QCOMPARE(reader.announcements(), expected);
    // The notification takes no room and draws nothing.
    QVERIFY(form1->displayAnnouncer->isVisible());
    // The window is grabbed with the announcer shown and again with it hidden; equal images mean
    // it paints nothing.
    const QImage shown = form1->grab().toImage();
    form1->displayAnnouncer->hide();
    QCOMPARE(form1->grab().toImage(), shown);
    QCOMPARE(form1->displayAnnouncer->size(), QSize(0, 0));
    QCOMPARE(form1->displayAnnouncer->focusPolicy(), Qt::NoFocus);
}

void TestAccessibility::nothingIsAnnouncedWithoutAScreenReader()
{
    START_PROGRAM(program);
    Form1 *form1 = program.form1();
    click(form1->Command7);
    click(form1->Command14);
    // With no reader, the announcer is never shown and never given a name.
    QVERIFY(form1->displayAnnouncer->isHidden());
    QVERIFY(form1->displayAnnouncer->accessibleName().isEmpty());
}

void TestAccessibility::tickerHoldsStillForAScreenReader()
{
    START_PROGRAM(program);
    frmAbout *about = program.about();
    program.show(about);
    QVERIFY(QTest::qWaitForWindowActive(about));
    // The reader connects only after the window is active.
    ScreenReader reader;
    // The line is shown, then held.
    about->Timer1_Timer();
    QCOMPARE(about->Text2->text(), about->scrollText);
    QVERIFY(about->Text2->text().contains(QStringLiteral("Jos löydät")));
    // Tab brings the focus without selecting the line, so it is read once.
    about->Text1->setFocus();
    QTest::keyClick(about->Text1, Qt::Key_Tab);
    QTRY_VERIFY(about->Text2->hasFocus());
    QVERIFY(!about->Text2->hasSelectedText());

    // Five ticks while the line has focus change neither the held text nor what is shown.
    const QString held = about->scrollText;
    const QString shown = about->Text2->text();
    for (int tick = 0; tick < 5; ++tick)
        about->Timer1_Timer();
    QCOMPARE(about->scrollText, held);
    QCOMPARE(about->Text2->text(), shown);
    // Still while the window is in use; it turns again once the user is in
    // another window.
    about->cmdOK->setFocus();
    QTRY_VERIFY(about->cmdOK->hasFocus());
    about->Timer1_Timer();
    QCOMPARE(about->scrollText, held);
    program.activate(program.form1());
    QTRY_VERIFY(!about->isActiveWindow());
    about->Timer1_Timer();
    // Once the window is no longer active, one tick rotates the text by one character: "abc"
    // becomes "bca".
    QCOMPARE(about->scrollText, held.mid(1) + held.left(1));
}

void TestAccessibility::tabSelectsTheLineWithoutAScreenReader()
{
    START_PROGRAM(program);
    frmAbout *about = program.about();
    program.show(about);
    QVERIFY(QTest::qWaitForWindowActive(about));
    about->Timer1_Timer();
    about->Text1->setFocus();
    QTest::keyClick(about->Text1, Qt::Key_Tab);
    QTRY_VERIFY(about->Text2->hasFocus());
    // With no reader, Tab selects the whole line, which is exactly what
    // tickerHoldsStillForAScreenReader requires a reader to prevent.
    QCOMPARE(about->Text2->selectedText(), about->Text2->text());
}

PROGRAM_TEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
