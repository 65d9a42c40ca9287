/*
 * Runs the whole program through START_PROGRAM and drives the main window and the secondary
 * display window with real mouse and key events. The secondary window is reached through
 * program.loadedForm2(), which is null whenever no instance is loaded; QPointer checks then
 * confirm that an unloaded window is also deleted. The tests check its fixed twips layout and that
 * the main display's caption is copied to it on every key. They also check that a conversion
 * reaches it only while Check1 is set. Other tests cover each way of closing it: the Poista
 * button, the close box, unchecking Check1, pressing space and quitting. After most of these, the
 * main window takes back activation with the focus on its convert button.
 */
#include "programtest.h"

#include "windows/twips.h"

#include <QPointer>
#include <QRadioButton>
#include <QSignalSpy>
#include <QWindow>

namespace {
// Checks Check1 with the mouse, as the user opens the secondary display.
Form2 *openForm2(Program &program)
{
    // A mouse click on Check1 loads the window and shows it. The helper returns null if nothing
    // was loaded or the window never became exposed, and callers verify the result.
    Form1 *form1 = program.form1();
    click(form1->Check1);
    Form2 *form2 = program.loadedForm2();
    if (form2 && !QTest::qWaitForWindowExposed(form2))
        return nullptr;
    return form2;
}

// A point on the control that lies outside it: where a press on it is released elsewhere.
QPoint outside(QWidget *control)
{
    // Maps window point (2, 2) into the control's coordinates; for a control away from the
    // window's corner, this point lies outside the control.
    return control->mapFromGlobal(control->window()->mapToGlobal(QPoint(2, 2)));
}

bool isForm1ActiveWithConvertFocused(Form1 *form1)
{
    // Both must hold: the main window is the active one, and its focus is on the convert button.
    return QApplication::activeWindow() == form1 && QApplication::focusWidget() == form1->Command14;
}
}

class TestForm2 : public QObject
{
    Q_OBJECT

private slots:
    void layout();
    void checkingWithTheMouseShowsTheCurrentDisplay_data();
    void checkingWithTheMouseShowsTheCurrentDisplay();
    void everyKeyShowsAtOnce();
    void conversionReachesForm2OnlyWhileChecked_data();
    void conversionReachesForm2OnlyWhileChecked();
    void poistaClosesAndClearsCheck1_data();
    void poistaClosesAndClearsCheck1();
    void spaceOnCheck1OnlyTogglesTheMark_data();
    void spaceOnCheck1OnlyTogglesTheMark();
    void closeBoxLeavesCheck1Checked_data();
    void closeBoxLeavesCheck1Checked();
    void mouseUpWithTheValueUnchanged_data();
    void mouseUpWithTheValueUnchanged();
    void keysOnPoistaNeverCloseIt_data();
    void keysOnPoistaNeverCloseIt();
    void quittingUnloadsForm2_data();
    void quittingUnloadsForm2();
};

