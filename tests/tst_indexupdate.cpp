#include "indexupdate/fetchedtable.h"
#include "indexupdate/indexupdate.h"
#include "moneyvalue/indexmessages.h"
#include "moneyvalue/priceindex.h"
#include "recordedstatfin.h"

#include <QDir>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

namespace {

using namespace std::chrono_literals;

// A self-signed certificate for 127.0.0.1, which nothing trusts unless told.
QSslConfiguration serverTls()
{
    return serverTls(QStringLiteral(KOLIKKOMAT_TEST_DATA "/selfsigned-cert.pem"),
        QStringLiteral(KOLIKKOMAT_TEST_DATA "/selfsigned-key.pem"));
}

const QByteArray oldTable = "# Edellinen taulukko\nvuosi;pisteluku\n1860;78\n1861;86\n";

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(none)");
}

bool writeFile(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

IndexUpdateOptions optionsFor(const QUrl &url, const QString &path, std::chrono::milliseconds stall = 10s)
{
    IndexUpdateOptions options;
    options.tableUrl = url;
    options.targetPath = path;
    options.stallTimeout = stall;
    // Whatever proxy the machine names, the test's own server is reached
    // directly.
    options.proxy = ProxySettings {{}, {}, QStringLiteral("127.0.0.1")};
    return options;
}

IndexUpdateOutcome runToEnd(IndexUpdate &update)
{
    QList<IndexUpdateOutcome> outcomes;
    update.start([&outcomes](const IndexUpdateOutcome &outcome) { outcomes.append(outcome); });
    if (!QTest::qWaitFor([&outcomes] { return !outcomes.isEmpty(); }, 20000))
        return {IndexUpdateOutcome::Refused, UpdateMessage(Bilingual {"(ei loppunut)", "(did not finish)"})};
    return outcomes.first();
}

// The request's first line: "GET /PxWeb/api/v1/fi/StatFin/khi/11xy.px".
QStringList requestLines(const RecordedServer &server)
{
    QStringList lines;
    for (const QByteArray &request : server.requests)
        lines.append(QString::fromLatin1(request.left(request.indexOf(" HTTP/1.1\r\n"))));
    return lines;
}

} // namespace

class TestIndexUpdate : public QObject {
    Q_OBJECT

private slots:
    void goodAnswer_data();
    void goodAnswer();
    void alreadyCurrent();
    void countsWhatChanged_data();
    void countsWhatChanged();
    void findsMovedTable_data();
    void findsMovedTable();
    void refusals_data();
    void refusals();
    void slowButSteady();
    void cancel_data();
    void cancel();
    void untrustedCertificate();
    void trustedCertificate_data();
    void trustedCertificate();
    void throughProxy();
    void environmentProxy_data();
    void environmentProxy();
    void userIndexPath_data();
    void userIndexPath();
};

void TestIndexUpdate::goodAnswer_data()
{
    QTest::addColumn<QByteArray>("description");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QByteArray>("askedFor");
    QTest::addColumn<bool>("oldFileThere");
    // Said of a year besides the new one.
    QTest::addColumn<QString>("alsoEnglish");

    const Rows rows = publishedRows();
    QTest::newRow("today's service, no folder yet")
        << description(rows) << dataset(rows)
        << QByteArray(R"({"code":"contentscode","selection":{"filter":"item","values":["khi-pisteluku"]}})") << false
        << QString();
    QTest::newRow("a mirror as the service was before 8 June 2026")
        << description(rows, oldFormat) << dataset(rows, oldFormat)
        << QByteArray(R"({"code":"Vuosi","selection":{"filter":"item","values":["1860",)") << true << QString();
    const Content two {{QStringLiteral("khi-vuosimuutos"), QStringLiteral("khi-pisteluku")},
        {QStringLiteral("Vuosimuutos, %"), pointLabel}};
    QTest::newRow("point figure among two")
        << description(rows, {}, two) << dataset(rows, {}, {QStringLiteral("Vuosimuutos, %"), pointLabel})
        << QByteArray(R"({"code":"contentscode","selection":{"filter":"item","values":["khi-pisteluku"]}})") << true
        << QString();
    QTest::newRow("time dimension last") << description(
        rows, {}, two) << dataset(rows, {}, {QStringLiteral("Vuosimuutos, %"), pointLabel}, true, false)
                                         << QByteArray(R"("values":["khi-pisteluku"])") << true << QString();
    // 283503.5 rounds up to the built-in 283504, and is kept; the exponent is
    // read exactly.
    Rows decimals = changed(QStringLiteral("2025"), "283503.5");
    for (auto &row : decimals)
        if (row.first == QLatin1String("2026"))
            row.second = "2.897654E5";
    QTest::newRow("half up and an exponent")
        << description(decimals) << dataset(decimals) << QByteArray(R"("format":"json-stat2")") << true
        << " The value for 2025 changed.";
}

