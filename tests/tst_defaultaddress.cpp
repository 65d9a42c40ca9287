// The update at the program's own default address, offline: run by
// default_address_test.sh in namespaces of their own, where pxdata.stat.fi is
// 127.0.0.1 and a certificate authority made for the run is trusted. The
// server here answers there as Statistics Finland's does today;
// `kolikkomat --päivitä-indeksi` and the window's button, given no address,
// must bring 2026 in.

#include "programtest.h"
#include "recordedstatfin.h"

#include "moneyvalue/priceindex.h"
#include "moneyvaluewindow/moneyvaluewindow.h"
#include "moneyvaluewindow/tableupdate.h"

#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>

namespace {

// Today's service: the description, then the data, both at the bare id,
// with the run's certificate for pxdata.stat.fi.
std::unique_ptr<RecordedServer> statisticsFinland()
{
    const Rows rows = publishedRows();
    return std::make_unique<RecordedServer>(QList<QByteArray> {ok(description(rows)), ok(dataset(rows))},
        serverTls(qEnvironmentVariable("KOLIKKOMAT_TEST_CERTIFICATE"), qEnvironmentVariable("KOLIKKOMAT_TEST_KEY")),
        443);
}

const QStringList tableRequests {QStringLiteral("GET /PxWeb/api/v1/fi/StatFin/khi/11xy.px HTTP/1.1"),
    QStringLiteral("POST /PxWeb/api/v1/fi/StatFin/khi/11xy.px HTTP/1.1")};

QStringList requestLines(const RecordedServer &server)
{
    QStringList lines;
    for (const QByteArray &request : server.requests) {
        lines.append(QString::fromLatin1(request.left(request.indexOf("\r\n"))));
        if (!request.contains("\r\nHost: pxdata.stat.fi\r\n"))
            lines.append(QStringLiteral("(not for pxdata.stat.fi)"));
    }
    return lines;
}

} // namespace

class TestDefaultAddress : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void commandLineUpdates();
    void buttonUpdates();

private:
    QTemporaryDir dataHome;
};

void TestDefaultAddress::initTestCase()
{
    // Never against the real service: only where the run's hosts file holds.
    QFile hosts(QStringLiteral("/etc/hosts"));
    QVERIFY(hosts.open(QIODevice::ReadOnly));
    QVERIFY2(
        QString::fromLatin1(hosts.readAll())
            .contains(QRegularExpression(QStringLiteral("(^|\n)127\\.0\\.0\\.1\\s[^\n]*\\bpxdata\\.stat\\.fi\\b"))),
        "pxdata.stat.fi is not 127.0.0.1 here: run this test through default_address_test.sh");
    qputenv("XDG_DATA_HOME", QFile::encodeName(dataHome.path()));
}

void TestDefaultAddress::cleanup()
{
    QFile::remove(userIndexPath());
}

void TestDefaultAddress::commandLineUpdates()
{
    const std::unique_ptr<RecordedServer> server = statisticsFinland();
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DISPLAY"));
    environment.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
    process.setProcessEnvironment(environment);
    process.start(qEnvironmentVariable("KOLIKKOMAT_EXECUTABLE"), {QStringLiteral("--päivitä-indeksi")});
    // Waited for in the event loop, so that the server answers meanwhile.
    QSignalSpy finished(&process, &QProcess::finished);
    QVERIFY(finished.wait(60000));

    QCOMPARE(QString::fromUtf8(process.readAllStandardError()), QString());
    QCOMPARE(QString::fromUtf8(process.readAllStandardOutput()),
        "Table updated: years 1860–2026. New year 2026, value 289,765.4. Saved to " + userIndexPath()
            + ". Fetched from https://pxdata.stat.fi/PxWeb/api/v1/fi/StatFin/khi/11xy.px.\n");
    QCOMPARE(process.exitCode(), 0);
    QCOMPARE(requestLines(*server), tableRequests);
    QCOMPARE(chooseIndex().index.lastYear(), 2026);
}

void TestDefaultAddress::buttonUpdates()
{
    const std::unique_ptr<RecordedServer> server = statisticsFinland();
    Program program(finnishLocale());
    program.startMoneyValue();
    MoneyValueWindow *window = program.loadedMoneyValue();
    QVERIFY(window && QTest::qWaitForWindowActive(window));
    QCOMPARE(window->index().lastYear(), 2025);

    click(window->tableUpdate->button);
    QTRY_COMPARE_WITH_TIMEOUT(window->tableUpdate->button->text(), QStringLiteral("Päivitä taulukko"), 20000);
    QVERIFY2(window->tableUpdate->status->text().startsWith(
                 QStringLiteral("Taulukko päivitetty: vuodet 1860–2026. Uusi vuosi 2026, pisteluku 289\u00A0765,4.")),
        qPrintable(window->tableUpdate->status->text()));
    QCOMPARE(requestLines(*server), tableRequests);
    QCOMPARE(window->index().lastYear(), 2026);
}

PROGRAM_TEST_MAIN(TestDefaultAddress)
#include "tst_defaultaddress.moc"