void TestForm2::layout()
{
    START_PROGRAM(program);
    Form2 *form2 = openForm2(program);
    QVERIFY(form2);

    // The frame has a fixed size because the minimum and maximum sizes are both set to the client
    // size.
    const QRect client = twipsRect(45, 555, 8325, 1485);
    QCOMPARE(form2->windowTitle(), QStringLiteral("Lisänäyttö"));
    QCOMPARE(form2->geometry(), client);
    QCOMPARE(form2->minimumSize(), client.size());
    QCOMPARE(form2->maximumSize(), client.size());
    // Not owned by the main window: not kept above it nor minimized with it.
    QVERIFY(!form2->parentWidget());
    // Without a transient parent, the window manager neither keeps it above the main window nor
    // minimizes it together with the main window.
    QVERIFY(!form2->windowHandle()->transientParent());
    QVERIFY(!(form2->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    QVERIFY(form2->windowFlags() & Qt::WindowCloseButtonHint);

    QCOMPARE(form2->Label1->geometry(), twipsRect(240, 120, 7815, 735));
    // QFontInfo reports the family actually resolved, not just the family requested.
    QCOMPARE(QFontInfo(form2->Label1->font()).family(), QStringLiteral("Liberation Sans"));
    QCOMPARE(form2->Label1->font().pointSizeF(), 13.5);
    QVERIFY(form2->Label1->autoFillBackground());
    QCOMPARE(form2->Label1->palette().color(QPalette::Window), QColor(Qt::white));
    QVERIFY(form2->Label1->alignment() & Qt::AlignHCenter);
    QVERIFY(form2->Label1->frameShape() != QFrame::NoFrame);

    QCOMPARE(form2->Command1->text(), QStringLiteral("Poista"));
    QCOMPARE(form2->Command1->geometry(), twipsRect(3480, 960, 1215, 375));
    QCOMPARE(QFontInfo(form2->Command1->font()).family(), QStringLiteral("Liberation Sans"));
    QCOMPARE(form2->Command1->font().pointSizeF(), 8.25);
}

void TestForm2::checkingWithTheMouseShowsTheCurrentDisplay_data()
{
    QTest::addColumn<QList<QByteArray>>("keys");
    QTest::addColumn<QString>("display");

    // Nothing was keyed and no "C" was pressed, so the caption is empty and has no blank.
    QTest::newRow("nothing keyed") << QList<QByteArray>{} << QString();
    QTest::newRow("keyed") << QList<QByteArray>{"Command1", "command2"} << QStringLiteral("12");
    // Converted while clear: only checking the box brings the result over.
    QTest::newRow("converted") << QList<QByteArray>{"Command1", "Command10", "Command10", "Command14"}
                               << QStringLiteral("100 mk \r= 16,8187926461511 eur ");
}

void TestForm2::checkingWithTheMouseShowsTheCurrentDisplay()
{
    QFETCH(QList<QByteArray>, keys);
    QFETCH(QString, display);
    START_PROGRAM(program);
    Form1 *form1 = program.form1();
    for (const QByteArray &key : keys) {
        QWidget *control = form1->findChild<QWidget *>(QLatin1String(key));
        QVERIFY2(control, key);
        click(control);
    }
    // Keys can load the window hidden, so before checking it must be either absent or not visible.
    QVERIFY(!program.loadedForm2() || !program.loadedForm2()->isVisible());

    Form2 *form2 = openForm2(program);
    QVERIFY(form2);
    QVERIFY(form1->Check1->isChecked());
    QVERIFY(form2->isVisible());
    QCOMPARE(form2->Label1->caption(), display);
    QCOMPARE(form2->Label1->caption(), form1->Label1->caption());
    // The press moved the focus to Check1; the main window takes it back to convert.
    QTRY_VERIFY(isForm1ActiveWithConvertFocused(form1));

    // Unchecking unloads at once, so loadedForm2 is null right away, but deletion comes later,
    // hence the wait on the QPointer.
    QPointer<Form2> shown = form2;
    click(form1->Check1);
    QVERIFY(!form1->Check1->isChecked());
    QVERIFY(!program.loadedForm2());
    QVERIFY(!shown || !shown->isVisible());
    QTRY_VERIFY(!shown);
}

void TestForm2::everyKeyShowsAtOnce()
{
    START_PROGRAM(program);
    Form1 *form1 = program.form1();
    Form2 *form2 = openForm2(program);
    QVERIFY(form2);

    // Each control is paired with the caption both labels must show after it is clicked. Clear and
    // either option leave one blank.
    const std::pair<QWidget *, QString> presses[] = {
        {form1->Command7, QStringLiteral("7")},         {form1->Command11, QStringLiteral("700")},
        {form1->Command13, QStringLiteral("700,")},     {form1->Command5, QStringLiteral("700,5")},
        {form1->Command12, QStringLiteral("700,5000")}, {form1->Command15, QStringLiteral(" ")},
        {form1->command2, QStringLiteral(" 2")},        {form1->Option1, QStringLiteral(" ")},
        {form1->Command9, QStringLiteral(" 9")},        {form1->Option2, QStringLiteral(" ")},
    };
    for (const auto &[key, mirror] : presses) {
        click(key);
        QCOMPARE(form1->Label1->caption(), mirror);
        QCOMPARE(form2->Label1->caption(), mirror);
    }
    // Keys update the loaded window in place and never replace or hide it.
    QCOMPARE(program.loadedForm2(), form2);
    QVERIFY(form2->isVisible());
}

void TestForm2::conversionReachesForm2OnlyWhileChecked_data()
{
    QTest::addColumn<bool>("open");
    QTest::addColumn<QString>("mirror");

    QTest::newRow("checked") << true << QStringLiteral("100 mk \r= 16,8187926461511 eur ");
    // With Check1 clear, the keys still load the window, but hidden, and it receives only the
    // typed "100".
    QTest::newRow("clear") << false << QStringLiteral("100");
}

void TestForm2::conversionReachesForm2OnlyWhileChecked()
{
    QFETCH(bool, open);
    QFETCH(QString, mirror);
    START_PROGRAM(program);
    Form1 *form1 = program.form1();
    if (open)
        QVERIFY(openForm2(program));

    click(form1->Command1);
    click(form1->Command10);
    click(form1->Command10);
    click(form1->Command14);

    QVERIFY(program.loadedForm2());
    QCOMPARE(program.loadedForm2()->Label1->caption(), mirror);
    QCOMPARE(program.loadedForm2()->isVisible(), open);
    QTRY_VERIFY(isForm1ActiveWithConvertFocused(form1));
}

void TestForm2::poistaClosesAndClearsCheck1_data()
{
    // Adds the button and releasedElsewhere rows used by the next test.
    addMouseUpRows();
}

void TestForm2::poistaClosesAndClearsCheck1()
{
    QFETCH(Qt::MouseButton, button);
    QFETCH(bool, releasedElsewhere);
    START_PROGRAM(program);
    Form1 *form1 = program.form1();
    click(form1->Command7);
    QPointer<Form2> form2 = openForm2(program);
    QVERIFY(form2);
    // The user's click makes the secondary display the active window first.
    form2->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form2));

    QPushButton *poista = form2->Command1;
    QTest::mousePress(poista, button, {}, poista->rect().center());
    // Pressing alone unloads nothing; the unload comes on release, with any button and even when
    // released outside the button.
    QVERIFY(program.loadedForm2());
    QTest::mouseRelease(poista, button, {}, releasedElsewhere ? outside(poista) : poista->rect().center());

    QVERIFY(!program.loadedForm2());
    QVERIFY(!form2 || !form2->isVisible());
    QVERIFY(!form1->Check1->isChecked());
    QTRY_VERIFY(!form2);
    QTRY_VERIFY(isForm1ActiveWithConvertFocused(form1));

    // With Check1 clear, the next digit loads a new window hidden. It shows the display "78", and
    // Check1 stays clear.
    click(form1->Command8);
    QVERIFY(program.loadedForm2());
    QVERIFY(!program.loadedForm2()->isVisible());
    QCOMPARE(program.loadedForm2()->Label1->caption(), QStringLiteral("78"));
    QVERIFY(!form1->Check1->isChecked());
}