void TestIndexUpdate::goodAnswer()
{
    QFETCH(QByteArray, description);
    QFETCH(QByteArray, data);
    QFETCH(QByteArray, askedFor);
    QFETCH(bool, oldFileThere);
    QFETCH(QString, alsoEnglish);

    QTemporaryDir home;
    const QString path = home.filePath(QStringLiteral("share/kolikkomat/elinkustannusindeksi.csv"));
    // Last year's table, as the user would have kept it.
    if (oldFileThere)
        QVERIFY(writeFile(path, readAll(QStringLiteral(KOLIKKOMAT_INDEX_FILE))));
    RecordedServer server({ok(description), ok(data)});
    IndexUpdate update(optionsFor(server.url(), path));
    const IndexUpdateOutcome outcome = runToEnd(update);

    QCOMPARE(outcome.kind, IndexUpdateOutcome::Updated);
    QCOMPARE(outcome.message.in(false),
        "Table updated: years 1860–2026. New year 2026, value 289,765.4." + alsoEnglish + " Saved to " + path
            + ". Fetched from " + server.url().toString() + ".");
    if (alsoEnglish.isEmpty())
        QCOMPARE(outcome.message.in(true),
            "Taulukko päivitetty: vuodet 1860–2026. Uusi vuosi 2026, pisteluku 289\u00A0765,4. Tallennettu "
            "tiedostoon "
                + path + ". Haettu osoitteesta " + server.url().toString() + ".");
    QCOMPARE(requestLines(server),
        QStringList({"GET /PxWeb/api/v1/fi/StatFin/khi/11xy.px", "POST /PxWeb/api/v1/fi/StatFin/khi/11xy.px"}));
    QVERIFY2(server.requests[1].contains(askedFor), server.requests[1].constData());

    IndexFileError error;
    const std::optional<PriceIndex> written = PriceIndex::readFile(path, &error);
    QVERIFY2(written, qPrintable(indexFileErrorText(error, path, false)));
    QCOMPARE(written->firstYear(), 1860);
    QCOMPARE(written->lastYear(), 2026);
    QCOMPARE(written->points(2026), 289765.4);
    QVERIFY(!written->hasYear(1914));
    const QByteArray text = readAll(path);
    QVERIFY(text.contains("\n2026;289765.4\n"));
    QVERIFY(text.contains("\n# " + indexSourceText().toUtf8() + '\n'));
    QVERIFY(text.contains(server.url().toEncoded()));
    QVERIFY(text.contains(QDate::currentDate().toString(Qt::ISODate).toLatin1()));
}

void TestIndexUpdate::alreadyCurrent()
{
    QTemporaryDir home;
    const QString path = home.filePath(QStringLiteral("kolikkomat/elinkustannusindeksi.csv"));
    const Rows rows = publishedRows();
    RecordedServer server({ok(description(rows)), ok(dataset(rows)), ok(description(rows)), ok(dataset(rows))});
    IndexUpdate update(optionsFor(server.url(), path));
    QCOMPARE(runToEnd(update).kind, IndexUpdateOutcome::Updated);
    const QByteArray first = readAll(path);

    const IndexUpdateOutcome again = runToEnd(update);
    QCOMPARE(again.kind, IndexUpdateOutcome::AlreadyCurrent);
    QCOMPARE(again.message.in(true),
        "Taulukko on jo ajan tasalla: vuodet 1860–2026. Haettu osoitteesta " + server.url().toString() + ".");
    QCOMPARE(again.message.in(false),
        "The table is already current: years 1860–2026. Fetched from " + server.url().toString() + ".");
    QCOMPARE(readAll(path), first);

    // With no table of the user's, the built-in one is what is current.
    const QString none = home.filePath(QStringLiteral("other/elinkustannusindeksi.csv"));
    const Rows builtIn = without(QStringLiteral("2026"));
    RecordedServer sameAsBuiltIn({ok(description(builtIn)), ok(dataset(builtIn))});
    IndexUpdate check(optionsFor(sameAsBuiltIn.url(), none));
    QCOMPARE(runToEnd(check).kind, IndexUpdateOutcome::AlreadyCurrent);
    QVERIFY(!QFileInfo::exists(none));

    // A file of the new year alone makes, with the built-in years, the table
    // the server has: that is the table in use, so nothing is written.
    const QString partial = home.filePath(QStringLiteral("partial/elinkustannusindeksi.csv"));
    const QByteArray newYearOnly = "vuosi;pisteluku\n2026;" + newValue + '\n';
    QVERIFY(writeFile(partial, newYearOnly));
    RecordedServer full({ok(description(rows)), ok(dataset(rows))});
    IndexUpdate merged(optionsFor(full.url(), partial));
    QCOMPARE(runToEnd(merged).kind, IndexUpdateOutcome::AlreadyCurrent);
    QCOMPARE(readAll(partial), newYearOnly);
}

