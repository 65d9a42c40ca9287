#include "programtest.h"

#include "desktop/platformchoice.h"

#include <QFile>
#include <QSignalSpy>
#include <qpa/qwindowsysteminterface.h>

// Run by wayland_session_test.sh inside a Weston session: with DISPLAY set
// (XWayland) the program must be an X client, with Wayland alone a Wayland
// one, and work either way.
class TestWaylandSession : public QObject
{
    Q_OBJECT

private slots:
    void platform();
    void keyingAndConverting();
    void linkOpensTheBrowser();
    void quitting_data();
    void quitting();
};

void TestWaylandSession::platform()
{
    const bool xWayland = !qEnvironmentVariableIsEmpty("DISPLAY");
    QVERIFY(!qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"));
    QCOMPARE(QGuiApplication::platformName(), xWayland ? QStringLiteral("xcb") : QStringLiteral("wayland"));
    QVERIFY(!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"));
}

void TestWaylandSession::keyingAndConverting()
{
    Program program(finnishLocale());
    program.start();
    Form1 *form1 = program.form1();
    QVERIFY(QTest::qWaitForWindowExposed(form1));

    for (QPushButton *key : {form1->Command1, form1->Command10, form1->Command10})
        click(key);
    QTest::keyClick(form1->Command14, Qt::Key_Space);
    QCOMPARE(form1->displayText(), QStringLiteral("100 mk \r= 16,8187926461511 eur "));

    click(form1->Check1);
    Form2 *form2 = program.loadedForm2();
    QVERIFY(form2);
    QVERIFY(QTest::qWaitForWindowExposed(form2));
    QCOMPARE(form2->Label1->caption(), form1->displayText());
}

void TestWaylandSession::linkOpensTheBrowser()
{
    // The script puts a stand-in xdg-open first on PATH that writes down
    // what it was given and the environment it inherited.
    const QString log = qEnvironmentVariable("KOLIKKOMAT_TEST_BROWSER_LOG");
    QVERIFY2(!log.isEmpty(), "KOLIKKOMAT_TEST_BROWSER_LOG is not set");
    Program program(finnishLocale());
    program.start();
    QVERIFY(QTest::qWaitForWindowExposed(program.form1()));
    click(program.form1()->Check2);
    frmAbout *about = program.loadedAbout();
    QVERIFY(about);
    QVERIFY(QTest::qWaitForWindowExposed(about));

    click(about->lblWebsite);
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(log + ".env"), 10000);
    QFile arguments(log);
    QVERIFY(arguments.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(arguments.readAll()).trimmed(), frmAbout::homePage() + QStringLiteral("/index.htm"));
    QFile environment(log + ".env");
    QVERIFY(environment.open(QIODevice::ReadOnly));
    const QByteArray inherited = environment.readAll();
    // The browser chooses its own platform.
    QVERIFY(!inherited.contains("\nQT_QPA_PLATFORM="));
    QVERIFY(inherited.contains("\nWAYLAND_DISPLAY="));
}

void TestWaylandSession::quitting_data()
{
    QTest::addColumn<bool>("closeBox");
    QTest::newRow("Lopeta") << false;
    QTest::newRow("close box") << true;
}

void TestWaylandSession::quitting()
{
    QFETCH(bool, closeBox);
    Program program(finnishLocale());
    program.start();
    Form1 *form1 = program.form1();
    QVERIFY(QTest::qWaitForWindowExposed(form1));
    click(form1->Check2);
    QVERIFY(program.loadedAbout());
    QSignalSpy ended(&program, &Program::ended);

    // What the platform plugin hands on when the close box is clicked.
    if (closeBox)
        QVERIFY(QWindowSystemInterface::handleCloseEvent<QWindowSystemInterface::SynchronousDelivery>(
            form1->windowHandle()));
    else
        click(form1->Command16);
    QCOMPARE(ended.count(), 1);
    QVERIFY(!program.loadedForm1() && !program.loadedForm2() && !program.loadedAbout());
}

// Built as the program builds its application, platform choice included.
int main(int argc, char *argv[])
{
    std::vector<char *> arguments = argumentsPreferringX11(argc, argv);
    int argumentCount = int(arguments.size()) - 1;
    QApplication app(argumentCount, arguments.data());
    configureApplication();
    TestWaylandSession test;
    return QTest::qExec(&test, argumentCount, arguments.data());
}

#include "tst_waylandsession.moc"