void TestForm2::spaceOnCheck1OnlyTogglesTheMark_data()
{
    QTest::addColumn<bool>("open");
    QTest::addColumn<bool>("keyedFirst");

    QTest::newRow("checking, nothing loaded") << false << false;
    QTest::newRow("checking, loaded hidden") << false << true;
    QTest::newRow("clearing, shown") << true << true;
}

void TestForm2::spaceOnCheck1OnlyTogglesTheMark()
{
    QFETCH(bool, open);
    QFETCH(bool, keyedFirst);
    START_PROGRAM(program);
    Form1 *form1 = program.form1();
    if (keyedFirst)
        click(form1->Command3);
    if (open)
        QVERIFY(openForm2(program));
    QPointer<Form2> before = program.loadedForm2();

    form1->Check1->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), form1->Check1);
    // Unlike a click, space only toggles the check mark. It neither loads, unloads, shows nor
    // hides the window, and the focus stays on Check1.
    QTest::keyClick(form1->Check1, Qt::Key_Space);

    QCOMPARE(form1->Check1->isChecked(), !open);
    QCOMPARE(program.loadedForm2(), before.data());
    QCOMPARE(bool(before), keyedFirst);
    if (before)
        QCOMPARE(before->isVisible(), open);
    QCOMPARE(QApplication::focusWidget(), form1->Check1);
}