void TestIndexUpdate::countsWhatChanged_data()
{
    QTest::addColumn<QByteArray>("oldFile");
    QTest::addColumn<Rows>("rows");
    QTest::addColumn<QString>("english");
    QTest::addColumn<QString>("finnish");

    const QByteArray header = "vuosi;pisteluku\n";
    const Rows rows = publishedRows();
    QTest::newRow("one value changed") << header + "2026;289000\n"
                                       << rows << "Table updated: years 1860–2026. The value for 2026 changed."
                                       << "Taulukko päivitetty: vuodet 1860–2026. Vuoden 2026 pisteluku muuttui.";
    QTest::newRow("a year dropped") << header + "2026;" + newValue + "\n2027;300000\n"
                                    << rows << "Table updated: years 1860–2026. The year 2027 was dropped."
                                    << "Taulukko päivitetty: vuodet 1860–2026. Vuosi 2027 poistui.";
    Rows twoNew = rows;
    twoNew.append({QStringLiteral("2027"), "300000"});
    QTest::newRow("new years, values changed, years dropped")
        << header + "2024;280000\n2025;283000\n2028;1\n2029;1\n"
        << twoNew
        << "Table updated: years 1860–2027. 2 new years: 2026–2027. 2 values changed: 2024–2025. 2 years were "
           "dropped: 2028–2029."
        << "Taulukko päivitetty: vuodet 1860–2027. Uusia vuosia 2: 2026–2027. Pisteluvut muuttuivat 2 vuodelta: "
           "2024–2025. Vuosia poistui 2: 2028–2029.";
}

void TestIndexUpdate::countsWhatChanged()
{
    QFETCH(QByteArray, oldFile);
    QFETCH(Rows, rows);
    QFETCH(QString, english);
    QFETCH(QString, finnish);

    QTemporaryDir home;
    const QString path = home.filePath(QStringLiteral("kolikkomat/elinkustannusindeksi.csv"));
    QVERIFY(writeFile(path, oldFile));
    RecordedServer server({ok(description(rows)), ok(dataset(rows))});
    IndexUpdate update(optionsFor(server.url(), path));
    const IndexUpdateOutcome outcome = runToEnd(update);
    QCOMPARE(outcome.kind, IndexUpdateOutcome::Updated);
    QVERIFY2(outcome.message.in(false).startsWith(english + ' '), qPrintable(outcome.message.in(false)));
    QVERIFY2(outcome.message.in(true).startsWith(finnish + ' '), qPrintable(outcome.message.in(true)));
}

void TestIndexUpdate::findsMovedTable_data()
{
    QTest::addColumn<QString>("asked");
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QStringList>("listed");
    QTest::addColumn<QString>("found");

    QTest::newRow("the old long name, answered with 400")
        << "statfin_khi_pxt_11xy.px" << http(400, "Bad Request", "") << QStringList {"11xy.px"} << "11xy.px";
    QTest::newRow("renamed with a version suffix")
        << "11xy.px" << http(404, "Not Found", "{}") << QStringList {"11xy_2027.px"} << "11xy_2027.px";
    QTest::newRow("back to the long name, the bare one preferred")
        << "11xy.px" << http(404, "Not Found", "{}") << QStringList {"11xy_1.px", "statfin_khi_pxt_11xy.px"}
        << "statfin_khi_pxt_11xy.px";
}

