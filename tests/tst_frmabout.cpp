/*
 * Drives the About window from Form1 the way a user would. Ticking Check2 loads and shows the
 * window, and the cases check how unticking, OK, Enter, Esc, the close box and quitting unload it,
 * and what each leaves in Check2. Other cases pin down the line that scrolls in Text2 tick by
 * tick, the link that hands the home page to the desktop, the window's frame, and each control's
 * place in twips, its text, fonts, colours, separator and hand cursor. Each case starts a fresh
 * program, and most open the window through openAbout before any timer tick has run.
 */
#include "programtest.h"
#include "urlcatcher.h"

#include "windows/twips.h"

#include <QDesktopServices>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QUrl>
#include <QWindow>

#include <utility>

#include "resources/flag32.xpm"

// Each private slot is one QtTest case; each _data slot fills the rows that the slot of the same
// name fetches.
class TestFrmAbout : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();

    void check2OpensAndCloses_data();
    void check2OpensAndCloses();
    void okClosesAndClearsCheck2_data();
    void okClosesAndClearsCheck2();
    void closeBoxLeavesCheck2Checked();
    void quitUnloadsTheAboutWindow();
    void scrollingLine_data();
    void scrollingLine();
    void everyOpeningScrollsAfresh();
    void typingIntoTheTextBoxes();
    void linkOpensTheHomePage_data();
    void linkOpensTheHomePage();
    void window();
    void controls_data();
    void controls();
    void fontsAndColours();
    void etchedSeparator();
    void handPointer();

private:
    // Collects the URLs the program asks the desktop to open. It is registered only in
    // linkOpensTheHomePage, for the home page's scheme.
    UrlCatcher browser;
};

namespace {
// The text the About window scrolls. The rows below imply 94 characters of it: tick 124 brings the
// 30 blanks plus the message back to the start.
const QString message = QStringLiteral(
    "Jos löydät ohjelmasta jotain virheitä niin ilmoitatko sähköpostilla niin yritän korjata bugit.");
// scrollText starts as these blanks followed by message.
const QString blanks = QString(30, QLatin1Char(' '));

// The scheme is taken from the home page itself, so the handler catches the link whatever that
// scheme is.
QString webScheme()
{
    return QUrl(frmAbout::homePage()).scheme();
}

// Opens the About window the way the user does, with nothing run in between,
// so that its timer has not ticked yet.
frmAbout *openAbout(Program &program)
{
    click(program.form1()->Check2);
    return program.loadedAbout();
}
}

// Removes the handler that linkOpensTheHomePage sets and empties the caught list. Later cases then
// open links normally and start counting from zero.
void TestFrmAbout::cleanup()
{
    QDesktopServices::unsetUrlHandler(webScheme());
    browser.opened.clear();
}

// way picks the gesture: a plain click, a click 2 pixels in from the right edge, or Space with the
// box focused.
void TestFrmAbout::check2OpensAndCloses_data()
{
    QTest::addColumn<QString>("way");
    QTest::newRow("mouse") << "mouse";
    // The whole rectangle takes the click, not only the box and its caption.
    QTest::newRow("mouse at the right edge") << "right edge";
    QTest::newRow("space") << "space";
}

