/*
 * Drives the money-value window's table-update button end to end against a RecordedServer.
 * initTestCase points XDG_DATA_HOME at a temporary folder once for the whole run. Each test then
 * writes or names a table, builds a Program aimed at the server's URL, opens the window and clicks
 * the button. cleanup runs after every test and removes the user table, so every test starts
 * without one. The checks cover the button's text and accessible description, the busy indicator,
 * the status line, screen-reader announcements, and the bytes left on disk.
 */
#include "programtest.h"
#include "recordedstatfin.h"
#include "screenreader.h"

#include "indexupdate/updatetexts.h"
#include "moneyvalue/moneyvaluetexts.h"
#include "moneyvalue/priceindex.h"
#include "moneyvaluewindow/moneyvaluefields.h"
#include "moneyvaluewindow/moneyvaluewindow.h"
#include "moneyvaluewindow/tableupdate.h"
#include "moneyvaluewindow/valuechart.h"

#include <QAccessible>
#include <QDir>
#include <QFile>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QToolTip>
#include <QWindow>

#include <memory>

// The Rahanarvo window's "Päivitä taulukko" button against a server of the
// test's own on 127.0.0.1 that answers as Statistics Finland's would.
class TestTableUpdate : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void slowFetchKeepsTheWindowAnsweringAndCancels();
    void newYearCanBeChosenWithoutRestart();
    void disabledForATableGiven();

private:
    bool startAlone(const QUrl &tableUrl);

    QTemporaryDir dataHome;
    std::unique_ptr<Program> program;
    MoneyValueWindow *window = nullptr;
};

namespace {
// A table of the user's that the built-in years stand beside.
const QByteArray usersTable = "# oma\nvuosi;pisteluku\n2025;283504\n";

QString userTable()
{
    return userIndexPath();
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    // "(none)" marks a file that could not be opened, so a comparison tells a missing table apart
    // from an empty one; disabledForATableGiven relies on this.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(none)");
}

} // namespace

void TestTableUpdate::initTestCase()
{
    // Stops before the environment is pointed at a folder that does not exist.
    QVERIFY(dataHome.isValid());
    qputenv("XDG_DATA_HOME", QFile::encodeName(dataHome.path()));
    // Whatever proxy the machine names, the test's own server is reached directly.
    qputenv("no_proxy", "127.0.0.1");
}

void TestTableUpdate::cleanup()
{
    // The window came from program->loadedMoneyValue(), so the pointer is dropped before the
    // program goes away and no later test can reach a stale window.
    window = nullptr;
    program.reset();
    // Removing the table means the next test's startAlone writes it afresh, and
    // disabledForATableGiven can expect none at all.
    QFile::remove(userTable());
}

bool TestTableUpdate::startAlone(const QUrl &tableUrl)
{
    QDir().mkpath(QFileInfo(userTable()).absolutePath());
    QFile file(userTable());
    // A short or failed write returns false rather than starting on a partial table; every caller
    // wraps startAlone in QVERIFY.
    if (!file.open(QIODevice::WriteOnly) || file.write(usersTable) != usersTable.size())
        return false;
    file.close();
    // The table is written before the Program exists, and the URL is set before startMoneyValue,
    // so the window opens with both already in place.
    program = std::make_unique<Program>(finnishLocale());
    program->setUpdateUrl(tableUrl);
    program->startMoneyValue();
    window = program->loadedMoneyValue();
    // Waiting for activation lets later clicks and typed keys reach the window rather than being
    // lost.
    return window && QTest::qWaitForWindowActive(window);
}

void TestTableUpdate::slowFetchKeepsTheWindowAnsweringAndCancels()
{
    // Takes the request and never answers.
    RecordedServer server({});
    QVERIFY(startAlone(server.url()));
    TableUpdate *update = window->tableUpdate;
    QCOMPARE(update->button->text(), QStringLiteral("Päivitä taulukko"));
    // Before any click, the busy indicator is hidden.
    QVERIFY(!update->busy->isVisible());
    // The address the program was given, said before anything is fetched.
    QCOMPARE(
        update->button->accessibleDescription(), QStringLiteral("Päivitys ottaa yhteyden osoitteeseen 127.0.0.1."));
    ScreenReader reader;

    click(update->button);
    QCOMPARE(update->button->text(), QStringLiteral("Peruuta"));
    QVERIFY(update->busy->isVisible());
    QCOMPARE(update->status->text(), UpdateTexts::fetching.in(true));
    // The request reaches the server asynchronously, so QTRY waits for it; exactly one is
    // expected.
    QTRY_COMPARE(server.requests.size(), 1);

    // The window answers typing while the fetch waits.
    type(window->fromYear, QStringLiteral("1970"));
    type(window->amount, QStringLiteral("5"));
    type(window->toYear, QStringLiteral("2021"));
    // A result computed and shown while the request is still pending shows that input is being
    // handled during the fetch.
    QCOMPARE(window->result->toPlainText(),
        evaluateMoneyValue(
            window->index(), QStringLiteral("1970"), QStringLiteral("2021"), QStringLiteral("5"), finnishLocale())
            .sentence);
    QVERIFY(update->isRunning());

    click(update->button);
    QCOMPARE(update->button->text(), QStringLiteral("Päivitä taulukko"));
    QVERIFY(!update->busy->isVisible());
    QVERIFY(!update->isRunning());
    QCOMPARE(update->status->text(), UpdateTexts::cancelled.in(true));
    // Only these two announcements, in this order: the fetch starting and the cancel.
    QCOMPARE(reader.announcements(), QStringList({UpdateTexts::fetching.in(true), UpdateTexts::cancelled.in(true)}));
    // Cancelling leaves the user's table byte for byte, and the window's index still ends at 2025.
    QCOMPARE(readAll(userTable()), usersTable);
    QCOMPARE(window->index().lastYear(), 2025);
}

