/*
 * Runs the search provider as a separate process on a private dbus-daemon that the test starts
 * itself. The daemon's config points its service folder at the build, so the first call activates
 * the provider. The tests call the GNOME Shell and KRunner interfaces through a private
 * connection, then check effects off the bus: the clipboard through xclip, started programs
 * through /proc, and windows through xdotool. initTestCase must run first: it makes this test a
 * child subreaper and records the children it already has in known. Later slots depend on the
 * declared order, from the first call activating the provider to the idle test ending it.
 */
#include "clipboardmanager.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

#include <csignal>
#include <sys/prctl.h>
#include <sys/wait.h>

// The provider as the shells meet it: started by D-Bus activation on a
// private session bus whose service folder holds the build's service file,
// and called as GNOME Shell and KRunner call it. What it copies is read from
// the X server with xclip; the windows it opens, with xdotool.

namespace {
// The service name and object paths come from build-time macros, so they match the service file
// the bus activates from.
const QString service = QStringLiteral(KOLIKKOMAT_SEARCH_SERVICE);
const QString gnomePath = QStringLiteral(KOLIKKOMAT_GNOME_SEARCH_PATH);
const QString gnomeInterface = QStringLiteral("org.gnome.Shell.SearchProvider2");
const QString krunnerPath = QStringLiteral(KOLIKKOMAT_KRUNNER_PATH);
const QString krunnerInterface = QStringLiteral("org.kde.krunner1");
// Far longer than any answer takes; a hang fails rather than stalls the test.
constexpr int callTimeout = 10000;

// KRunner's match, as it reads one off the bus.
struct Match {
    QString id;
    QString text;
    QString iconName;
    int type = 0;
    double relevance = 0;
    QVariantMap properties;
};

// Walks the a(sssida{sv}) array field by field, since Match has no registered D-Bus type.
QList<Match> matchesOf(const QDBusMessage &reply)
{
    QList<Match> matches;
    const QDBusArgument argument = reply.arguments().value(0).value<QDBusArgument>();
    argument.beginArray();
    while (!argument.atEnd()) {
        Match match;
        argument.beginStructure();
        argument >> match.id >> match.text >> match.iconName >> match.type >> match.relevance >> match.properties;
        argument.endStructure();
        matches.append(match);
    }
    argument.endArray();
    return matches;
}

QList<QVariantMap> metasOf(const QDBusMessage &reply)
{
    // GNOME's GetResultMetas answers aa{sv}, which qdbus_cast turns into one map per result.
    return qdbus_cast<QList<QVariantMap>>(reply.arguments().value(0));
}

// Gets the clipboard through xclip, waiting at most 5 s; a failed or slow xclip gives whatever was
// read, possibly nothing, which is why callers retry with QTRY.
QString clipboardText()
{
    QProcess xclip;
    xclip.start(
        QStringLiteral("xclip"), {QStringLiteral("-o"), QStringLiteral("-selection"), QStringLiteral("clipboard")});
    xclip.waitForFinished(5000);
    return QString::fromUtf8(xclip.readAllStandardOutput());
}

// Reads a NUL-separated /proc file such as cmdline or environ. The trailing NUL would leave an
// empty last item, which is removed. A file that cannot be opened, for example after the process
// has gone, gives an empty list.
QStringList procList(qint64 pid, const char *file)
{
    QFile proc(QStringLiteral("/proc/%1/%2").arg(pid).arg(QLatin1String(file)));
    if (!proc.open(QIODevice::ReadOnly))
        return {};
    QStringList items = QString::fromLocal8Bit(proc.readAll()).split(QLatin1Char('\0'));
    if (!items.isEmpty() && items.constLast().isEmpty())
        items.removeLast();
    return items;
}

// Gives 0 when the stat file cannot be opened.
qint64 parentOf(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    // The parent follows the state, after the command's name in parentheses.
    const QByteArray text = stat.readAll();
    // Worked: for "123 (a b) S 1 …" the last ')' is found, so a name with spaces or parentheses
    // does not shift the fields; skipping ") " and splitting gives "S", "1", …, and item 1 is the
    // parent, 1.
    return text.mid(text.lastIndexOf(')') + 2).split(' ').value(1).toLongLong();
}

// The processes whose parent is this test: the programs the provider started
// are handed to it as their adopting ancestor.
QList<qint64> childrenOfThisTest()
{
    QList<qint64> children;
    const qint64 self = QCoreApplication::applicationPid();
    // Each numeric entry in /proc is a process; names such as "self" fail the number check.
    for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool number = false;
        const qint64 pid = entry.toLongLong(&number);
        if (number && parentOf(pid) == self)
            children.append(pid);
    }
    return children;
}

