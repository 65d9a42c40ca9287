/*
 * Tests the main window through a fresh Program that each test starts with START_PROGRAM. The
 * tests press its keys, options and check boxes as a user would, and read back what follows: the
 * display caption, module1().converted, focus, the clipboard and the secondary windows. Two
 * helpers compare grabbed pixels: drawnAs checks a control's drawn look and drawnEmpty checks a
 * blank display. serverProperty, serverInputFocus and viewableWindows ask the window system itself
 * what it holds, so the checks do not rest on Qt's view alone.
 */
#include "programtest.h"
#include "xserver.h"

#include <QCheckBox>
#include <QClipboard>
#include <QMenu>
#include <QRadioButton>
#include <QSignalSpy>

namespace {
// Whether a check box or an option button is drawn as a plain one of its kind
// with the same caption, in the state given.
template <class Button> bool drawnAs(Button *control, bool checked)
{
    // Builds a stock control with the same caption, font, palette, size and check state. Both
    // grabs are converted to RGB32, so only the drawn pixels are compared and not the image
    // formats.
    Button plain(control->text());
    plain.setFont(control->font());
    plain.setPalette(control->palette());
    plain.resize(control->size());
    plain.setChecked(checked);
    return plain.grab().toImage().convertToFormat(QImage::Format_RGB32)
        == control->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Whether nothing is drawn inside a label's border.
bool drawnEmpty(QWidget *label)
{
    // Clear of the border's edge, which a fractional scale blends in.
    const QImage inside = label->grab(label->contentsRect().adjusted(1, 1, -1, -1)).toImage();
    // Every pixel must equal the top-left one, so any caption or mark fails the check. A contents
    // rectangle shrunk to nothing passes.
    for (int y = 0; y < inside.height(); ++y) {
        for (int x = 0; x < inside.width(); ++x) {
            if (inside.pixel(x, y) != inside.pixel(0, 0))
                return false;
        }
    }
    return true;
}
} // namespace

class TestForm1 : public QObject
{
    Q_OBJECT

private slots:
    void startState();
    void keyingAndConvertingWithTheMouse();
    void enterAtStartConvertsTheEmptyDisplay();
    void clearOnMouseUp_data();
    void clearOnMouseUp();
    void clearIgnoresTheKeyboard_data();
    void clearIgnoresTheKeyboard();
    void optionsSetDirectionAndClear();
    void commaDisablesConvertUntilANumberKey();
    void keyboardDigitsEnterNothing();
    void tabOrder_data();
    void tabOrder();
    void focusReturnsToConvertFromOwnWindowsOnly();
    void copyTheFigure_data();
    void copyTheFigure();
    void copyFromTheDisplaysMenu();
    void quitEndsTheProgram_data();
    void quitEndsTheProgram();
};

void TestForm1::startState()
{
    START_PROGRAM(program);
    Form1 *form1 = program.form1();

    // The main window alone on the screen, titled for the task bar, with the
    // keyboard on the convert button.
    QCOMPARE(viewableWindows(), QList<WId> {form1->winId()});
    QVERIFY(form1->windowTitle().startsWith(QLatin1String("Kolikkomat ")));
    // _NET_WM_NAME is the window manager property that holds the UTF-8 title shown by task bars.
    // It must carry the same bytes as the Qt title.
    QCOMPARE(serverProperty(form1, "_NET_WM_NAME"), form1->windowTitle().toUtf8());
    QCOMPARE(serverInputFocus(), form1->winId());
    // Retried because Qt may report focus on the convert button after the server has already given
    // the window input focus.
    QTRY_COMPARE(QApplication::focusWidget(), form1->Command14);

    // The display empty, marks to euros chosen, both boxes clear.
    QVERIFY(drawnEmpty(form1->Label1));
    QVERIFY(drawnAs(form1->Option2, true));
    QVERIFY(drawnAs(form1->Option1, false));
    QVERIFY(drawnAs<QCheckBox>(form1->Check1, false));
    QVERIFY(drawnAs<QCheckBox>(form1->Check2, false));
}

void TestForm1::keyingAndConvertingWithTheMouse()
{
    START_PROGRAM(program);
    Form1 *form1 = program.form1();

    click(form1->Command1);
    click(form1->Command10);
    click(form1->Command10);
    // In this test, the keys Command1, Command10 and Command10 append 1, 0 and 0 to the entry.
    QCOMPARE(form1->Label1->caption(), QStringLiteral("100"));
    click(form1->Command14);

    QCOMPARE(form1->Label1->caption(), QStringLiteral("100 mk \r= 16,8187926461511 eur "));
    // Shown on two lines; the display text keeps its CR.
    QCOMPARE(form1->Label1->text(), QStringLiteral("100 mk \n= 16,8187926461511 eur "));
    // converted is set to 1 once the display holds a result rather than an entry.
    QCOMPARE(program.module1().converted, 1);
}

void TestForm1::enterAtStartConvertsTheEmptyDisplay()
{
    START_PROGRAM(program);
    Form1 *form1 = program.form1();
    QTRY_COMPARE(QApplication::focusWidget(), form1->Command14);

    // Return on the focused convert button converts even an empty display. The flag is set but the
    // caption stays empty.
    QTest::keyClick(form1->Command14, Qt::Key_Return);
    QCOMPARE(program.module1().converted, 1);
    QCOMPARE(form1->Label1->caption(), QString());

    // Once converted, a number key does not start a new entry, so the caption stays empty.
    click(form1->Command7);
    QCOMPARE(form1->Label1->caption(), QString());
}

void TestForm1::clearOnMouseUp_data()
{
    addMouseUpRows();
}

void TestForm1::clearOnMouseUp()
{
    QFETCH(Qt::MouseButton, button);
    QFETCH(bool, releasedElsewhere);
    START_PROGRAM(program);
    Form1 *form1 = program.form1();
    click(form1->Command5);
    click(form1->Command14);

    // Pressing alone does nothing: converted is still 1 until the release.
    QTest::mousePress(form1->Command15, button, {}, form1->Command15->rect().center());
    QCOMPARE(program.module1().converted, 1);
    // A release outside the button, over the display, must clear the entry just as a release on
    // the button does.
    const QPoint release = releasedElsewhere ? form1->Command15->mapFrom(form1, form1->Label1->geometry().center())
                                             : form1->Command15->rect().center();
    QTest::mouseRelease(form1->Command15, button, {}, release);

    QCOMPARE(form1->Label1->caption(), QStringLiteral(" "));
    QCOMPARE(program.module1().converted, 0);
    // Clearing also writes " " to the mirror on Form2.
    QCOMPARE(program.form2()->Label1->caption(), QStringLiteral(" "));
}

void TestForm1::clearIgnoresTheKeyboard_data()
{
    QTest::addColumn<Qt::Key>("key");
    QTest::newRow("space") << Qt::Key_Space;
    QTest::newRow("enter") << Qt::Key_Return;
}

void TestForm1::clearIgnoresTheKeyboard()
{
    QFETCH(Qt::Key, key);
    START_PROGRAM(program);
    Form1 *form1 = program.form1();
    click(form1->Command5);

    form1->Command15->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), form1->Command15);
    QTest::keyClick(form1->Command15, key);
    // Space or Return on the focused Clear button leaves the entry "5" untouched.
    QCOMPARE(form1->Label1->caption(), QStringLiteral("5"));
}