void TestFrmAbout::check2OpensAndCloses()
{
    QFETCH(QString, way);
    START_PROGRAM(program);
    Form1 *form1 = program.form1();
    QCheckBox *check2 = form1->Check2;
    QVERIFY(!program.loadedAbout());

    // Two pixels in from the right, halfway down: well to the right of the box and its caption,
    // but still inside the widget.
    const QPoint rightEdge(check2->width() - 2, check2->height() / 2);
    if (way == "space") {
        // Space toggles a check box only when it has keyboard focus, so the test waits for focus
        // before sending the key.
        check2->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), check2);
        QTest::keyClick(check2, Qt::Key_Space);
    } else if (way == "right edge") {
        QTest::mouseClick(check2, Qt::LeftButton, {}, rightEdge);
    } else {
        click(check2);
    }
    QVERIFY(form1->Check2->isChecked());
    // A QPointer becomes null once the object is deleted, so the window can still be watched after
    // the program lets go of it.
    QPointer<frmAbout> about = program.loadedAbout();
    QVERIFY(about);
    QVERIFY(about->isVisible());
    QVERIFY(QTest::qWaitForWindowActive(about));
    QTRY_COMPARE(QApplication::focusWidget(), about->cmdOK);

    if (way == "right edge")
        QTest::mouseClick(check2, Qt::LeftButton, {}, rightEdge);
    else
        click(check2);
    QVERIFY(!form1->Check2->isChecked());
    // The program forgets the window at once, but the object is deleted only after events run, so
    // its end is polled.
    QVERIFY(!program.loadedAbout());
    QVERIFY(!about->isVisible());
    QTRY_VERIFY(about.isNull());
    // Focus returns to the main window.
    QVERIFY(QTest::qWaitForWindowActive(form1));
}

void TestFrmAbout::okClosesAndClearsCheck2_data()
{
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("key"); // 0: a mouse click on OK

    QTest::newRow("mouse") << "cmdOK" << 0;
    QTest::newRow("enter") << "cmdOK" << int(Qt::Key_Return);
    QTest::newRow("keypad enter") << "cmdOK" << int(Qt::Key_Enter);
    QTest::newRow("esc") << "cmdOK" << int(Qt::Key_Escape);
    // OK is the default and the cancel button, wherever the focus is.
    QTest::newRow("enter in Text2") << "Text2" << int(Qt::Key_Return);
    QTest::newRow("enter in Text1") << "Text1" << int(Qt::Key_Return);
    QTest::newRow("keypad enter in Text1") << "Text1" << int(Qt::Key_Enter);
    QTest::newRow("esc in Text1") << "Text1" << int(Qt::Key_Escape);
}

void TestFrmAbout::okClosesAndClearsCheck2()
{
    QFETCH(QString, focus);
    QFETCH(int, key);
    START_PROGRAM(program);
    Form1 *form1 = program.form1();
    QPointer<frmAbout> about = openAbout(program);
    QVERIFY(QTest::qWaitForWindowActive(about));
    // The row names the child to focus, so any named control of the window can be tried.
    auto *target = about->findChild<QWidget *>(focus);
    QVERIFY(target);
    target->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), target);

    // Keypad Enter is sent with the keypad modifier, as a keypad sends it; Return and Esc are sent
    // without any modifier.
    if (key)
        QTest::keyClick(target, Qt::Key(key), key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
    else
        click(about->cmdOK);

    QVERIFY(!form1->Check2->isChecked());
    QVERIFY(!program.loadedAbout());
    QTRY_VERIFY(about.isNull());
    // Closing the About window leaves Form1 loaded.
    QVERIFY(program.loadedForm1());
    QVERIFY(QTest::qWaitForWindowActive(form1));
}

void TestFrmAbout::closeBoxLeavesCheck2Checked()
{
    START_PROGRAM(program);
    Form1 *form1 = program.form1();
    QPointer<frmAbout> about = openAbout(program);
    QVERIFY(QTest::qWaitForWindowActive(about));

    // close() acts like the title bar's close box and returns true when the window accepts the
    // close.
    QVERIFY(about->close());
    QVERIFY(!program.loadedAbout());
    QTRY_VERIFY(about.isNull());
    // Unlike OK, the close box leaves Check2 ticked even though the window is gone.
    QVERIFY(form1->Check2->isChecked());

    // Nothing is open to close, and clearing the box must not load the window.
    click(form1->Check2);
    QVERIFY(!form1->Check2->isChecked());
    QVERIFY(!program.loadedAbout());

    // Ticking again builds a new window, the same as the first time.
    click(form1->Check2);
    QVERIFY(form1->Check2->isChecked());
    about = program.loadedAbout();
    QVERIFY(about);
    QVERIFY(QTest::qWaitForWindowActive(about));
    QTRY_COMPARE(QApplication::focusWidget(), about->cmdOK);
}