// The blocking waitpid reaps the process so it does not stay a zombie; this works only for
// children of this test.
void endProcess(qint64 pid)
{
    ::kill(pid_t(pid), SIGTERM);
    ::waitpid(pid_t(pid), nullptr, 0);
}

// The titles of the visible windows the process has on the X server.
QStringList windowTitles(qint64 pid)
{
    QProcess search;
    search.start(QStringLiteral("xdotool"),
        {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"), QString::number(pid)});
    search.waitForFinished(5000);
    QStringList titles;
    // Each output line of the search is a window id, and each id's name is fetched with a separate
    // xdotool run.
    for (const QByteArray &id : search.readAllStandardOutput().split('\n')) {
        if (id.isEmpty())
            continue;
        QProcess name;
        name.start(QStringLiteral("xdotool"), {QStringLiteral("getwindowname"), QString::fromLatin1(id)});
        name.waitForFinished(5000);
        titles.append(QString::fromUtf8(name.readAllStandardOutput()).trimmed());
    }
    return titles;
}
} // namespace

class TestSearchProvider : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void activationStartsTheProvider();
    void gnomeShellsCalls_data();
    void gnomeShellsCalls();
    void krunnersCalls_data();
    void krunnersCalls();
    void copyingLeavesTheFigureOnTheClipboard();
    void openingStartsTheProgramOnTheAnswer_data();
    void openingStartsTheProgramOnTheAnswer();
    void badInputGetsNoResult_data();
    void badInputGetsNoResult();
    void theUsersTableAnswers();
    void loadsNeitherNetworkNorDisplayLibraries();
    void endsWhenIdleAndHandsTheClipboardOver();
    void cleanupTestCase();

private:
    // Blocks for at most callTimeout and returns an error reply as a message instead of failing
    // the test.
    QDBusMessage call(
        const QString &path, const QString &interface, const QString &method, const QVariantList &arguments);
    QStringList gnomeResults(const QStringList &previous, const QStringList &terms, bool subsearch);
    qint64 providerPid();
    // The one program the provider started since the last call, once it runs.
    qint64 startedProgram(const QList<qint64> &before);

    // Holds the bus socket, the daemon's config and the data folder the provider reads the user's
    // table from.
    QTemporaryDir scratch;
    QProcess daemon;
    // Unconnected until initTestCase replaces it with the connection to the test's own bus.
    QDBusConnection bus {QStringLiteral("none")};
    // The children already accounted for, so startedProgram reports only new ones.
    QList<qint64> known;
};

