// Times the desktop search providers as GNOME Shell meets them: Kolikkomat's,
// Qalculate's and GNOME Calculator's, each started by activation on a private
// session bus. Cold: from the first GetInitialResultSet, with the service not
// running, to its reply. Warm: further calls to the running service; a Peer
// Ping to the same service is the bus's own round trip, which the warm figure
// less the ping leaves as the provider's own time.
// Usage: bench_searchprovider [ROUNDS] [WARM_CALLS]

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <sys/prctl.h>
#include <sys/wait.h>

namespace {
// One query to time: the bus name that the daemon activates, the object path and the terms for
// GetInitialResultSet, and the .service file that makes that activation possible. The two
// Kolikkomat entries differ only in their terms, so each gets its own cold starts.
struct Provider {
    const char *name;
    QString service;
    QString path;
    QStringList terms;
    QString serviceFile;
};

// Milliseconds for the cold starts, microseconds for the warm calls.
struct Figures {
    QList<double> cold;
    QList<double> warm;
    QList<double> ping;
    // Counts cold calls that got an error or an empty first result list; such a call still adds to
    // cold when a reply came.
    int unanswered = 0;
};

// Takes a copy, so sorting leaves the caller's list in its order; an empty list gives 0. Example:
// {4, 1, 3, 2} sorts to {1, 2, 3, 4}, middle is 2, giving (2 + 3) / 2 = 2.5.
double median(QList<double> values)
{
    if (values.isEmpty())
        return 0;
    std::sort(values.begin(), values.end());
    const qsizetype middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// Median, then the range; with decimals 0, {2, 5, 3} gives "3 (2–5)".
QString spread(const QList<double> &values, int decimals)
{
    if (values.isEmpty())
        return QStringLiteral("n/a");
    return QStringLiteral("%1 (%2–%3)")
        .arg(median(values), 0, 'f', decimals)
        .arg(*std::min_element(values.begin(), values.end()), 0, 'f', decimals)
        .arg(*std::max_element(values.begin(), values.end()), 0, 'f', decimals);
}

// Milliseconds from sending the call to its reply; negative for an error.
double timedCall(QDBusConnection &bus, const QDBusMessage &message, bool *answered = nullptr)
{
    QElapsedTimer timer;
    timer.start();
    // Blocks for up to 60 s, so a slow activation is still timed; a timeout comes back as an error
    // and so as -1.
    const QDBusMessage reply = bus.call(message, QDBus::Block, 60000);
    const double elapsed = double(timer.nsecsElapsed()) / 1e6;
    // A reply counts as answered only when its first argument is a non-empty string list, that is,
    // when the provider found results.
    if (answered)
        *answered = reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().value(0).toStringList().isEmpty();
    return reply.type() == QDBusMessage::ReplyMessage ? elapsed : -1;
}

// Ends the provider this bus started, and waits until it is gone.
void stop(QDBusConnection &bus, const QString &service)
{
    const QDBusReply<uint> pid = bus.interface()->servicePid(service);
    // No owner means nothing runs yet, as before the first activation.
    if (!pid.isValid())
        return;
    ::kill(pid_t(pid.value()), SIGTERM);
    // Polls until the name is released, so the next call starts a new process and is truly cold.
    while (bus.interface()->isServiceRegistered(service))
        QThread::msleep(5);
    // Adopted by this program, which reaps it.
    ::waitpid(pid_t(pid.value()), nullptr, 0);
}
} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    // A non-numeric argument reads as 0: no rounds, or no warm calls and then no warm figure.
    const int rounds = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 15;
    const int warmCalls = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 200;
    ::prctl(PR_SET_CHILD_SUBREAPER, 1);

    const QString systemServices = QStringLiteral("/usr/share/dbus-1/services/");
    const QList<Provider> providers {
        {"Kolikkomat, 100 mk", QStringLiteral(KOLIKKOMAT_SEARCH_SERVICE), QStringLiteral(KOLIKKOMAT_GNOME_SEARCH_PATH),
            {"100", "mk"}, QStringLiteral(KOLIKKOMAT_BUILD_SERVICE_DIR "/" KOLIKKOMAT_SEARCH_SERVICE ".service")},
        {"Kolikkomat, 100 mk 1970", QStringLiteral(KOLIKKOMAT_SEARCH_SERVICE),
            QStringLiteral(KOLIKKOMAT_GNOME_SEARCH_PATH), {"100", "mk", "1970"},
            QStringLiteral(KOLIKKOMAT_BUILD_SERVICE_DIR "/" KOLIKKOMAT_SEARCH_SERVICE ".service")},
        {"Qalculate, 100 FIM", QStringLiteral("io.github.Qalculate.SearchProvider"),
            QStringLiteral("/io/github/Qalculate/SearchProvider"), {"100", "FIM"},
            systemServices + QStringLiteral("io.github.Qalculate.SearchProvider.service")},
        {"GNOME Calculator, 100*2", QStringLiteral("org.gnome.Calculator.SearchProvider"),
            QStringLiteral("/org/gnome/Calculator/SearchProvider"), {"100*2"},
            systemServices + QStringLiteral("org.gnome.Calculator.SearchProvider.service")},
    };