void TestFrmAbout::quitUnloadsTheAboutWindow()
{
    START_PROGRAM(program);
    Form1 *form1 = program.form1();
    QPointer<frmAbout> about = openAbout(program);
    QVERIFY(QTest::qWaitForWindowActive(about));
    // The spy is made before the click, so the single end signal is counted.
    QSignalSpy ended(&program, &Program::ended);

    // Command16 ends the program: exactly one ended signal, and both windows unloaded.
    click(form1->Command16);

    QCOMPARE(ended.count(), 1);
    QVERIFY(!program.loadedAbout());
    QVERIFY(!program.loadedForm1());
    QTRY_VERIFY(about.isNull());
}

void TestFrmAbout::scrollingLine_data()
{
    QTest::addColumn<int>("ticks");
    QTest::addColumn<QString>("line");

    QTest::newRow("before the first tick") << 0 << QString();
    // Each row turns blanks + message left by ticks places. Tick 1 moves one blank to the end;
    // tick 30 has moved all 30 blanks; tick 70 has also moved 40 characters of the message. At
    // tick 124 the 124-character line is whole again, so tick 125 matches tick 1.
    QTest::newRow("tick 1") << 1 << QString(29, QLatin1Char(' ')) + message + QLatin1Char(' ');
    QTest::newRow("tick 30") << 30 << message + blanks;
    QTest::newRow("tick 31") << 31 << message.mid(1) + blanks + message.left(1);
    QTest::newRow("tick 30 + 40") << 70 << message.mid(40) + blanks + message.left(40);
    QTest::newRow("tick 124") << 124 << blanks + message;
    QTest::newRow("tick 125") << 125 << QString(29, QLatin1Char(' ')) + message + QLatin1Char(' ');
}

void TestFrmAbout::scrollingLine()
{
    QFETCH(int, ticks);
    QFETCH(QString, line);
    START_PROGRAM(program);
    frmAbout *about = openAbout(program);
    QVERIFY(about);
    // scrollText is set when the window loads, before any tick.
    QCOMPARE(about->scrollText, blanks + message);

    // No events are processed from here on, so the real timer adds no tick.
    for (int tick = 0; tick < ticks; ++tick)
        about->Timer1_Timer();

    // Text2 shows exactly the turned line.
    QCOMPARE(about->Text2->text(), line);
    // Before the first tick Text2 is still empty, while scrollText already holds the starting
    // line.
    if (ticks > 0)
        QCOMPARE(about->scrollText, line);
    // The box shows the line from its beginning.
    QCOMPARE(about->Text2->cursorPosition(), 0);
}

void TestFrmAbout::everyOpeningScrollsAfresh()
{
    START_PROGRAM(program);
    Form1 *form1 = program.form1();
    frmAbout *about = openAbout(program);
    QVERIFY(about);
    // The timer fires every 130 ms.
    QCOMPARE(about->Timer1->interval(), 130);
    QVERIFY(about->Timer1->isActive());

    // The real timer: each tick turns the line by one place and shows it.
    QSignalSpy ticks(about->Timer1, &QTimer::timeout);
    // No event has run since opening, so the spy has seen every tick. The wait ends once Text2 has
    // caught up with scrollText.
    QTRY_COMPARE(about->Text2->text(), about->scrollText);
    const QString start = blanks + message;
    const int turned = int(ticks.count());
    QVERIFY(turned >= 1);
    // With turned = 3, for example, the line starts after the third blank and ends with three
    // blanks.
    QCOMPARE(about->scrollText, start.mid(turned) + start.left(turned));

    // OK unloads the window. The next opening builds a fresh one with scrollText reset and Text2
    // empty.
    click(about->cmdOK);
    QVERIFY(!program.loadedAbout());
    about = openAbout(program);
    QVERIFY(about);
    QCOMPARE(about->scrollText, start);
    QCOMPARE(about->Text2->text(), QString());

    // Closed through Check2 after a tick, it starts afresh as well.
    about->Timer1_Timer();
    // Unticking Check2 unloads this window; openAbout then ticks it again.
    click(form1->Check2);
    about = openAbout(program);
    QVERIFY(about);
    QCOMPARE(about->scrollText, start);
    QCOMPARE(about->Text2->text(), QString());
}