void TestSearchProvider::initTestCase()
{
    QVERIFY(scratch.isValid());
    // Copying and the window checks need a real X server.
    QVERIFY2(!qEnvironmentVariableIsEmpty("DISPLAY"), "copying and the windows need an X server");
    // The programs the provider starts detached are adopted by this test, which ends them.
    QCOMPARE(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);

    // The socket lives in the scratch folder, so it is private to this run.
    const QString address = QStringLiteral("unix:path=") + scratch.filePath(QStringLiteral("bus"));
    QFile config(scratch.filePath(QStringLiteral("session.conf")));
    QVERIFY(config.open(QIODevice::WriteOnly));
    // The policy allows any name to be owned and any destination to be called, and servicedir
    // makes the bus activate the build's provider on its first call.
    config.write(QStringLiteral("<busconfig>\n"
                                "  <type>session</type>\n"
                                "  <listen>%1</listen>\n"
                                "  <servicedir>%2</servicedir>\n"
                                "  <policy context=\"default\">\n"
                                "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
                                "    <allow eavesdrop=\"true\"/>\n"
                                "    <allow own=\"*\"/>\n"
                                "  </policy>\n"
                                "</busconfig>\n")
                     .arg(address, QStringLiteral(KOLIKKOMAT_BUILD_SERVICE_DIR))
                     .toUtf8());
    config.close();

    // What the bus gives the services it starts: its own address, and a data
    // folder of the test's for the user's table.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The provider gets this environment through activation, so it connects to this bus and looks
    // for the user's table under the scratch folder, where theUsersTableAnswers writes it.
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), address);
    environment.insert(QStringLiteral("XDG_DATA_HOME"), scratch.filePath(QStringLiteral("data")));
    daemon.setProcessEnvironment(environment);
    daemon.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // With --print-address=1 the daemon writes its address on stdout once it listens, so waiting
    // for a line waits for the bus to be ready.
    daemon.start(QStringLiteral("dbus-daemon"),
        {QStringLiteral("--config-file=") + config.fileName(), QStringLiteral("--nofork"),
            QStringLiteral("--print-address=1")});
    QVERIFY(daemon.waitForStarted());
    QTRY_VERIFY(daemon.canReadLine());
    // Named "private" so cleanupTestCase can drop it by that name.
    bus = QDBusConnection::connectToBus(QString::fromUtf8(daemon.readLine().trimmed()), QStringLiteral("private"));
    QVERIFY2(bus.isConnected(), qPrintable(bus.lastError().message()));
    // The daemon and any other children present now are recorded, so they are never taken for
    // programs the provider started.
    known = childrenOfThisTest();
}

QDBusMessage TestSearchProvider::call(
    const QString &path, const QString &interface, const QString &method, const QVariantList &arguments)
{
    QDBusMessage message = QDBusMessage::createMethodCall(service, path, interface, method);
    message.setArguments(arguments);
    return bus.call(message, QDBus::Block, callTimeout);
}

QStringList TestSearchProvider::gnomeResults(const QStringList &previous, const QStringList &terms, bool subsearch)
{
    // GNOME asks in two ways: afresh with the terms alone, or as a subsearch given the previous
    // ids. An error reply becomes a one-item list "error: …", so a failed comparison shows the
    // message.
    const QDBusMessage reply = subsearch
        ? call(gnomePath, gnomeInterface, QStringLiteral("GetSubsearchResultSet"), {previous, terms})
        : call(gnomePath, gnomeInterface, QStringLiteral("GetInitialResultSet"), {terms});
    if (reply.type() != QDBusMessage::ReplyMessage)
        return {QStringLiteral("error: ") + reply.errorMessage()};
    return reply.arguments().value(0).toStringList();
}

qint64 TestSearchProvider::providerPid()
{
    // Asks the bus daemon for the owner's process id; 0 stands for no owner.
    const QDBusReply<uint> pid = bus.interface()->servicePid(service);
    return pid.isValid() ? qint64(pid.value()) : 0;
}

qint64 TestSearchProvider::startedProgram(const QList<qint64> &before)
{
    qint64 started = 0;
    // Polls for up to 10 s. If several new processes appear, the last one seen wins, and it is
    // added to known so later calls skip it.
    const auto found = [&] {
        for (qint64 pid : childrenOfThisTest()) {
            if (!before.contains(pid) && !known.contains(pid))
                started = pid;
        }
        return started != 0;
    };
    if (!QTest::qWaitFor(found, 10000))
        return 0;
    known.append(started);
    return started;
}

void TestSearchProvider::activationStartsTheProvider()
{
    // Must run first: no provider is running yet, and this call activates it and answers in the
    // same step.
    QVERIFY(!bus.interface()->isServiceRegistered(service));
    QCOMPARE(gnomeResults({}, {"100", "mk"}, false), QStringList({"open:100 mk", "copy:100 mk"}));
    QVERIFY(bus.interface()->isServiceRegistered(service));
    // Started by the bus itself, which tells a service it starts so.
    QVERIFY(procList(providerPid(), "environ").contains(QStringLiteral("DBUS_STARTER_BUS_TYPE=session")));
}