void TestForm1::optionsSetDirectionAndClear()
{
    START_PROGRAM(program);
    Form1 *form1 = program.form1();

    click(form1->Command1);
    click(form1->Option1);
    QVERIFY(form1->Option1->isChecked());
    QCOMPARE(form1->Command14->text(), QStringLiteral("Muuta markoiksi"));
    QCOMPARE(form1->Label1->caption(), QStringLiteral(" "));

    click(form1->Command1);
    click(form1->Command14);
    // An entry keyed after a clear keeps the clear's leading space. That is why the result begins
    // " 1 eur".
    QCOMPARE(form1->Label1->caption(), QStringLiteral(" 1 eur \r= 5,94573 mk "));

    click(form1->Option2);
    QCOMPARE(form1->Command14->text(), QStringLiteral("Muuta euroiksi"));
    QCOMPARE(form1->Label1->caption(), QStringLiteral(" "));
    // Returning to Option2 clears the display again and resets converted.
    QCOMPARE(program.module1().converted, 0);
}

void TestForm1::commaDisablesConvertUntilANumberKey()
{
    START_PROGRAM(program);
    Form1 *form1 = program.form1();

    click(form1->Command15);
    click(form1->Command13);
    QVERIFY(!form1->Command14->isEnabled());
    click(form1->Command14); // a disabled button takes no click
    // The clear leaves " ", and the comma appends to it, giving " ,".
    QCOMPARE(form1->Label1->caption(), QStringLiteral(" ,"));
    QCOMPARE(program.module1().converted, 0);

    click(form1->Command5);
    QVERIFY(form1->Command14->isEnabled());
    click(form1->Command14);
    // The entry ",5" is accepted as half a mark.
    QCOMPARE(form1->Label1->caption(), QStringLiteral(" ,5 mk \r= 0,0840939632307555 eur "));
}

