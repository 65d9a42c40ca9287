/*
 * Checks two start-up decisions against fixed environments and argument lists. The first is which
 * arguments the program hands on so that Qt tries X11 before Wayland. The second is whether any
 * display or platform exists for windows to open on. Each case builds a QProcessEnvironment from
 * "NAME=value" strings and an argv shaped as main() receives it, so the functions under test see
 * the same inputs they get at start-up.
 */
#include "desktop/platformchoice.h"

#include <QTest>

namespace {
// Splits each entry at its first '=': the name is the part before it and the value is everything
// after, so "QT_QPA_PLATFORM=" gives an empty value and "A=b=c" gives the value "b=c".
QProcessEnvironment environmentOf(const QStringList &variables)
{
    QProcessEnvironment environment;
    for (const QString &variable : variables)
        environment.insert(variable.section('=', 0, 0), variable.section('=', 1));
    return environment;
}

// The arguments as main() gets them.
struct Argv
{
    explicit Argv(const QStringList &given)
    {
        for (const QString &argument : given)
            storage.append(argument.toLocal8Bit());
        // Pointers are taken only after every byte array is appended, because appending to storage
        // could move earlier elements and leave their pointers dangling.
        for (QByteArray &argument : storage)
            pointers.push_back(argument.data());
    }
    int count() const { return int(pointers.size()); }
    char **values() { return pointers.data(); }

    QList<QByteArray> storage;
    std::vector<char *> pointers;
};
} // namespace

class TestPlatformChoice : public QObject
{
    Q_OBJECT

private slots:
    void arguments_data();
    void arguments();
    void somewhereToOpen_data();
    void somewhereToOpen();
};

void TestPlatformChoice::arguments_data()
{
    QTest::addColumn<QStringList>("environment");
    QTest::addColumn<QStringList>("given");
    QTest::addColumn<QStringList>("expected");

    // Expected rewrite when an X display exists and nothing chose a platform: "-platform
    // xcb;wayland" goes right after the program name, ahead of the user's own arguments.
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
    // A platform the user names on the command line passes through as given, even with an X
    // display present.
    QTest::newRow("-platform") << wayland + QStringList{"DISPLAY=:0"}
                               << QStringList{"kolikkomat", "-platform", "wayland"}
                               << QStringList{"kolikkomat", "-platform", "wayland"};
    QTest::newRow("--platform") << QStringList{"DISPLAY=:0"} << QStringList{"kolikkomat", "--platform", "offscreen"}
                                << QStringList{"kolikkomat", "--platform", "offscreen"};
    // Qt reads only "-platform NAME", so the forms with "=" are spelled that way.
    QTest::newRow("--platform=") << QStringList {"DISPLAY=:0"}
                                 << QStringList {"kolikkomat", "--platform=wayland", "-reverse"}
                                 << QStringList {"kolikkomat", "-platform", "wayland", "-reverse"};
    QTest::newRow("-platform= without a display") << QStringList {} << QStringList {"kolikkomat", "-platform=offscreen"}
                                                  << QStringList {"kolikkomat", "-platform", "offscreen"};
    // Without DISPLAY there is no X server to prefer, so nothing is added.
    QTest::newRow("Wayland alone") << wayland << QStringList{"kolikkomat"} << QStringList{"kolikkomat"};
    QTest::newRow("no display") << QStringList{} << QStringList{"kolikkomat", "--help"}
                                << QStringList{"kolikkomat", "--help"};
}

void TestPlatformChoice::arguments()
{
    QFETCH(QStringList, environment);
    QFETCH(QStringList, given);
    QFETCH(QStringList, expected);

    Argv argv(given);
    // The result is expected to end in a null pointer, as argv does; that terminator is checked
    // and left out of the comparison.
    const std::vector<char *> result = argumentsPreferringX11(argv.count(), argv.values(), environmentOf(environment));
    QVERIFY(!result.empty());
    QCOMPARE(result.back(), nullptr);
    QStringList actual;
    // Stopping at i + 1 < size skips the terminator; the emptiness check above keeps this from
    // reading past the end.
    for (size_t i = 0; i + 1 < result.size(); ++i)
        actual.append(QString::fromLocal8Bit(result[i]));
    QCOMPARE(actual, expected);
}

void TestPlatformChoice::somewhereToOpen_data()
{
    QTest::addColumn<QStringList>("environment");
    QTest::addColumn<QStringList>("given");
    QTest::addColumn<bool>("expected");

    QTest::newRow("X display") << QStringList {"DISPLAY=:0"} << QStringList {"kolikkomat"} << true;
    QTest::newRow("Wayland display") << QStringList {"WAYLAND_DISPLAY=wayland-0"} << QStringList {"kolikkomat"} << true;
    // An empty DISPLAY counts as no display.
    QTest::newRow("nothing") << QStringList {"DISPLAY="} << QStringList {"kolikkomat"} << false;
    QTest::newRow("QT_QPA_PLATFORM") << QStringList {"QT_QPA_PLATFORM=offscreen"} << QStringList {"kolikkomat"} << true;
    QTest::newRow("-platform") << QStringList {} << QStringList {"kolikkomat", "-platform", "offscreen"} << true;
    QTest::newRow("--platform=") << QStringList {} << QStringList {"kolikkomat", "--platform=vnc"} << true;
    // A bare "-platform" with no following name opens nothing, and "-platformtheme" is not taken
    // for the platform option although it shares the prefix.
    QTest::newRow("-platform without its value") << QStringList {} << QStringList {"kolikkomat", "-platform"} << false;
    QTest::newRow("-platformtheme is no platform")
        << QStringList {} << QStringList {"kolikkomat", "-platformtheme", "gtk3"} << false;
}

void TestPlatformChoice::somewhereToOpen()
{
    QFETCH(QStringList, environment);
    QFETCH(QStringList, given);
    QFETCH(bool, expected);

    Argv argv(given);
    // Uses the same environment and argv shapes as arguments(), but only asks for a yes or no.
    QCOMPARE(windowsCanOpen(argv.count(), argv.values(), environmentOf(environment)), expected);
}

QTEST_APPLESS_MAIN(TestPlatformChoice)
#include "tst_platformchoice.moc"