void TestSearchProvider::gnomeShellsCalls_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("ids");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("descriptions");

    // Each answer gives an open: id and a copy: id. The copy result's name offers the figure, and
    // its description repeats the answer's title.
    QTest::newRow("marks") << "100 mk" << QStringList {"open:100 mk", "copy:100 mk"}
                           << QStringList {"100 mk = 16,82 €", "Kopioi 16,82 leikepöydälle"}
                           << QStringList {"16,8187926461511 €", "100 mk = 16,82 €"};
    QTest::newRow("euros") << "16,82 €" << QStringList {"open:16,82 €", "copy:16,82 €"}
                           << QStringList {"16,82 € = 100,01 mk", "Kopioi 100,01 leikepöydälle"}
                           << QStringList {"100,0071786 mk", "16,82 € = 100,01 mk"};
    QTest::newRow("money value") << "100 mk 1970" << QStringList {"open:100 mk 1970", "copy:100 mk 1970"}
                                 << QStringList {"100 mk (1970) = 176,78 € (2025)", "Kopioi 176,78 leikepöydälle"}
                                 << QStringList {"Hinnat muuttuivat 10,51-kertaisiksi (+951,1 %).",
                                        "100 mk (1970) = 176,78 € (2025)"};
    // With nothing to copy there is only the open: result, and its description is empty.
    QTest::newRow("year out of the table")
        << "100 mk 1850" << QStringList {"open:100 mk 1850"}
        << QStringList {"Vuotta 1850 ei ole taulukossa. Taulukon vuodet ovat 1860–2025 (paitsi 1914)."}
        << QStringList {""};
    // A bare number gives no results at all.
    QTest::newRow("bare number") << "1970" << QStringList() << QStringList() << QStringList();
}

void TestSearchProvider::gnomeShellsCalls()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, ids);
    QFETCH(QStringList, names);
    QFETCH(QStringList, descriptions);

    // As the overview asks while the user types: the first key's terms
    // afresh, then each longer query as a subsearch of the results before.
    QStringList results;
    // Worked: typing "100 mk" gives the terms ["1"], ["10"], ["100"], ["100"], ["100","m"],
    // ["100","mk"]; only the first is asked afresh.
    for (qsizetype length = 1; length <= typed.size(); ++length) {
        const QStringList terms = typed.left(length).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        results = gnomeResults(results, terms, length > 1);
        // No prefix that is a bare number or an amount without its unit answers.
        if (length < typed.size() && !typed.left(length).contains(QLatin1String("mk")))
            QCOMPARE(results, QStringList());
    }
    QCOMPARE(results, ids);

    const QDBusMessage reply = call(gnomePath, gnomeInterface, QStringLiteral("GetResultMetas"), {results});
    QCOMPARE(reply.type(), QDBusMessage::ReplyMessage);
    const QList<QVariantMap> metas = metasOf(reply);
    QCOMPARE(metas.size(), ids.size());
    for (qsizetype i = 0; i < metas.size(); ++i) {
        QCOMPARE(metas[i].value(QStringLiteral("id")).toString(), ids[i]);
        QCOMPARE(metas[i].value(QStringLiteral("name")).toString(), names[i]);
        QCOMPARE(metas[i].value(QStringLiteral("description")).toString(), descriptions[i]);
        QVERIFY(!metas[i].value(QStringLiteral("gicon")).toString().isEmpty());
        // What the shell itself copies as the copying result is chosen, and only then.
        const bool copying = ids[i].startsWith(QLatin1String("copy:"));
        // Only copy: results carry clipboardText.
        QCOMPARE(metas[i].contains(QStringLiteral("clipboardText")), copying);
        if (copying)
            QCOMPARE(
                metas[i].value(QStringLiteral("clipboardText")).toString(), names[i].section(QLatin1Char(' '), 1, 1));
    }
}