void TestForm1::keyboardDigitsEnterNothing()
{
    START_PROGRAM(program);
    Form1 *form1 = program.form1();
    click(form1->Command15);

    // Typed digits, comma, period and a keypad digit must add nothing, whether sent to the convert
    // button or to a number key.
    for (QWidget *target : {static_cast<QWidget *>(form1->Command14), static_cast<QWidget *>(form1->Command7)}) {
        target->setFocus();
        QTest::keyClicks(target, QStringLiteral("1234567890,."));
        QTest::keyClick(target, Qt::Key_5, Qt::KeypadModifier);
    }
    QCOMPARE(form1->Label1->caption(), QStringLiteral(" "));
}

void TestForm1::tabOrder_data()
{
    QTest::addColumn<QString>("selected");
    QTest::newRow("Option2 selected") << "Option2";
    QTest::newRow("Option1 selected") << "Option1";
}

void TestForm1::tabOrder()
{
    QFETCH(QString, selected);
    START_PROGRAM(program);
    Form1 *form1 = program.form1();
    click(form1->findChild<QRadioButton *>(selected));
    form1->Command1->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), form1->Command1);

    // Twenty Tabs from Command1 visit every control once and come back to Command1. Both options
    // are stops whichever one is selected.
    const QStringList expected = {"command2", "Command3", "Command4",  "Command5",  "Command6",  "Command7",
                                  "Command8", "Command9", "Command10", "Command11", "Command12", "Command13",
                                  "Command14", "Command15", "Option1", "Option2",   "Check1",    "Command16",
                                  "Check2",    "Command1"};
    QStringList visited;
    for (qsizetype i = 0; i < expected.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(visited, expected);

    form1->Check1->setFocus();
    QStringList back;
    for (int i = 0; i < 3; ++i) {
        // Backtab from Check1 retraces the same order in reverse.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        back << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(back, QStringList({"Option2", "Option1", "Command15"}));
}

void TestForm1::focusReturnsToConvertFromOwnWindowsOnly()
{
    START_PROGRAM(program);
    Form1 *form1 = program.form1();
    click(form1->Command7);
    QCOMPARE(QApplication::focusWidget(), form1->Command7);

    // Another program's window takes the activation and gives it back.
    QWidget otherProgram;
    otherProgram.setGeometry(600, 600, 100, 100);
    otherProgram.show();
    otherProgram.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&otherProgram));
    form1->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form1));
    // After another program has been active, the focus comes back to the key last used.
    QCOMPARE(QApplication::focusWidget(), form1->Command7);

    // One of the program's own windows does the same.
    click(form1->Check2);
    QVERIFY(QTest::qWaitForWindowActive(program.about()));
    form1->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form1));
    // After the program's own About window has been active, the focus moves to the convert button
    // instead.
    QTRY_COMPARE(QApplication::focusWidget(), form1->Command14);
}