// A mirror moves its tables as the service does: --osoite addresses are
// followed the same way.
void TestIndexUpdate::findsMovedTable()
{
    QFETCH(QString, asked);
    QFETCH(QByteArray, answer);
    QFETCH(QStringList, listed);
    QFETCH(QString, found);

    const Rows rows = publishedRows();
    RecordedServer server({answer, ok(tableList(listed)), ok(description(rows)), ok(dataset(rows))});
    QTemporaryDir home;
    const QString path = home.filePath(QStringLiteral("kolikkomat/elinkustannusindeksi.csv"));
    IndexUpdate update(optionsFor(server.url(asked), path));
    const IndexUpdateOutcome outcome = runToEnd(update);

    QVERIFY2(outcome.kind == IndexUpdateOutcome::Updated, qPrintable(outcome.message.in(false)));
    const QString folder = QStringLiteral("/PxWeb/api/v1/fi/StatFin/khi");
    QCOMPARE(requestLines(server),
        QStringList({"GET " + folder + '/' + asked, "GET " + folder, "GET " + folder + '/' + found,
            "POST " + folder + '/' + found}));
    QVERIFY2(outcome.message.in(false).endsWith(" The table has moved; as the table list says, it was fetched from "
                 + server.url(found).toString() + "."),
        qPrintable(outcome.message.in(false)));
    QVERIFY(
        outcome.message.in(true).endsWith(" Taulukko on siirtynyt; se haettiin taulukkoluettelon mukaan osoitteesta "
            + server.url(found).toString() + "."));
    QVERIFY(readAll(path).contains("# Osoite / address: " + server.url(found).toEncoded() + '\n'));
}