void TestSearchProvider::krunnersCalls_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("subtext");
    QTest::addColumn<QStringList>("actions");

    QTest::newRow("marks") << "100 mk"
                           << "100 mk = 16,82 €"
                           << "16,8187926461511 €" << QStringList {"copy"};
    // KRunner gets the line as typed, so the unit may come first here too.
    QTest::newRow("euros, unit first") << "€ 16,82"
                                       << "16,82 € = 100,01 mk"
                                       << "100,0071786 mk" << QStringList {"copy"};
    QTest::newRow("money value") << "100 mk 1970"
                                 << "100 mk (1970) = 176,78 € (2025)"
                                 << "Hinnat muuttuivat 10,51-kertaisiksi (+951,1 %)." << QStringList {"copy"};
    // A match with nothing to copy offers no actions.
    QTest::newRow("1914, nothing to copy")
        << "5 mk 1914"
        << "Vuotta 1914 ei ole taulukossa: sen tiedot ovat puutteelliset, eikä Tilastokeskuksen rahanarvonmuunnin "
           "käytä sitä. Taulukon vuodet ovat 1860–2025 (paitsi 1914)."
        << "" << QStringList();
}

void TestSearchProvider::krunnersCalls()
{
    QFETCH(QString, query);
    QFETCH(QString, text);
    QFETCH(QString, subtext);
    QFETCH(QStringList, actions);

    // KRunner asks for the runner's actions once, then matches the whole line.
    const QDBusMessage offered = call(krunnerPath, krunnerInterface, QStringLiteral("Actions"), {});
    QCOMPARE(offered.type(), QDBusMessage::ReplyMessage);
    // Checks the wire types KRunner expects, not only the values.
    QCOMPARE(offered.signature(), QStringLiteral("a(sss)"));
    const QDBusMessage reply = call(krunnerPath, krunnerInterface, QStringLiteral("Match"), {query});
    QCOMPARE(reply.signature(), QStringLiteral("a(sssida{sv})"));
    const QList<Match> matches = matchesOf(reply);
    QCOMPARE(matches.size(), 1);
    QCOMPARE(matches[0].text, text);
    QCOMPARE(matches[0].properties.value(QStringLiteral("subtext")).toString(), subtext);
    QCOMPARE(matches[0].properties.value(QStringLiteral("actions")).toStringList(), actions);
    // Each answer is a single match at full relevance, 1.0.
    QCOMPARE(matches[0].relevance, 1.0);
    QVERIFY(!matches[0].id.isEmpty());

    // A bare number gives no match, as in GNOME's search.
    const QDBusMessage bare = call(krunnerPath, krunnerInterface, QStringLiteral("Match"), {QStringLiteral("100")});
    QCOMPARE(matchesOf(bare).size(), 0);
}

void TestSearchProvider::copyingLeavesTheFigureOnTheClipboard()
{
    // GNOME Shell's second result.
    QCOMPARE(gnomeResults({}, {"100", "mk"}, false).value(1), QStringLiteral("copy:100 mk"));
    // The timestamp is sent as an unsigned value so the call carries D-Bus type u, as
    // ActivateResult takes.
    call(gnomePath, gnomeInterface, QStringLiteral("ActivateResult"),
        {QStringLiteral("copy:100 mk"), QStringList {"100", "mk"}, 0u});
    // Copying finishes after the call returns, so the clipboard is polled for up to 10 s.
    QTRY_COMPARE_WITH_TIMEOUT(clipboardText(), QStringLiteral("16,82"), 10000);
    // KRunner's action on its match.
    const QList<Match> matches
        = matchesOf(call(krunnerPath, krunnerInterface, QStringLiteral("Match"), {QStringLiteral("100 mk 1970")}));
    QCOMPARE(matches.size(), 1);
    // Runs the match with the action id "copy" that Match offered.
    call(krunnerPath, krunnerInterface, QStringLiteral("Run"), {matches[0].id, QStringLiteral("copy")});
    QTRY_COMPARE_WITH_TIMEOUT(clipboardText(), QStringLiteral("176,78"), 10000);
}

