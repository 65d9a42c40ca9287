// What the X server gets of the windows: pixels against hashes in pixelhashes.txt recorded from the drawing before the
// start-up and scrolling work, and the scrolling line against a plain QLineEdit at every tick.
// After an intended change of a drawing, KOLIKKOMAT_PRINT_PIXEL_HASHES=1 prints the hashes to put in pixelhashes.txt.
#include "programtest.h"
#include "xserver.h"

#include "windows/scrollingline.h"

#include <QCryptographicHash>
#include <QFile>
#include <QLineEdit>
#include <QScopeGuard>
#include <QScreen>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <memory>

namespace {
bool printing()
{
    return qEnvironmentVariableIntValue("KOLIKKOMAT_PRINT_PIXEL_HASHES") != 0;
}

QByteArray recordedHash(const QString &name)
{
    QFile file(QFINDTESTDATA("pixelhashes.txt"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    while (!file.atEnd()) {
        const QList<QByteArray> fields = file.readLine().simplified().split(' ');
        if (fields.size() == 2 && fields.at(0) == name.toUtf8())
            return fields.at(1);
    }
    return {};
}

void addImage(QCryptographicHash &hash, const QImage &image)
{
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    const int size[] = {argb.width(), argb.height()};
    hash.addData(QByteArrayView(reinterpret_cast<const char *>(size), sizeof size));
    for (int y = 0; y < argb.height(); ++y)
        hash.addData(QByteArrayView(reinterpret_cast<const char *>(argb.constScanLine(y)), argb.width() * 4));
}

// Fails unless the hash is the one recorded under the name; when printing, prints it in the file's format.
bool matchesRecord(const QString &name, const QByteArray &hash)
{
    if (printing()) {
        qInfo("%s %s", qPrintable(name), hash.constData());
        return true;
    }
    const QByteArray recorded = recordedHash(name);
    if (recorded == hash)
        return true;
    qWarning("%s: hash %s, recorded %s", qPrintable(name), hash.constData(), recorded.constData());
    return false;
}

QImage serverImage(QWidget *window, const QRect &area = {})
{
    const QRect rect = area.isNull() ? window->rect() : area;
    return window->screen()->grabWindow(window->winId(), rect.x(), rect.y(), rect.width(), rect.height()).toImage();
}

// The program's windows in the X server's stacking order, bottom first.
QList<WId> stackingOrder(const QList<QWidget *> &windows)
{
    xcb_connection_t *connection = qApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const std::unique_ptr<xcb_query_tree_reply_t, decltype(&free)> tree(
        xcb_query_tree_reply(connection, xcb_query_tree(connection, root), nullptr), &free);
    QList<WId> order;
    if (!tree)
        return order;
    const xcb_window_t *children = xcb_query_tree_children(tree.get());
    for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
        for (const QWidget *window : windows) {
            if (window->winId() == children[i])
                order << children[i];
        }
    }
    return order;
}

// Keeps what the X server holds of a window right after its first expose has been drawn and sent, before its
// activation or a timer can change anything.
class FirstFrame : public QObject
{
public:
    explicit FirstFrame(const QString &windowName) : windowName(windowName) { qApp->installEventFilter(this); }
    ~FirstFrame() override { qApp->removeEventFilter(this); }

    QImage image;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *window = qobject_cast<QWindow *>(watched);
        if (event->type() != QEvent::Expose || !window || !image.isNull())
            return false;
        QWidget *widget = nullptr;
        for (QWidget *topLevel : QApplication::topLevelWidgets()) {
            if (topLevel->windowHandle() == window && topLevel->objectName() == windowName)
                widget = topLevel;
        }
        if (!widget)
            return false;
        static_cast<QObject *>(window)->event(event);
        if (window->isExposed())
            image = serverImage(widget);
        return true;
    }

private:
    QString windowName;
};

// The line edit as Qt draws it, on a window like the About window, for comparing Text2 with.
struct PlainLine
{
    explicit PlainLine(const frmAbout *about) : line(&window)
    {
        window.setPalette(about->palette());
        window.setFont(about->font());
        window.resize(about->size());
        line.setGeometry(about->Text2->geometry());
        // The window's font, as Text2 has it, shaped as any line edit shapes it.
        line.setFont(about->font());
        line.setPalette(about->Text2->palette());
    }

    QImage drawing(const QString &text)
    {
        line.setText(text);
        line.setCursorPosition(0);
        return window.grab(line.geometry()).toImage();
    }

