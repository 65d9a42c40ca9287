// What the X server gets of the windows: pixels against the hashes in pixelhashes.txt.
// After an intended change of a drawing, KOLIKKOMAT_PRINT_PIXEL_HASHES=1 prints the hashes to put in pixelhashes.txt.
#include "programtest.h"
#include "xserver.h"

#include <QCryptographicHash>
#include <QFile>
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
    QList<WId> order;
    for (const WId window : topLevelWindows()) {
        for (const QWidget *program : windows) {
            if (program->winId() == window)
                order << window;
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
};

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
    START_PROGRAM(program);
    QVERIFY(openedWindow(program, window));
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

    // A whole turn of the line, as the X server holds it after each tick.
    QCryptographicHash turn(QCryptographicHash::Sha256);
    const QRect box = about->Text2->geometry();
    for (int tick = 1; tick <= 124; ++tick) {
        about->Timer1_Timer();
        const QImage drawing = about->grab(box).toImage().convertToFormat(QImage::Format_RGB32);
        QTRY_COMPARE(serverImage(about, box), drawing);
        addImage(turn, drawing);
    }
    QVERIFY(matchesRecord(QStringLiteral("frmAbout.Text2.turn"), turn.result().toHex()));
}

PROGRAM_TEST_MAIN(TestPixels)
#include "tst_pixels.moc"