void TestSearchProvider::openingStartsTheProgramOnTheAnswer_data()
{
    QTest::addColumn<QString>("shell");
    QTest::addColumn<QString>("query");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("title");

    const QString mainTitle = QStringLiteral(KOLIKKOMAT_MAIN_TITLE);
    QTest::newRow("GNOME, conversion") << "gnome"
                                       << "100 mk" << QStringList {"--ikkunassa", "--euroiksi", "--", "100"}
                                       << mainTitle;
    // The query is written with a decimal point and "eur", and the arguments give the amount in
    // comma form.
    QTest::newRow("GNOME, money value") << "gnome"
                                        << "16.82 eur 2002 2010"
                                        << QStringList {"--ikkunassa", "--vuodesta", "2002", "--vuoteen", "2010", "--",
                                               "16,82"}
                                        << "Rahanarvo";
    QTest::newRow("KRunner, money value")
        << "krunner"
        << "100 mk 1970" << QStringList {"--ikkunassa", "--vuodesta", "1970", "--", "100"} << "Rahanarvo";
    // LaunchSearch opens the program on the first answer to the terms; "kolikko" has none, so the
    // program starts without arguments.
    QTest::newRow("GNOME's search in the program")
        << "launch"
        << "16,82 €" << QStringList {"--ikkunassa", "--markoiksi", "--", "16,82"} << mainTitle;
    QTest::newRow("no answer: the program alone") << "launch"
                                                  << "kolikko" << QStringList() << mainTitle;
}

void TestSearchProvider::openingStartsTheProgramOnTheAnswer()
{
    QFETCH(QString, shell);
    QFETCH(QString, query);
    QFETCH(QStringList, arguments);
    QFETCH(QString, title);

    // Taken before the call, so startedProgram can tell which process is new.
    const QList<qint64> before = childrenOfThisTest();
    const QStringList terms = query.split(QLatin1Char(' '));
    // Passed as the user's click time; the started program must show it in DESKTOP_STARTUP_ID.
    constexpr uint timestamp = 4242;
    if (shell == QLatin1String("gnome")) {
        const QStringList ids = gnomeResults({}, terms, false);
        QVERIFY(!ids.isEmpty());
        call(gnomePath, gnomeInterface, QStringLiteral("ActivateResult"), {ids[0], terms, timestamp});
    } else if (shell == QLatin1String("launch")) {
        call(gnomePath, gnomeInterface, QStringLiteral("LaunchSearch"), {terms, timestamp});
    } else {
        const QList<Match> matches = matchesOf(call(krunnerPath, krunnerInterface, QStringLiteral("Match"), {query}));
        QCOMPARE(matches.size(), 1);
        // An empty action id runs the match's default action, which opens the window.
        call(krunnerPath, krunnerInterface, QStringLiteral("Run"), {matches[0].id, QString()});
    }
    const qint64 program = startedProgram(before);
    QVERIFY(program != 0);
    const QStringList commandLine = procList(program, "cmdline");
    // Comparing canonical paths resolves symbolic links on either side.
    QCOMPARE(QFileInfo(commandLine.value(0)).canonicalFilePath(), QFileInfo(KOLIKKOMAT_EXECUTABLE).canonicalFilePath());
    QCOMPARE(commandLine.mid(1), arguments);
    // GNOME's time of the user's click reaches the window manager with the
    // startup notification's id; KRunner gives none.
    const QStringList environment = procList(program, "environ");
    const bool stamped = std::any_of(environment.begin(), environment.end(),
        [](const QString &entry) { return entry.startsWith("DESKTOP_STARTUP_ID=") && entry.endsWith("_TIME4242"); });
    QCOMPARE(stamped, shell != QLatin1String("krunner"));
    // The window may take long to map; up to 20 s is allowed.
    QTRY_VERIFY_WITH_TIMEOUT(windowTitles(program).contains(title), 20000);
    // Ends and reaps the program so later tests and cleanup do not see it.
    endProcess(program);
}