void TestFrmAbout::typingIntoTheTextBoxes()
{
    START_PROGRAM(program);
    frmAbout *about = openAbout(program);
    QVERIFY(QTest::qWaitForWindowActive(about));
    QTRY_COMPARE(QApplication::focusWidget(), about->cmdOK);
    // Kept so the test can show that typed text lasts only as long as the window.
    const QString information = about->Text1->toPlainText();

    // Tab goes from OK to Text1 and on to Text2.
    QTest::keyClick(about->cmdOK, Qt::Key_Tab);
    QTRY_COMPARE(QApplication::focusWidget(), about->Text1);
    QTest::keyClicks(about->Text1, QStringLiteral("Hei "));
    // Enter belongs to OK; Ctrl+Enter makes the new line.
    QTest::keyClick(about->Text1, Qt::Key_Return, Qt::ControlModifier);
    QVERIFY(program.loadedAbout());
    QTest::keyClick(about->Text1, Qt::Key_Tab);
    QTRY_COMPARE(QApplication::focusWidget(), about->Text2);
    QTest::keyClicks(about->Text2, QStringLiteral("kirjoitettu"));
    QCOMPARE(about->Text2->text(), QStringLiteral("kirjoitettu"));
    // The cursor sits at the start of Text1 after Tab, so the typing comes before the original
    // text.
    const QString typed = QStringLiteral("Hei \n") + information;
    QCOMPARE(about->Text1->toPlainText(), typed);

    // A tick writes the turned line over whatever was typed in Text2 and leaves Text1 alone.
    about->Timer1_Timer();
    QCOMPARE(about->Text2->text(), QString(29, QLatin1Char(' ')) + message + QLatin1Char(' '));
    QCOMPARE(about->Text1->toPlainText(), typed);

    click(about->cmdOK);
    about = openAbout(program);
    QVERIFY(about);
    // A new window shows the original text again, because the typing went with the old window.
    QCOMPARE(about->Text1->toPlainText(), information);
}

void TestFrmAbout::linkOpensTheHomePage_data()
{
    QTest::addColumn<QString>("gesture");
    // How many URLs the handler must receive for the gesture.
    QTest::addColumn<int>("opened");

    QTest::newRow("left click") << "left click" << 1;
    QTest::newRow("right click") << "right click" << 0;
    QTest::newRow("released off the link") << "released off" << 0;
    // The second press of a double click is no click of its own.
    QTest::newRow("double click") << "double click" << 1;
}

void TestFrmAbout::linkOpensTheHomePage()
{
    QFETCH(QString, gesture);
    QFETCH(int, opened);
    // Registered before the program starts, so the link's request goes to browser and not to the
    // desktop.
    QDesktopServices::setUrlHandler(webScheme(), &browser, "openUrl");
    START_PROGRAM(program);
    frmAbout *about = openAbout(program);
    QVERIFY(QTest::qWaitForWindowActive(about));

    // Through the window, as the mouse does it: the press grabs the mouse
    // for the link, and the platform makes two quick clicks a double click.
    QWindow *window = about->windowHandle();
    // The label's centre in window coordinates; lblWebsite is a direct child of the window, as
    // controls checks.
    const QPoint link = about->lblWebsite->geometry().center();
    if (gesture == QLatin1String("double click")) {
        QTest::mouseDClick(window, Qt::LeftButton, {}, link);
    } else if (gesture == QLatin1String("released off")) {
        QTest::mousePress(window, Qt::LeftButton, {}, link);
        // Released one label height above the press point, outside the label.
        QTest::mouseRelease(window, Qt::LeftButton, {}, link - QPoint(0, about->lblWebsite->height()));
    } else {
        QTest::mouseClick(window, gesture == QLatin1String("right click") ? Qt::RightButton : Qt::LeftButton, {}, link);
    }

    QCOMPARE(browser.opened.size(), opened);
    for (const QUrl &url : std::as_const(browser.opened))
        QCOMPARE(url.toString(), frmAbout::homePage() + QStringLiteral("/index.htm"));
    // Following the link leaves the About window open.
    QVERIFY(program.loadedAbout());
}