void TestIndexUpdate::refusals_data()
{
    QTest::addColumn<QList<QByteArray>>("answers");
    QTest::addColumn<int>("stallMilliseconds");
    QTest::addColumn<int>("requests");
    // "%1" stands for the address of the table list.
    QTest::addColumn<QString>("finnish");
    QTest::addColumn<QString>("english");

    const Rows rows = publishedRows();
    const QByteArray meta = ok(description(rows));
    const QByteArray notFound = http(404, "Not Found", "{}");
    const int patient = 10000;
    const auto withData = [&](const QByteArray &data) { return QList<QByteArray> {meta, ok(data)}; };

    QTest::newRow("description 500, no list asked")
        << QList<QByteArray> {http(500, "Internal Server Error", "")} << patient << 1
        << "Palvelin 127.0.0.1 vastasi tilakoodilla 500 Internal Server Error."
        << "The server 127.0.0.1 answered with status 500 Internal Server Error.";
    QTest::newRow("404, not in the table list")
        << QList<QByteArray> {notFound, ok(tableList({"11xz.px", "statfin_khi_pxt_11xyz.px"}))} << patient << 2
        << "Palvelin 127.0.0.1 vastasi tilakoodilla 404 Not Found. Taulukkoluettelossa %1 ei ole taulukkoa 11xy. "
           "Toisen osoitteen voi antaa valitsimella --osoite."
        << "The server 127.0.0.1 answered with status 404 Not Found. The table list at %1 holds no table 11xy. "
           "--osoite takes another address.";
    QTest::newRow("404, the table list fails")
        << QList<QByteArray> {notFound, http(503, "Service Unavailable", "")} << patient << 2
        << "Taulukkoluetteloa %1 ei voitu lukea: Palvelin 127.0.0.1 vastasi tilakoodilla 503 Service Unavailable. "
           "Toisen osoitteen voi antaa valitsimella --osoite."
        << "The server 127.0.0.1 answered with status 404 Not Found. The table list at %1 could not be read: The "
           "server 127.0.0.1 answered with status 503 Service Unavailable. --osoite takes another address.";
    QTest::newRow("404, the table list not JSON")
        << QList<QByteArray> {notFound, ok("<html></html>")} << patient << 2
        << "Taulukkoluetteloa %1 ei voitu lukea: Vastaus ei ole JSON-muotoinen"
        << "The table list at %1 could not be read: The answer is not JSON";
    QTest::newRow("404, and 404 where the list says")
        << QList<QByteArray> {notFound, ok(tableList({"11xy_2.px"})), notFound} << patient << 3
        << "Taulukkoluettelo %1 nimeää sille osoitteen %1/11xy_2.px, mutta: Palvelin 127.0.0.1 vastasi "
           "tilakoodilla 404 Not Found. Toisen osoitteen"
        << "The table list at %1 names %1/11xy_2.px for it, but: The server 127.0.0.1 answered with status 404 Not "
           "Found. --osoite takes another address.";
    QTest::newRow("404, the list names the same address")
        << QList<QByteArray> {notFound, ok(tableList({"11xy.px"}))} << patient << 2
        << "Taulukkoluettelo %1 nimeää sille osoitteen %1/11xy.px, mutta: Palvelin 127.0.0.1 vastasi tilakoodilla "
           "404 Not Found."
        << "The table list at %1 names %1/11xy.px for it, but: The server 127.0.0.1 answered with status 404 Not "
           "Found.";
    QTest::newRow("moved, and not the same series")
        << QList<QByteArray> {notFound, ok(tableList({"11xy_2.px"})), meta, ok(dataset(changed("1950", "1232")))}
        << patient << 4 << "ei pyöristettynä vastaa ohjelman omaa pistelukua 9\u00A0891"
        << "The table has moved; as the table list says, it was fetched from %1/11xy_2.px.";
    QTest::newRow("data 500") << QList<QByteArray> {meta, http(500, "Internal Server Error", "")} << patient << 2
                              << "tilakoodilla 500"
                              << "status 500";
    const QByteArray data = dataset(rows);
    QByteArray cut = ok(data);
    cut.replace("Content-Length: " + QByteArray::number(data.size()),
        "Content-Length: " + QByteArray::number(data.size() + 500));
    QTest::newRow("body cut short") << QList<QByteArray> {meta, cut} << patient << 2
                                    << QStringLiteral("tuli %1 tavua %2:sta").arg(data.size()).arg(data.size() + 500)
                                    << QStringLiteral("%1 of %2 bytes").arg(data.size()).arg(data.size() + 500);
    QTest::newRow("not JSON") << withData("<html><body>Palvelu on tauolla</body></html>") << patient << 2
                              << "ei ole JSON-muotoinen"
                              << "is not JSON";
    QTest::newRow("no time dimension") << withData(dataset(rows, {}, {pointLabel}, false)) << patient << 2
                                       << "ei ole aikaulottuvuutta"
                                       << "has no time dimension";
    QTest::newRow("description without time variable")
        << QList<QByteArray> {ok(description(rows, {}, {}, false))} << patient << 1 << "ei ole aikamuuttujaa"
        << "has no time variable";
    const Content others {{QStringLiteral("khi-muutos"), QStringLiteral("khi-paino")},
        {QStringLiteral("Vuosimuutos, %"), QStringLiteral("Paino")}};
    QTest::newRow("no point figure") << QList<QByteArray> {ok(description(rows, {}, others))} << patient << 1
                                     << "ei ole pistelukua; muuttujassa Tiedot on vain: Vuosimuutos, %, Paino"
                                     << "holds only: Vuosimuutos, %, Paino";
    QTest::newRow("missing year") << withData(dataset(without(QStringLiteral("1950")))) << patient << 2
                                  << "Vuodelta 1950 ei ole pistelukua"
                                  << "The year 1950 has no value";
    QTest::newRow("null year") << withData(dataset(changed(QStringLiteral("1950"), "null"))) << patient << 2
                               << "Vuodelta 1950 ei ole pistelukua"
                               << "The year 1950 has no value";
    QTest::newRow("last built-in year missing")
        << withData(dataset(without(QStringLiteral("2026")).mid(0, 165))) << patient << 2 << "Vuodelta 2025"
        << "The year 2025";
    QTest::newRow("no years") << withData(dataset({{QStringLiteral("1914"), "null"}})) << patient << 2
                              << "Vuodelta 1860 ei ole pistelukua"
                              << "The year 1860 has no value";
    QTest::newRow("built-in year differs") << withData(dataset(changed(QStringLiteral("1950"), "1232"))) << patient << 2
                                           << "Vuoden 1950 pisteluku 1\u00A0232 ei pyöristettynä vastaa ohjelman omaa"
                                           << "value 1,232 for 1950, rounded, does not match the program's own value";
    QTest::newRow("half rounds away") << withData(dataset(changed(QStringLiteral("2025"), "283504.5"))) << patient << 2
                                      << "Vuoden 2025 pisteluku 283\u00A0504,5"
                                      << "value 283,504.5 for 2025";
    QTest::newRow("ten significant digits")
        << withData(dataset(changed(QStringLiteral("2026"), "289765.4321"))) << patient << 2
        << "Vuoden 2026 pisteluvussa 289765.4321 on yli 9 merkitsevää"
        << "The value 289765.4321 for 2026 has over 9 significant digits";
    QTest::newRow("fourteen digits") << withData(dataset(changed(QStringLiteral("2026"), "289765.40000001"))) << patient
                                     << 2 << "yli 9 merkitsevää"
                                     << "over 9 significant digits";
    QTest::newRow("not positive") << withData(dataset(changed(QStringLiteral("1950"), "-1231"))) << patient << 2
                                  << "Vuoden 1950 pisteluku -1231 ei ole positiivinen"
                                  << "The value -1231 for 1950 is not positive";
    QTest::newRow("1914 checked too") << withData(dataset(changed(QStringLiteral("1914"), "0"))) << patient << 2
                                      << "Vuoden 1914 pisteluku 0 ei ole positiivinen"
                                      << "The value 0 for 1914 is not positive";
    Rows monthly = publishedRows();
    monthly.last().first = QStringLiteral("2026M01");
    QTest::newRow("not a whole year") << withData(dataset(monthly)) << patient << 2 << "Ajanjakso 2026M01"
                                      << "The period 2026M01 is not a whole year";
    const QByteArray big(10 * 1000 * 1000, ' ');
    QTest::newRow("10 MB, length given") << withData(data + big) << patient << 2 << "yli 1048576 tavua"
                                         << "over 1048576 bytes";
    // Left open: only the bytes counted as they come can stop it.
    QTest::newRow("10 MB, no length") << QList<QByteArray> {meta,
        "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n\r\n" + data + big}
                                      << patient << 2 << "yli 1048576 tavua"
                                      << "over 1048576 bytes";
    QTest::newRow("server never answers") << QList<QByteArray> {} << 300 << 1 << "mitään 0,3 sekuntiin"
                                          << "Nothing came from the server 127.0.0.1 for 0.3 seconds";
    QTest::newRow("data never comes") << QList<QByteArray> {meta} << 300 << 2 << "0,3 sekuntiin"
                                      << "for 0.3 seconds";
}