void TestTableUpdate::newYearCanBeChosenWithoutRestart()
{
    const Rows rows = publishedRows();
    // The server gives two answers in order, the description and then the dataset, both built from
    // the same rows.
    RecordedServer server({ok(description(rows)), ok(dataset(rows))});
    QVERIFY(startAlone(server.url()));
    TableUpdate *update = window->tableUpdate;
    QCOMPARE(window->toYear->text(), QStringLiteral("2025"));
    ScreenReader reader;

    click(update->button);
    // The button returning to its first text marks the end of the update, so QTRY waits on it.
    QTRY_COMPARE(update->button->text(), QStringLiteral("Päivitä taulukko"));
    QVERIFY2(update->status->text().startsWith(
                 QStringLiteral("Taulukko päivitetty: vuodet 1860–2026. Uusi vuosi 2026, pisteluku 289\u00A0765,4.")),
        qPrintable(update->status->text()));
    // The finished status is announced right after the fetching text, with nothing between.
    QCOMPARE(reader.announcements(), QStringList({UpdateTexts::fetching.in(true), update->status->text()}));
    QVERIFY(!update->busy->isVisible());

    // The table in use is the built-in one with the saved file's years.
    const IndexChoice now = chooseIndex();
    // chooseIndex, read fresh, and the open window both see 2026 without a restart.
    QCOMPARE(now.index.lastYear(), 2026);
    QCOMPARE(window->index().lastYear(), 2026);
    QCOMPARE(window->table->text(), tableInUseText(now));
    // The end year was the latest and follows it; the chart reaches it.
    QCOMPARE(window->toYear->text(), QStringLiteral("2026"));
    // The chart's right edge maps to the new last year.
    QCOMPARE(window->chart->yearAt(window->chart->width()), 2026);

    // Up from 2025 reaches the new year, which answers.
    type(window->fromYear, QStringLiteral("2025"));
    // One step up from 2025 lands on 2026, so the year field's upper limit followed the new table.
    QTest::keyClick(window->fromYear, Qt::Key_Up);
    QCOMPARE(window->fromYear->text(), QStringLiteral("2026"));
    type(window->fromYear, QStringLiteral("2025"));
    type(window->amount, QStringLiteral("100"));
    const MoneyValueView expected = evaluateMoneyValue(
        now.index, QStringLiteral("2025"), QStringLiteral("2026"), QStringLiteral("100"), finnishLocale());
    // A non-empty figure shows that 2026 has a value to compute with, not only a year in the
    // field.
    QVERIFY(!expected.figure.isEmpty());
    QCOMPARE(window->result->toPlainText(), expected.sentence);
}

// The window reads the table given with --indeksi, which the update does not
// write: the button says so rather than saving a table the window ignores.
void TestTableUpdate::disabledForATableGiven()
{
    RecordedServer server({});
    QTemporaryDir folder;
    const QString given = folder.filePath(QStringLiteral("oma.csv"));
    QFile file(given);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("vuosi;pisteluku\n2025;283504\n");
    file.close();
    program = std::make_unique<Program>(finnishLocale());
    // The table is named directly here, so startAlone is not used and no user table is written.
    program->setIndexFile(given);
    program->setUpdateUrl(server.url());
    program->startMoneyValue();
    window = program->loadedMoneyValue();
    QVERIFY(window && QTest::qWaitForWindowActive(window));
    QPushButton *button = window->tableUpdate->button;

    const QString why = UpdateTexts::givenTable.in(true).arg(QDir::toNativeSeparators(given));
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(button);
    // The button is disabled, and both its accessible description and its tooltip give the reason
    // with the file's native path.
    QVERIFY(accessible->state().disabled);
    QCOMPARE(accessible->text(QAccessible::Description), why);
    QTest::mouseMove(button, button->rect().center());
    QTRY_VERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), why);

    click(button);
    // The pause gives a request, if one were sent, time to arrive before the server is checked for
    // none.
    QTest::qWait(100);
    QVERIFY(server.requests.isEmpty());
    QVERIFY(!window->tableUpdate->status->isVisible());
    // No user table was created by the click.
    QCOMPARE(readAll(userTable()), QByteArray("(none)"));
}

PROGRAM_TEST_MAIN(TestTableUpdate)
#include "tst_tableupdate.moc"