    // Holds the service files, the bus socket, the bus configuration and the data home. All of it
    // goes when main returns.
    QTemporaryDir scratch;
    const QString serviceDir = scratch.filePath(QStringLiteral("services"));
    QDir().mkpath(serviceDir);
    for (const Provider &provider : providers) {
        if (!QFile::exists(provider.serviceFile)) {
            std::fprintf(stderr, "no %s: install its package\n", qPrintable(provider.serviceFile));
            return 1;
        }
        // Only the copied files are in the private service directory, so only these providers can
        // be activated. The second Kolikkomat copy targets an existing name, and QFile::copy keeps
        // the first.
        QFile::copy(provider.serviceFile, serviceDir + QLatin1Char('/') + QFileInfo(provider.serviceFile).fileName());
    }
    const QString address = QStringLiteral("unix:path=") + scratch.filePath(QStringLiteral("bus"));
    QFile config(scratch.filePath(QStringLiteral("session.conf")));
    config.open(QIODevice::WriteOnly);
    // A session bus on the scratch socket, activating from the copied files, with a policy that
    // lets any client send, own any name and eavesdrop.
    config.write(QStringLiteral("<busconfig><type>session</type><listen>%1</listen><servicedir>%2</servicedir>"
                                "<policy context=\"default\"><allow send_destination=\"*\" eavesdrop=\"true\"/>"
                                "<allow eavesdrop=\"true\"/><allow own=\"*\"/>"
                                "</policy></busconfig>\n")
                     .arg(address, serviceDir)
                     .toUtf8());
    config.close();
    // The daemon passes this environment to what it activates, so providers reach the private bus
    // and write their data under scratch.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), address);
    environment.insert(QStringLiteral("XDG_DATA_HOME"), scratch.filePath(QStringLiteral("data")));
    // No settings service on this bus: the GLib providers keep theirs in memory.
    environment.insert(QStringLiteral("GSETTINGS_BACKEND"), QStringLiteral("memory"));
    QProcess daemon;
    daemon.setProcessEnvironment(environment);
    daemon.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // --nofork keeps the daemon a child of QProcess; --print-address=1 writes its address to
    // stdout, read once ready.
    daemon.start(QStringLiteral("dbus-daemon"),
        {QStringLiteral("--config-file=") + config.fileName(), QStringLiteral("--nofork"),
            QStringLiteral("--print-address=1")});
    // Waits 10 s for the address line.
    if (!daemon.waitForStarted() || !daemon.waitForReadyRead(10000))
        return 1;
    QDBusConnection bus
        = QDBusConnection::connectToBus(QString::fromUtf8(daemon.readLine().trimmed()), QStringLiteral("bench"));

    QList<Figures> figures(providers.size());
    for (int round = 0; round < rounds; ++round) {
        // Each round in another order, so that none is always first after another's start.
        for (qsizetype i = 0; i < providers.size(); ++i) {
            // Rotates the start: with four providers, round 1 runs 1, 2, 3, 0, and round 2 runs 2,
            // 3, 0, 1.
            const qsizetype which = (i + round) % providers.size();
            const Provider &provider = providers[which];
            Figures &measured = figures[which];
            stop(bus, provider.service);
            QDBusMessage initial = QDBusMessage::createMethodCall(provider.service, provider.path,
                QStringLiteral("org.gnome.Shell.SearchProvider2"), QStringLiteral("GetInitialResultSet"));
            initial.setArguments({provider.terms});
            bool answered = false;
            const double cold = timedCall(bus, initial, &answered);
            measured.unanswered += answered ? 0 : 1;
            if (cold >= 0)
                measured.cold.append(cold);
            // The Peer interface is answered by the service's bus library, so it times the round
            // trip without the search.
            QDBusMessage ping = QDBusMessage::createMethodCall(
                provider.service, provider.path, QStringLiteral("org.freedesktop.DBus.Peer"), QStringLiteral("Ping"));
            QList<double> warm, pings;
            // Answers and pings alternate, so both see the same load. The results are turned from
            // ms to µs.
            for (int call = 0; call < warmCalls; ++call) {
                if (const double answer = timedCall(bus, initial); answer >= 0)
                    warm.append(answer * 1000);
                if (const double pong = timedCall(bus, ping); pong >= 0)
                    pings.append(pong * 1000);
            }
            // One median of each per round, so warm and ping hold at most one entry per round.
            if (!warm.isEmpty() && !pings.isEmpty()) {
                measured.warm.append(median(warm));
                measured.ping.append(median(pings));
            }
        }
    }
    // Stops each provider before the daemon goes, so none is left running.
    for (const Provider &provider : providers)
        stop(bus, provider.service);
    daemon.terminate();
    daemon.waitForFinished();

    std::printf("Search providers on a private bus: %d cold starts each, %d warm calls a round\n\n", rounds, warmCalls);
    std::printf("| Provider, query | Cold answer, ms: median (min–max) | Warm answer, µs | Ping, µs | "
                "Provider's own time, µs |\n|---|---|---|---|---|\n");
    for (qsizetype i = 0; i < providers.size(); ++i) {
        const Figures &measured = figures[i];
        // The last column is the median of the warm round medians less that of the pings. An empty
        // list counts as 0.
        std::printf("| %s | %s | %s | %s | %.0f |%s\n", providers[i].name, qPrintable(spread(measured.cold, 1)),
            qPrintable(spread(measured.warm, 0)), qPrintable(spread(measured.ping, 0)),
            median(measured.warm) - median(measured.ping),
            measured.unanswered ? qPrintable(QStringLiteral(" no result %1 times").arg(measured.unanswered)) : "");
    }
    return 0;
}