void TestIndexUpdate::refusals()
{
    QFETCH(QList<QByteArray>, answers);
    QFETCH(int, stallMilliseconds);
    QFETCH(int, requests);
    QFETCH(QString, finnish);
    QFETCH(QString, english);

    QTemporaryDir home;
    const QString path = home.filePath(QStringLiteral("kolikkomat/elinkustannusindeksi.csv"));
    QVERIFY(writeFile(path, oldTable));
    RecordedServer server(answers);
    IndexUpdate update(optionsFor(server.url(), path, std::chrono::milliseconds(stallMilliseconds)));
    const IndexUpdateOutcome outcome = runToEnd(update);

    const QString list = server.url().adjusted(QUrl::RemoveFilename | QUrl::StripTrailingSlash).toString();
    QVERIFY2(outcome.message.in(true).contains(finnish.replace(QLatin1String("%1"), list)),
        qPrintable(outcome.message.in(true)));
    QVERIFY2(outcome.message.in(false).contains(english.replace(QLatin1String("%1"), list)),
        qPrintable(outcome.message.in(false)));
    QCOMPARE(outcome.kind, IndexUpdateOutcome::Refused);
    QCOMPARE(server.requests.size(), requests);
    QCOMPARE(readAll(path), oldTable);
    QCOMPARE(QDir(home.filePath(QStringLiteral("kolikkomat"))).entryList(QDir::Files | QDir::Hidden),
        QStringList {QStringLiteral("elinkustannusindeksi.csv")});
}

void TestIndexUpdate::slowButSteady()
{
    QTemporaryDir home;
    const QString path = home.filePath(QStringLiteral("elinkustannusindeksi.csv"));
    const Rows rows = publishedRows();
    RecordedServer server({ok(description(rows)), ok(dataset(rows))});
    server.pieceInterval = 100ms;
    // Each answer takes some 800 ms in all, but no pause reaches 400 ms.
    IndexUpdate update(optionsFor(server.url(), path, 400ms));
    const IndexUpdateOutcome outcome = runToEnd(update);
    QVERIFY2(outcome.kind == IndexUpdateOutcome::Updated, qPrintable(outcome.message.in(false)));
}

void TestIndexUpdate::cancel_data()
{
    QTest::addColumn<QList<QByteArray>>("answers");
    QTest::addColumn<int>("requestsBeforeCancel");

    QTest::newRow("fetching the description") << QList<QByteArray> {} << 1;
    QTest::newRow("fetching the table list") << QList<QByteArray> {http(404, "Not Found", "{}")} << 2;
    QTest::newRow("fetching the data") << QList<QByteArray> {ok(description(publishedRows()))} << 2;
}