void TestFrmAbout::window()
{
    START_PROGRAM(program);
    frmAbout *about = openAbout(program);
    QVERIFY(QTest::qWaitForWindowExposed(about));

    QCOMPARE(about->windowTitle(), QStringLiteral("Tietoja"));
    // Left, top, width and height in twips from the design, turned into pixels by designPixels.
    QCOMPARE(QRectF(about->geometry()), designPixels({3450, 2730, 5730, 3555}));
    // Equal minimum, maximum and current sizes keep the window from being resized.
    QCOMPARE(about->minimumSize(), about->size());
    QCOMPARE(about->maximumSize(), about->size());
    QCOMPARE(about->windowType(), Qt::Dialog);
    QVERIFY(!(about->windowFlags() & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(about->windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(about->windowFlags() & Qt::WindowCloseButtonHint);
    QVERIFY(!about->windowIcon().isNull());

    // No owner: not kept above the main window nor minimized with it.
    QCOMPARE(about->parentWidget(), nullptr);
    QCOMPARE(about->windowHandle()->transientParent(), nullptr);
}

void TestFrmAbout::controls_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("twips");
    QTest::addColumn<QString>("text");

    // Text1 shows the text line by line, without the classic CR LF pairs.
    const QString information = frmAbout::informationText().replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // Names each row after the control it checks.
    const auto row = [](const char *name, QRect twips, const QString &text) {
        QTest::newRow(name) << QString::fromLatin1(name) << twips << text;
    };
    // Each row gives a child's name, its design rectangle in twips (left, top, width, height) and
    // the text it shows. picIcon shows no text, and Text2 stays empty until the first tick.
    row("picIcon", {240, 120, 480, 480}, QString());
    row("lblTitle", {1050, 120, 1845, 480}, QStringLiteral("Kolikkomat"));
    row("lblVersion", {1050, 780, 3885, 225}, QStringLiteral("Versio 1.2 / 1999"));
    row("Text2", {3240, 240, 2295, 285}, QString());
    row("Text1", {240, 1080, 5295, 1095}, information);
    row("Label2", {240, 2520, 1695, 255}, QStringLiteral("Päivitykset osoitteesta"));
    // The link's caption pads the address with one blank on each side.
    row("lblWebsite", {2040, 2520, 2535, 345}, QLatin1Char(' ') + frmAbout::homePage() + QLatin1Char(' '));
    row("Label1", {240, 3000, 2295, 255}, QStringLiteral("E-mail ") + frmAbout::contactAddress());
    row("cmdOK", {4320, 3000, 1260, 345}, QStringLiteral("OK"));
}

void TestFrmAbout::controls()
{
    QFETCH(QString, name);
    QFETCH(QRect, twips);
    QFETCH(QString, text);
    START_PROGRAM(program);
    frmAbout *about = openAbout(program);
    QVERIFY(about);

    auto *control = about->findChild<QWidget *>(name);
    QVERIFY(control);
    // Every control sits directly on the window, so its place is measured in window coordinates.
    QCOMPARE(control->parentWidget(), about);
    QCOMPARE(laidOutInWindow(control), designPixels(twips));
    QCOMPARE(shownText(control), text);
    QVERIFY(control->isVisible());
}

void TestFrmAbout::fontsAndColours()
{
    START_PROGRAM(program);
    frmAbout *about = openAbout(program);
    QVERIFY(QTest::qWaitForWindowExposed(about));

    // The window's 8.25-point font carries over to lblVersion and lblWebsite; only lblTitle is
    // larger, at 18.
    QCOMPARE(about->font().pointSizeF(), 8.25);
    QCOMPARE(about->lblTitle->font().pointSizeF(), 18.0);
    QCOMPARE(about->lblTitle->palette().color(QPalette::WindowText), QColor(Qt::black));
    QCOMPARE(about->lblVersion->font().pointSizeF(), 8.25);

    QCOMPARE(about->lblWebsite->font().pointSizeF(), 8.25);
    QVERIFY(about->lblWebsite->font().underline());
    QCOMPARE(about->lblWebsite->palette().color(QPalette::WindowText), QColor(0, 0, 255));
    // The underline is drawn solid in the text colour.
    const QImage link = about->lblWebsite->grab().toImage();
    // Counts pixels of exactly (0, 0, 255) in the label's image; twenty or more are taken to mean
    // a solid underline.
    int blue = 0;
    for (int y = 0; y < link.height(); ++y)
        for (int x = 0; x < link.width(); ++x)
            blue += link.pixelColor(x, y) == QColor(0, 0, 255);
    QVERIFY2(blue >= 20, qPrintable(QStringLiteral("%1 pure blue pixels").arg(blue)));

    QCOMPARE(about->Text2->palette().color(QPalette::Base), QColor(Qt::white));
    const QImage flag = about->picIcon->pixmap().toImage();
    // The expected flag is converted to the pixmap's own format so that only the pixels are
    // compared.
    QCOMPARE(flag, QImage(flag32).convertToFormat(flag.format()));
}

void TestFrmAbout::etchedSeparator()
{
    START_PROGRAM(program);
    frmAbout *about = openAbout(program);
    QVERIFY(QTest::qWaitForWindowExposed(about));

    const QImage image = about->grab().toImage();
    const qreal ratio = image.devicePixelRatio();
    // Grabs are in device pixels, so logical coordinates are scaled: at a ratio of 2, the logical
    // point (10, 5) reads device pixel (20, 10).
    const auto pixel = [&](int x, int y) { return image.pixelColor(int(x * ratio), int(y * ratio)); };
    const QColor background = about->palette().color(QPalette::Window);
    // A white or grey background would let the checks below pass even with no separator drawn.
    QVERIFY(background != QColor(Qt::white) && background != QColor(128, 128, 128));

    // At 2400 twips down there must be a grey row with a white row directly below it, and
    // background above and below the pair.
    const int row = twipsToPixels(2400);
    // Sampled 2 pixels inside the left end at 120 twips, at the middle, and 2 pixels inside the
    // right end at 5654 twips.
    for (int x : {twipsToPixels(120) + 2, about->width() / 2, twipsToPixels(5654) - 2}) {
        QCOMPARE(pixel(x, row - 1), background);
        QCOMPARE(pixel(x, row), QColor(128, 128, 128));
        QCOMPARE(pixel(x, row + 1), QColor(Qt::white));
        QCOMPARE(pixel(x, row + 2), background);
    }
}

void TestFrmAbout::handPointer()
{
    START_PROGRAM(program);
    frmAbout *about = openAbout(program);
    QVERIFY(about);

    const QCursor cursor = about->lblWebsite->cursor();
    // A custom bitmap, not one of the built-in shapes.
    QCOMPARE(cursor.shape(), Qt::BitmapCursor);
    QCOMPARE(cursor.hotSpot(), QPoint(12, 1));
    const QPixmap pixmap = cursor.pixmap();
    // The logical size is compared, so a denser picture for high-density screens still passes.
    QCOMPARE(pixmap.deviceIndependentSize().toSize(), QSize(32, 32));
    // The fingertip is drawn, the corner around it is not.
    const QImage image = pixmap.toImage();
    const qreal ratio = pixmap.devicePixelRatio();
    // Pixel (0, 0) is the same at any ratio; the hot spot is scaled by the ratio to reach the same
    // logical point.
    QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
    QCOMPARE(qAlpha(image.pixel(int(12 * ratio), int(1 * ratio))), 255);

    // Only the link shows the hand.
    QCOMPARE(about->cursor().shape(), Qt::ArrowCursor);
    QCOMPARE(about->Label2->cursor().shape(), Qt::ArrowCursor);
}

PROGRAM_TEST_MAIN(TestFrmAbout)
#include "tst_frmabout.moc"