void TestForm1::copyTheFigure_data()
{
    QTest::addColumn<bool>("convert");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<QString>("copied");

    QTest::newRow("entry, from the convert button") << false << "Command14" << "100";
    QTest::newRow("entry, from a check box") << false << "Check1" << "100";
    QTest::newRow("result, from the convert button") << true << "Command14" << "16,8187926461511";
    QTest::newRow("result, from a key") << true << "Command7" << "16,8187926461511";
}

void TestForm1::copyTheFigure()
{
    QFETCH(bool, convert);
    QFETCH(QString, focus);
    START_PROGRAM(program);
    Form1 *form1 = program.form1();
    // The clipboard is seeded with other text, so a Ctrl+C that copies nothing fails the
    // comparison.
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));

    click(form1->Command15);
    for (QWidget *key : {static_cast<QWidget *>(form1->Command1), static_cast<QWidget *>(form1->Command11)})
        click(key);
    if (convert)
        click(form1->Command14);
    const QString display = form1->Label1->caption();
    QWidget *focused = form1->findChild<QWidget *>(focus);
    focused->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), focused);

    QTest::keyClick(focused, Qt::Key_C, Qt::ControlModifier);
    // Only the figure is copied, without units or the CR line break, whichever of the listed
    // widgets has the focus.
    QTEST(QGuiApplication::clipboard()->text(), "copied");
    // Copying leaves the entry and the keyboard as they were: the C typed nothing.
    QCOMPARE(form1->Label1->caption(), display);
}

void TestForm1::copyFromTheDisplaysMenu()
{
    START_PROGRAM(program);
    Form1 *form1 = program.form1();
    QGuiApplication::clipboard()->clear();
    click(form1->Option1);
    click(form1->Command1);
    click(form1->Command14);

    QString offered;
    QTimer chooser;
    // The context menu runs its own event loop and blocks the test's click call. This timer polls
    // every 20 ms from inside that loop, records the first action's text and clicks that action.
    connect(&chooser, &QTimer::timeout, this, [&] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu || !menu->isVisible() || menu->actions().isEmpty())
            return;
        chooser.stop();
        QAction *copy = menu->actions().constFirst();
        offered = copy->text();
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(copy).center());
    });
    chooser.start(20);
    // Through the window, where the platform's right click becomes a context menu request.
    QTest::mouseClick(form1->windowHandle(), Qt::RightButton, {}, form1->Label1->geometry().center());

    QTRY_COMPARE(offered, QStringLiteral("Kopioi"));
    // With Option1 selected, 1 eur converts to 5,94573 mk, and only the figure reaches the
    // clipboard.
    QTRY_COMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("5,94573"));
}

void TestForm1::quitEndsTheProgram_data()
{
    QTest::addColumn<bool>("closeBox");
    QTest::newRow("Lopeta") << false;
    QTest::newRow("close box") << true;
}

void TestForm1::quitEndsTheProgram()
{
    QFETCH(bool, closeBox);
    START_PROGRAM(program);
    Form1 *form1 = program.form1();
    // Proves that quitting must also unload a Form2 that is loaded but not shown.
    click(form1->Command1); // loads the secondary display, hidden
    QVERIFY(program.loadedForm2());

    QEventLoop loop;
    connect(&program, &Program::ended, &loop, &QEventLoop::quit);
    QSignalSpy ended(&program, &Program::ended);
    if (closeBox)
        QTimer::singleShot(0, form1, &QWidget::close);
    else
        QTimer::singleShot(0, form1, [form1] { click(form1->Command16); });
    // Stops the loop after five seconds if ended never comes; the count below then fails.
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    loop.exec();

    // Exactly one ended signal, and no window left loaded.
    QCOMPARE(ended.count(), 1);
    QVERIFY(!program.loadedForm1());
    QVERIFY(!program.loadedForm2());
    QVERIFY(!program.loadedAbout());
}

PROGRAM_TEST_MAIN(TestForm1)
#include "tst_form1.moc"