void TestIndexUpdate::cancel()
{
    QFETCH(QList<QByteArray>, answers);
    QFETCH(int, requestsBeforeCancel);

    QTemporaryDir home;
    const QString path = home.filePath(QStringLiteral("elinkustannusindeksi.csv"));
    QVERIFY(writeFile(path, oldTable));
    RecordedServer server(answers);
    // Short, so that a timeout left running would show within the wait below.
    IndexUpdate update(optionsFor(server.url(), path, 200ms));
    QList<IndexUpdateOutcome> outcomes;
    update.start([&outcomes](const IndexUpdateOutcome &outcome) { outcomes.append(outcome); });
    QTRY_COMPARE(server.requests.size(), requestsBeforeCancel);
    QVERIFY(update.isRunning());
    update.cancel();

    QCOMPARE(outcomes.size(), 1);
    QCOMPARE(outcomes.first().kind, IndexUpdateOutcome::Cancelled);
    QCOMPARE(outcomes.first().message.in(false), QStringLiteral("The update was cancelled; the table did not change."));
    QVERIFY(!update.isRunning());
    // The aborted reply and its timeout are done with: nothing more comes.
    QTest::qWait(400);
    QCOMPARE(outcomes.size(), 1);
    QCOMPARE(readAll(path), oldTable);
}

void TestIndexUpdate::untrustedCertificate()
{
    RecordedServer server({}, serverTls());
    QTemporaryDir home;
    const QString path = home.filePath(QStringLiteral("elinkustannusindeksi.csv"));
    QVERIFY(writeFile(path, oldTable));
    IndexUpdate update(optionsFor(server.url(), path));
    const IndexUpdateOutcome outcome = runToEnd(update);
    QCOMPARE(outcome.kind, IndexUpdateOutcome::Refused);
    QVERIFY2(outcome.message.in(true).startsWith(QStringLiteral("Palvelimen 127.0.0.1 salattu yhteys hylättiin: ")),
        qPrintable(outcome.message.in(true)));
    QVERIFY2(outcome.message.in(false).contains(QLatin1String("self-signed")), qPrintable(outcome.message.in(false)));
    QCOMPARE(readAll(path), oldTable);
    QVERIFY(server.requests.isEmpty());
}

void TestIndexUpdate::trustedCertificate_data()
{
    QTest::addColumn<bool>("redirectToPlain");
    QTest::addColumn<int>("kind");

    QTest::newRow("answered over TLS") << false << int(IndexUpdateOutcome::Updated);
    QTest::newRow("redirected to plain HTTP") << true << int(IndexUpdateOutcome::Refused);
}

void TestIndexUpdate::trustedCertificate()
{
    QFETCH(bool, redirectToPlain);
    QFETCH(int, kind);

    // The test's certificate trusted for this test alone.
    const QSslConfiguration saved = QSslConfiguration::defaultConfiguration();
    QSslConfiguration trusting = saved;
    trusting.addCaCertificate(serverTls().localCertificate());
    QSslConfiguration::setDefaultConfiguration(trusting);
    const auto restore = qScopeGuard([&] { QSslConfiguration::setDefaultConfiguration(saved); });

    const Rows rows = publishedRows();
    RecordedServer plain({ok(description(rows)), ok(dataset(rows))});
    const QByteArray redirect = "HTTP/1.1 302 Found\r\nLocation: " + plain.url().toEncoded()
        + "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
    RecordedServer secure(
        redirectToPlain ? QList<QByteArray> {redirect} : QList<QByteArray> {ok(description(rows)), ok(dataset(rows))},
        serverTls());
    QTemporaryDir home;
    const QString path = home.filePath(QStringLiteral("elinkustannusindeksi.csv"));
    QVERIFY(writeFile(path, oldTable));
    IndexUpdate update(optionsFor(secure.url(), path));
    const IndexUpdateOutcome outcome = runToEnd(update);

    QVERIFY2(outcome.kind == kind, qPrintable(outcome.message.in(false)));
    QCOMPARE(secure.requests.size(), redirectToPlain ? 1 : 2);
    QVERIFY(plain.requests.isEmpty());
    if (redirectToPlain) {
        QVERIFY2(
            outcome.message.in(false).startsWith(QStringLiteral("The connection to the server 127.0.0.1 failed: ")),
            qPrintable(outcome.message.in(false)));
        QCOMPARE(readAll(path), oldTable);
    }
}

void TestIndexUpdate::throughProxy()
{
    const Rows rows = publishedRows();
    RecordedServer proxy({ok(description(rows)), ok(dataset(rows))});
    QTemporaryDir home;
    IndexUpdateOptions options = optionsFor(QUrl(QStringLiteral("http://tilastot.invalid/11xy.px")),
        home.filePath(QStringLiteral("elinkustannusindeksi.csv")));
    options.proxy = ProxySettings {{}, QStringLiteral("127.0.0.1:%1").arg(proxy.port()), QStringLiteral("localhost")};
    IndexUpdate update(options);
    QCOMPARE(runToEnd(update).kind, IndexUpdateOutcome::Updated);
    QCOMPARE(proxy.requests.size(), 2);
    QVERIFY(proxy.requests[0].startsWith("GET http://tilastot.invalid/11xy.px HTTP/1.1\r\n"));
}