    QWidget window;
    QLineEdit line;
};

// The About window opened with a click on Check2, its timer stopped: the tests
// tick it themselves, so that each drawing is of a known turn.
frmAbout *openAboutStopped(Program &program)
{
    if (!startAndWaitActive(program))
        return nullptr;
    click(program.form1()->Check2);
    frmAbout *about = program.loadedAbout();
    if (!about || !QTest::qWaitForWindowActive(about))
        return nullptr;
    about->Timer1->stop();
    return about;
}

void tick(frmAbout *about, int ticks)
{
    for (int done = 0; done < ticks; ++done) {
        about->Timer1_Timer();
        QCoreApplication::processEvents();
    }
}
}

class TestPixels : public QObject
{
    Q_OBJECT

private slots:
    void firstFrame_data();
    void firstFrame();
    void windowIcon();
    void openedWindowsAreOnTop();
    void scrollingLine();
    void focusedScrollingLine();
    void turningAfterALongerTypedText();
    void textOutsideTheTurnIsShaped();
};

namespace {
// A letter with a combining mark: shaping puts the mark over the letter.
const QString markedText = QStringLiteral("Ja\u0308rvi\u0301 ja a\u0308a\u0308nesta\u0308a\u0308");
}

void TestPixels::firstFrame_data()
{
    QTest::addColumn<QString>("window");
    QTest::newRow("Form1") << "Form1";
    QTest::newRow("Form2") << "Form2";
    QTest::newRow("frmAbout") << "frmAbout";
}

void TestPixels::firstFrame()
{
    QFETCH(QString, window);
    FirstFrame frame(window);
    Program program(finnishLocale());
    program.start();
    if (window == QLatin1String("Form2")) {
        QVERIFY(QTest::qWaitForWindowActive(program.form1()));
        click(program.form1()->Check1);
    } else if (window == QLatin1String("frmAbout")) {
        QVERIFY(QTest::qWaitForWindowActive(program.form1()));
        click(program.form1()->Check2);
    }
    QTRY_VERIFY(!frame.image.isNull());

    QCryptographicHash hash(QCryptographicHash::Sha256);
    addImage(hash, frame.image);
    QVERIFY(matchesRecord(window + QStringLiteral(".firstFrame"), hash.result().toHex()));
}

void TestPixels::windowIcon()
{
    START_PROGRAM(program);
    const QByteArray icon = serverProperty(program.form1(), "_NET_WM_ICON");
    QVERIFY(!icon.isEmpty());
    QVERIFY(matchesRecord(QStringLiteral("Form1._NET_WM_ICON"),
                          QCryptographicHash::hash(icon, QCryptographicHash::Sha256).toHex()));
}

void TestPixels::openedWindowsAreOnTop()
{
    START_PROGRAM(program);
    Form1 *form1 = program.form1();
    click(form1->Check1);
    QVERIFY(QTest::qWaitForWindowExposed(program.loadedForm2()));
    click(form1->Check2);
    QVERIFY(QTest::qWaitForWindowActive(program.loadedAbout()));

    const QList<QWidget *> windows = {form1, program.loadedForm2(), program.loadedAbout()};
    QCOMPARE(stackingOrder(windows), QList<WId>({form1->winId(), windows.at(1)->winId(), windows.at(2)->winId()}));
}

void TestPixels::scrollingLine()
{
    Program program(finnishLocale());
    frmAbout *about = openAboutStopped(program);
    QVERIFY(about);
    QTRY_COMPARE(QApplication::focusWidget(), about->cmdOK);
    ScrollingLineEdit *text2 = about->Text2;
    QVERIFY(text2);
    PlainLine plain(about);

    QCryptographicHash turn(QCryptographicHash::Sha256);
    const QRect box = about->Text2->geometry();
    for (int tick = 1; tick <= 124; ++tick) {
        about->Timer1_Timer();
        // Once the box shows the line unshaped and from a picture, the tick itself draws the turn and sends it to
        // the X server.
        const QImage expected = plain.drawing(about->Text2->text()).convertToFormat(QImage::Format_RGB32);
        if (tick > 2 && serverImage(about, box) != expected)
            QFAIL(qPrintable(QStringLiteral("tick %1 is not on the X server when it ends").arg(tick)));
        const QImage drawing = about->grab(box).toImage();
        QVERIFY(text2->paintedFromTurn());
        QVERIFY(text2->paintedFromPicture());
        // From the second turn on, the line edit lays out each turn unshaped.
        QCOMPARE(text2->laysOutUnshaped(), tick > 1);
        if (drawing != plain.drawing(about->Text2->text()))
            QFAIL(qPrintable(QStringLiteral("tick %1 differs from a plain line edit").arg(tick)));
        // Sent to the X server as drawn.
        QCoreApplication::processEvents();
        QVERIFY(text2->paintedFromTurn());
        if (serverImage(about, box) != drawing.convertToFormat(QImage::Format_RGB32))
            QFAIL(qPrintable(QStringLiteral("tick %1 differs on the X server").arg(tick)));
        addImage(turn, drawing);
    }
    QVERIFY(matchesRecord(QStringLiteral("frmAbout.Text2.turn"), turn.result().toHex()));
}