void TestSearchProvider::badInputGetsNoResult_data()
{
    QTest::addColumn<QStringList>("terms");
    QTest::newRow("term of 1 MB") << QStringList {QString(1 << 20, QLatin1Char('9')) + "mk"};
    QTest::newRow("10,000 terms") << QStringList(10000, QStringLiteral("100"));
    QTest::newRow("control characters") << QStringList {"100\u0007", "\u001b[2Jmk"};
    QTest::newRow("right-to-left text") << QStringList {QString::fromUtf8("\u202e100"), QString::fromUtf8("مارك")};
    QTest::newRow("emoji") << QStringList {QString::fromUtf8("💯"), QString::fromUtf8("💶")};
    // A 41-digit amount is read but its result is past the limits, so no answer and no result.
    QTest::newRow("amount past the limits") << QStringList {"1" + QString(40, QLatin1Char('0')), "mk"};
    QTest::newRow("money value past the limits") << QStringList {"1" + QString(40, QLatin1Char('0')), "mk", "1970"};
    QTest::newRow("year 0") << QStringList {"100", "mk", "0"};
    QTest::newRow("year 99999") << QStringList {"100", "mk", "99999"};
}

void TestSearchProvider::badInputGetsNoResult()
{
    QFETCH(QStringList, terms);
    // Taken first, so the end of the test can show that the same process answered every call.
    const qint64 pid = providerPid();
    QVERIFY(pid != 0);
    QCOMPARE(gnomeResults({}, terms, false), QStringList());
    // The subsearch gets a previous result list so that path is tried with the bad terms as well.
    QCOMPARE(gnomeResults({QStringLiteral("open:100 mk")}, terms, true), QStringList());
    // An open: id built from the bad terms must give no meta either.
    const QDBusMessage metas = call(gnomePath, gnomeInterface, QStringLiteral("GetResultMetas"),
        {QStringList {QStringLiteral("open:") + terms.join(QLatin1Char(' '))}});
    QCOMPARE(metas.type(), QDBusMessage::ReplyMessage);
    QCOMPARE(metasOf(metas).size(), 0);
    const QDBusMessage reply
        = call(krunnerPath, krunnerInterface, QStringLiteral("Match"), {terms.join(QLatin1Char(' '))});
    QCOMPARE(reply.type(), QDBusMessage::ReplyMessage);
    QCOMPARE(matchesOf(reply).size(), 0);
    // The same provider answered throughout: none crashed and was restarted.
    QCOMPARE(providerPid(), pid);
}

void TestSearchProvider::theUsersTableAnswers()
{
    // A newer year in the user's table, as the index update keeps it.
    const QString folder = scratch.filePath(QStringLiteral("data/kolikkomat"));
    // The folder sits under the XDG_DATA_HOME that initTestCase gave the bus.
    QVERIFY(QDir().mkpath(folder));
    QFile table(folder + QStringLiteral("/elinkustannusindeksi.csv"));
    QVERIFY(table.open(QIODevice::WriteOnly));
    // A header line and one row; the year 2026 with 290000 points extends the built-in table.
    table.write("vuosi;pisteluku\n2026;290000\n");
    table.close();
    const QStringList ids = gnomeResults({}, {"100", "mk", "1970"}, false);
    // Worked: 180,83 € (2026) instead of 176,78 € (2025) shows the user's table was used.
    QCOMPARE(ids.value(0), QStringLiteral("open:100 mk 1970"));
    QList<QVariantMap> metas = metasOf(call(gnomePath, gnomeInterface, QStringLiteral("GetResultMetas"), {ids}));
    QCOMPARE(
        metas.value(0).value(QStringLiteral("name")).toString(), QStringLiteral("100 mk (1970) = 180,83 € (2026)"));
    // Without it, the built-in table again, with no new start.
    QVERIFY(table.remove());
    // The same ids, asked for again after the file is gone, answer from the built-in table without
    // the provider being restarted.
    metas = metasOf(call(gnomePath, gnomeInterface, QStringLiteral("GetResultMetas"), {ids}));
    QCOMPARE(
        metas.value(0).value(QStringLiteral("name")).toString(), QStringLiteral("100 mk (1970) = 176,78 € (2025)"));
}

