#include "windows/platformchoice.h"

#include <QTest>

class TestPlatformChoice : public QObject
{
    Q_OBJECT

private slots:
    void arguments_data();
    void arguments();
};

void TestPlatformChoice::arguments_data()
{
    QTest::addColumn<QStringList>("environment");
    QTest::addColumn<QStringList>("given");
    QTest::addColumn<QStringList>("expected");

    const QStringList preferred{"kolikkomat", "-platform", "xcb;wayland"};
    const QStringList wayland{"WAYLAND_DISPLAY=wayland-0", "XDG_SESSION_TYPE=wayland"};
    QTest::newRow("X11 session") << QStringList{"DISPLAY=:0"} << QStringList{"kolikkomat"} << preferred;
    QTest::newRow("Wayland session with XWayland") << wayland + QStringList{"DISPLAY=:0"}
                                                   << QStringList{"kolikkomat", "-style", "fusion"}
                                                   << preferred + QStringList{"-style", "fusion"};
    QTest::newRow("empty QT_QPA_PLATFORM chooses nothing")
        << wayland + QStringList{"DISPLAY=:0", "QT_QPA_PLATFORM="} << QStringList{"kolikkomat"} << preferred;
    // The user's own choice, and no X display to prefer.
    QTest::newRow("QT_QPA_PLATFORM") << wayland + QStringList{"DISPLAY=:0", "QT_QPA_PLATFORM=wayland"}
                                     << QStringList{"kolikkomat"} << QStringList{"kolikkomat"};
    QTest::newRow("-platform") << wayland + QStringList{"DISPLAY=:0"}
                               << QStringList{"kolikkomat", "-platform", "wayland"}
                               << QStringList{"kolikkomat", "-platform", "wayland"};
    QTest::newRow("--platform") << QStringList{"DISPLAY=:0"} << QStringList{"kolikkomat", "--platform", "offscreen"}
                                << QStringList{"kolikkomat", "--platform", "offscreen"};
    QTest::newRow("Wayland alone") << wayland << QStringList{"kolikkomat"} << QStringList{"kolikkomat"};
    QTest::newRow("no display") << QStringList{} << QStringList{"kolikkomat", "--help"}
                                << QStringList{"kolikkomat", "--help"};
}

void TestPlatformChoice::arguments()
{
    QFETCH(QStringList, environment);
    QFETCH(QStringList, given);
    QFETCH(QStringList, expected);

    QProcessEnvironment processEnvironment;
    for (const QString &variable : environment)
        processEnvironment.insert(variable.section('=', 0, 0), variable.section('=', 1));
    QList<QByteArray> storage;
    std::vector<char *> argv;
    for (const QString &argument : given)
        storage.append(argument.toLocal8Bit());
    for (QByteArray &argument : storage)
        argv.push_back(argument.data());

    const std::vector<char *> result = argumentsPreferringX11(int(argv.size()), argv.data(), processEnvironment);
    QVERIFY(!result.empty());
    QCOMPARE(result.back(), nullptr);
    QStringList actual;
    for (size_t i = 0; i + 1 < result.size(); ++i)
        actual.append(QString::fromLocal8Bit(result[i]));
    QCOMPARE(actual, expected);
}

QTEST_APPLESS_MAIN(TestPlatformChoice)
#include "tst_platformchoice.moc"