void TestPixels::focusedScrollingLine()
{
    // A steady text cursor, so that both boxes show it.
    const int flashTime = QApplication::cursorFlashTime();
    const auto restore = qScopeGuard([flashTime] { QApplication::setCursorFlashTime(flashTime); });
    QApplication::setCursorFlashTime(0);
    Program program(finnishLocale());
    frmAbout *about = openAboutStopped(program);
    QVERIFY(about);
    ScrollingLineEdit &text2 = *about->Text2;
    tick(about, 3);
    QVERIFY(text2.laysOutUnshaped());
    about->Text2->setFocus(Qt::OtherFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), about->Text2);
    QVERIFY(!text2.laysOutUnshaped());

    QList<QImage> drawings;
    QStringList texts;
    for (int tick = 1; tick <= 40; ++tick) {
        about->Timer1_Timer();
        drawings << about->grab(about->Text2->geometry()).toImage();
        QVERIFY(!text2.paintedFromTurn());
        texts << about->Text2->text();
    }
    // Text that shaping changes, in the focused box.
    about->Text2->setText(markedText);
    about->Text2->setCursorPosition(0);
    drawings << about->grab(about->Text2->geometry()).toImage();
    texts << markedText;

    PlainLine plain(about);
    plain.window.move(about->pos());
    plain.window.show();
    plain.window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&plain.window));
    plain.line.setFocus(Qt::OtherFocusReason);
    QTRY_VERIFY(plain.line.hasFocus());
    for (int tick = 1; tick <= texts.size(); ++tick) {
        if (plain.drawing(texts.at(tick - 1)) != drawings.at(tick - 1))
            QFAIL(qPrintable(QStringLiteral("drawing %1 differs from a plain focused line edit").arg(tick)));
    }
}

void TestPixels::turningAfterALongerTypedText()
{
    Program program(finnishLocale());
    frmAbout *about = openAboutStopped(program);
    QVERIFY(about);
    ScrollingLineEdit *text2 = about->Text2;
    click(text2);
    QTRY_COMPARE(QApplication::focusWidget(), text2);

    // Typed past the end of the turning line, so that the box scrolls far right; then the focus leaves it.
    QTest::keyClicks(text2, QString(200, QLatin1Char('x')));
    QCoreApplication::processEvents();
    QTest::keyClick(text2, Qt::Key_Tab);
    QVERIFY(!text2->hasFocus());
    // QLineEdit itself needs a paint or two to scroll back to the beginning.
    tick(about, 3);

    PlainLine plain(about);
    QCOMPARE(about->grab(text2->geometry()).toImage(), plain.drawing(text2->text()));
    QVERIFY(text2->paintedFromTurn());
    // A click lands on the letter drawn under it.
    const QPoint point(text2->width() / 2, text2->height() / 2);
    click(text2);
    QCOMPARE(text2->cursorPosition(), plain.line.cursorPositionAt(point));
}

void TestPixels::textOutsideTheTurnIsShaped()
{
    Program program(finnishLocale());
    frmAbout *about = openAboutStopped(program);
    QVERIFY(about);
    ScrollingLineEdit &text2 = *about->Text2;
    tick(about, 3);
    QVERIFY(text2.laysOutUnshaped());

    // A text that is no turn of the line, set while the box has no focus.
    text2.setText(markedText);
    QVERIFY(!text2.laysOutUnshaped());
    PlainLine plain(about);
    text2.setCursorPosition(0);
    QCOMPARE(about->grab(text2.geometry()).toImage(), plain.drawing(markedText));
    // The text laid out as shaped: its end lies where a plain line edit has it.
    text2.end(false);
    plain.line.end(false);
    QCOMPARE(text2.inputMethodQuery(Qt::ImCursorRectangle), plain.line.inputMethodQuery(Qt::ImCursorRectangle));
}

PROGRAM_TEST_MAIN(TestPixels)
#include "tst_pixels.moc"