void TestSearchProvider::loadsNeitherNetworkNorDisplayLibraries()
{
    const qint64 pid = providerPid();
    QVERIFY(pid != 0);
    QFile maps(QStringLiteral("/proc/%1/maps").arg(pid));
    QVERIFY(maps.open(QIODevice::ReadOnly));
    const QByteArray mapped = maps.readAll();
    // The provider must have the D-Bus library mapped, which also shows the maps file was read.
    QVERIFY(mapped.contains("libQt6DBus"));
    // Matching "libxcb.so" rather than "libxcb" keeps other xcb libraries from counting.
    for (const char *library : {"libQt6Network", "libQt6Gui", "libQt6Widgets", "libxcb.so", "libwayland-client"})
        QVERIFY2(!mapped.contains(library), library);
}

void TestSearchProvider::endsWhenIdleAndHandsTheClipboardOver()
{
    // The desktop's clipboard manager, which the copy hands its text to as it ends.
    ClipboardManager manager;
    // The manager must be running before the copy, so the provider has something to hand the
    // clipboard to.
    QVERIFY(manager.isRunning());
    call(gnomePath, gnomeInterface, QStringLiteral("ActivateResult"),
        {QStringLiteral("copy:5 € 2002"), QStringList {"5", "€", "2002"}, 0u});
    QTRY_COMPARE_WITH_TIMEOUT(clipboardText(), QStringLiteral("7,48"), 10000);
    // Idle time counts from the moment the copy appears on the clipboard.
    QElapsedTimer idle;
    idle.start();

    const qint64 pid = providerPid();
    QVERIFY(pid != 0);
    // The manager answers throughout, as the copy may end at any time now.
    const auto waitFor = [&manager](const std::function<bool()> &condition, int timeout) {
        return QTest::qWaitFor(
            [&] {
                manager.poll();
                return condition();
            },
            timeout);
    };
    // Waits up to 45 s for the provider to leave the bus; the next check fails it if that happens
    // in under 29 s.
    QVERIFY(waitFor([this] { return !bus.interface()->isServiceRegistered(service); }, 45000));
    QVERIFY2(idle.elapsed() >= 29000, qPrintable(QStringLiteral("ended after %1 ms").arg(idle.elapsed())));
    // Ended, not only gone from the bus, and cleanly (a sanitizer's report
    // would fail it); adopted by this test, which reaps it.
    int status = -1;
    // The provider was adopted through the subreaper, so this test can reap it; WNOHANG keeps the
    // manager polling in between.
    QVERIFY(waitFor([pid, &status] { return ::waitpid(pid_t(pid), &status, WNOHANG) == pid; }, 5000));
    QVERIFY(WIFEXITED(status));
    QCOMPARE(WEXITSTATUS(status), 0);

    // The text the manager saved must be the copied figure, although the provider has ended.
    QVERIFY(waitFor([&manager] { return manager.hasSaved(); }, 15000));
    QCOMPARE(manager.text(), QByteArray("7,48"));
    // A new call starts a new provider.
    QCOMPARE(gnomeResults({}, {"100", "mk"}, false).size(), 2);
    QVERIFY(providerPid() != pid);
}

void TestSearchProvider::cleanupTestCase()
{
    // The provider would wait out its idle time without a bus; it ends now.
    if (const qint64 provider = providerPid())
        ::kill(pid_t(provider), SIGTERM);
    // Ends every remaining child except the daemon, which is stopped only after the connection is
    // dropped.
    for (qint64 pid : childrenOfThisTest()) {
        if (pid != daemon.processId())
            endProcess(pid);
    }
    // The member is reset to an unconnected connection before disconnecting by name, so it holds
    // no copy of the "private" connection.
    bus = QDBusConnection(QStringLiteral("none"));
    QDBusConnection::disconnectFromBus(QStringLiteral("private"));
    daemon.terminate();
    daemon.waitForFinished();
}

QTEST_GUILESS_MAIN(TestSearchProvider)
#include "tst_searchprovider.moc"