void TestForm2::closeBoxLeavesCheck1Checked_data()
{
    QTest::addColumn<bool>("keyedSince");
    QTest::newRow("a key loads it again, hidden") << true;
    QTest::newRow("nothing loads it again") << false;
}

void TestForm2::closeBoxLeavesCheck1Checked()
{
    QFETCH(bool, keyedSince);
    START_PROGRAM(program);
    Form1 *form1 = program.form1();
    click(form1->Command3);
    QPointer<Form2> closed = openForm2(program);
    QVERIFY(closed);

    // The close box unloads the window but leaves Check1 checked.
    QVERIFY(closed->close());
    QVERIFY(!program.loadedForm2());
    QVERIFY(!closed || !closed->isVisible());
    QVERIFY(form1->Check1->isChecked());
    QTRY_VERIFY(!closed);

    if (keyedSince) {
        click(form1->Command4);
        QVERIFY(program.loadedForm2());
        QVERIFY(!program.loadedForm2()->isVisible());
        QCOMPARE(program.loadedForm2()->Label1->caption(), QStringLiteral("34"));
    }
    QPointer<Form2> hidden = program.loadedForm2();

    // Clicking the still-checked box clears it and unloads any hidden window that was loaded
    // since.
    click(form1->Check1);
    QVERIFY(!form1->Check1->isChecked());
    QVERIFY(!program.loadedForm2());
    QTRY_VERIFY(!hidden);

    Form2 *reopened = openForm2(program);
    QVERIFY(reopened);
    QVERIFY(form1->Check1->isChecked());
    QVERIFY(reopened->isVisible());
    // The reopened window shows the current display: "34" if a key was pressed since, otherwise
    // "3".
    QCOMPARE(reopened->Label1->caption(), keyedSince ? QStringLiteral("34") : QStringLiteral("3"));
}

void TestForm2::mouseUpWithTheValueUnchanged_data()
{
    QTest::addColumn<bool>("checked");
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<bool>("releasedElsewhere");

    // None of these gestures toggles Check1, yet on mouse-up the state still applies. When
    // checked, a window is loaded anew and shown; when clear, the hidden window is unloaded.
    QTest::newRow("checked, right") << true << Qt::RightButton << false;
    QTest::newRow("checked, middle") << true << Qt::MiddleButton << false;
    QTest::newRow("checked, left released elsewhere") << true << Qt::LeftButton << true;
    QTest::newRow("clear, right") << false << Qt::RightButton << false;
    QTest::newRow("clear, left released elsewhere") << false << Qt::LeftButton << true;
}