void TestIndexUpdate::environmentProxy_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<ProxySettings>("settings");
    // -1 for none: the system's configuration decides.
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("host");
    QTest::addColumn<int>("port");

    const QString table = defaultTableUrl().toString();
    const int none = -1;
    QTest::newRow("nothing set") << table << ProxySettings {} << none << QString() << 0;
    QTest::newRow("https_proxy") << table << ProxySettings {"http://proxy.example:3128", {}, {}}
                                 << int(QNetworkProxy::HttpProxy) << "proxy.example" << 3128;
    QTest::newRow("http_proxy is not for https")
        << table << ProxySettings {{}, "http://proxy.example:3128", {}} << none << QString() << 0;
    QTest::newRow("http_proxy for http") << "http://tilastot.invalid/x"
                                         << ProxySettings {"a.example:1", "b.example:2", {}}
                                         << int(QNetworkProxy::HttpProxy) << "b.example" << 2;
    QTest::newRow("no scheme, no port") << table << ProxySettings {"proxy.example", {}, {}}
                                        << int(QNetworkProxy::HttpProxy) << "proxy.example" << 1080;
    QTest::newRow("with user") << table << ProxySettings {"http://minä:salasana@proxy.example:8080", {}, {}}
                               << int(QNetworkProxy::HttpProxy) << "proxy.example" << 8080;
    QTest::newRow("socks5") << table << ProxySettings {"socks5://proxy.example:1081", {}, {}}
                            << int(QNetworkProxy::Socks5Proxy) << "proxy.example" << 1081;
    QTest::newRow("unsupported scheme") << table << ProxySettings {"https://proxy.example", {}, {}} << none << QString()
                                        << 0;
    const ProxySettings proxied {"proxy.example:3128", {}, {}};
    const auto bypass = [&](const char *noProxy) {
        ProxySettings settings = proxied;
        settings.noProxy = QString::fromUtf8(noProxy);
        return settings;
    };
    const int direct = int(QNetworkProxy::NoProxy);
    QTest::newRow("no_proxy the host") << table << bypass("localhost, pxdata.stat.fi") << direct << QString() << 0;
    QTest::newRow("no_proxy the domain") << table << bypass("stat.fi") << direct << QString() << 0;
    QTest::newRow("no_proxy dotted domain") << table << bypass(".STAT.FI") << direct << QString() << 0;
    QTest::newRow("no_proxy with port") << table << bypass("pxdata.stat.fi:443") << direct << QString() << 0;
    QTest::newRow("no_proxy star") << table << bypass("*") << direct << QString() << 0;
    QTest::newRow("no_proxy a mere suffix")
        << table << bypass("at.fi,data.stat.fi") << int(QNetworkProxy::HttpProxy) << "proxy.example" << 3128;
    QTest::newRow("no_proxy an address") << "http://127.0.0.1:8080/x" << bypass("127.0.0.1") << direct << QString()
                                         << 0;
}

void TestIndexUpdate::environmentProxy()
{
    QFETCH(QString, url);
    QFETCH(ProxySettings, settings);
    QFETCH(int, type);
    QFETCH(QString, host);
    QFETCH(int, port);

    const std::optional<QNetworkProxy> proxy = ::environmentProxy(QUrl(url), settings);
    QCOMPARE(proxy ? int(proxy->type()) : -1, type);
    if (proxy && type != int(QNetworkProxy::NoProxy)) {
        QCOMPARE(proxy->hostName(), host);
        QCOMPARE(int(proxy->port()), port);
    }
}

void TestIndexUpdate::userIndexPath_data()
{
    QTest::addColumn<QString>("xdgDataHome");
    QTest::addColumn<QString>("expected");

    QTest::newRow("set") << "/srv/data"
                         << "/srv/data/kolikkomat/elinkustannusindeksi.csv";
    QTest::newRow("unset") << ""
                           << "/home/matti/.local/share/kolikkomat/elinkustannusindeksi.csv";
    QTest::newRow("relative, ignored") << "data"
                                       << "/home/matti/.local/share/kolikkomat/elinkustannusindeksi.csv";
}

void TestIndexUpdate::userIndexPath()
{
    QFETCH(QString, xdgDataHome);
    QFETCH(QString, expected);
    QCOMPARE(::userIndexPath(xdgDataHome, QStringLiteral("/home/matti")), expected);
}

QTEST_GUILESS_MAIN(TestIndexUpdate)
#include "tst_indexupdate.moc"