void TestForm2::mouseUpWithTheValueUnchanged()
{
    QFETCH(bool, checked);
    QFETCH(Qt::MouseButton, button);
    QFETCH(bool, releasedElsewhere);
    START_PROGRAM(program);
    Form1 *form1 = program.form1();
    click(form1->Command6);
    if (checked) {
        // Closed with its close box: the handler must load it anew and fill its empty display.
        QVERIFY(openForm2(program));
        QVERIFY(program.loadedForm2()->close());
        QVERIFY(!program.loadedForm2());
    }
    const QString display = form1->Label1->caption();
    QPointer<Form2> before = program.loadedForm2();
    // The window exists beforehand only when clear, because Command6 loaded it hidden; in the
    // checked case the close box unloaded it.
    QCOMPARE(bool(before), !checked);

    MouseUpCheckBox *check1 = form1->Check1;
    QTest::mousePress(check1, button, {}, check1->rect().center());
    QTest::mouseRelease(check1, button, {}, releasedElsewhere ? outside(check1) : check1->rect().center());

    QCOMPARE(check1->isChecked(), checked);
    if (checked) {
        Form2 *form2 = program.loadedForm2();
        QVERIFY(form2);
        QVERIFY(QTest::qWaitForWindowExposed(form2));
        QCOMPARE(form2->Label1->caption(), display);
        QTRY_VERIFY(isForm1ActiveWithConvertFocused(form1));
    } else {
        QVERIFY(!program.loadedForm2());
        QTRY_VERIFY(!before);
    }
}

void TestForm2::keysOnPoistaNeverCloseIt_data()
{
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");

    // None of these keys may close the window, including space and return on the focused button.
    QTest::newRow("space") << Qt::Key_Space << Qt::KeyboardModifiers();
    QTest::newRow("return") << Qt::Key_Return << Qt::KeyboardModifiers();
    QTest::newRow("keypad enter") << Qt::Key_Enter << Qt::KeyboardModifiers(Qt::KeypadModifier);
    QTest::newRow("escape") << Qt::Key_Escape << Qt::KeyboardModifiers();
    QTest::newRow("letter") << Qt::Key_P << Qt::KeyboardModifiers();
    QTest::newRow("shift") << Qt::Key_Shift << Qt::KeyboardModifiers(Qt::ShiftModifier);
}

void TestForm2::keysOnPoistaNeverCloseIt()
{
    QFETCH(Qt::Key, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    START_PROGRAM(program);
    Form1 *form1 = program.form1();
    click(form1->Command1);
    Form2 *form2 = openForm2(program);
    QVERIFY(form2);
    form2->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form2));
    form2->Command1->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), form2->Command1);

    QTest::keyClick(form2->Command1, key, modifiers);
    QCOMPARE(program.loadedForm2(), form2);
    QVERIFY(form2->isVisible());
    QVERIFY(form1->Check1->isChecked());
    // After the key, the focus is expected on the window itself rather than on the button.
    QCOMPARE(QApplication::focusWidget(), form2);

    // With the focus on the window itself there is still nothing to close it.
    QTest::keyClick(form2, Qt::Key_Escape);
    QTest::keyClick(form2, Qt::Key_Return);
    QTest::keyClick(form2, Qt::Key_Space);
    QCOMPARE(program.loadedForm2(), form2);
    QVERIFY(form2->isVisible());
    QVERIFY(form1->Check1->isChecked());
    QCOMPARE(form2->Label1->caption(), QStringLiteral("1"));

    // Tab still reaches the button.
    QTest::keyClick(form2, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), form2->Command1);
}

void TestForm2::quittingUnloadsForm2_data()
{
    QTest::addColumn<bool>("closeBox");
    QTest::newRow("Lopeta") << false;
    QTest::newRow("main window's close box") << true;
}

void TestForm2::quittingUnloadsForm2()
{
    QFETCH(bool, closeBox);
    START_PROGRAM(program);
    Form1 *form1 = program.form1();
    QPointer<Form2> form2 = openForm2(program);
    QVERIFY(form2);
    // The program must report its end exactly once.
    QSignalSpy ended(&program, &Program::ended);

    // Both the Lopeta button and the main window's close box must unload both windows.
    if (closeBox)
        QVERIFY(form1->close());
    else
        click(form1->Command16);

    QVERIFY(!program.loadedForm2());
    QVERIFY(!program.loadedForm1());
    QVERIFY(!form2 || !form2->isVisible());
    QCOMPARE(ended.count(), 1);
    QTRY_VERIFY(!form2);
}

PROGRAM_TEST_MAIN(TestForm2)
#include "tst_form2.moc"
