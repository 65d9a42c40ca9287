/*
 * Tests the kolikkomat command line in two ways: by parsing argument lists in this process, and by
 * starting the built executable in a controlled terminal environment and comparing its exit
 * status, standard output and standard error. The helpers in the anonymous namespace work
 * together: indexFiles creates one shared set of index tables, terminal builds an environment
 * without a display that points XDG_DATA_HOME at those tables, and kolikkomat runs the program in
 * that environment. The data functions build expected texts from the same library calls the
 * program uses, such as helpWith, refusedGiven, valueByCore and yearProblemText. Those texts are
 * then compared byte for byte. Update tests use a RecordedServer in this process, and it can only
 * answer while kolikkomat waits in the event loop.
 */
#include "calculator/displayfigure.h"
#include "calculator/form1logic.h"
#include "calculator/numbertext.h"
#include "commandline/commandline.h"
#include "commandline/commandlinetexts.h"
#include "finnishlocale.h"
#include "moneyvalue/indexmessages.h"
#include "moneyvalue/moneyvalue.h"
#include "recordedstatfin.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Built once at namespace scope for both languages, so the parse rows and the expected messages
// share the same texts the program uses for English and for the Finnish locale.
const CommandLineTexts english = commandLineTexts(QLocale(QLocale::English));
const CommandLineTexts finnish = commandLineTexts(finnishLocale());

// The outcome of one run of the program. The default status of -1 is kept when the process fails
// to start, times out or crashes, so any test that compares the status fails in those cases.
struct Run

{
    int status = -1;
    QByteArray out;
    QByteArray err;
};

// The index tables: a data directory without one, one holding a good
// table, one holding a bad one, and table files good, bad and missing.
struct IndexFiles {
    // Every path below lies inside this temporary directory, which is removed when the object is
    // destroyed. Because indexFiles holds it in a static, that happens only when the test program
    // exits.
    QTemporaryDir folder;
    // A data home with no kolikkomat folder in it, which terminal sets as the default so that the
    // real user's table is never read.
    QString emptyDataHome = folder.filePath("empty");
    QString dataHome = folder.filePath("data");
    // The path where the program looks for the user's table when XDG_DATA_HOME points at dataHome.
    // The constructor writes the good table there.
    QString inDataHome = dataHome + "/kolikkomat/elinkustannusindeksi.csv";
    QString badDataHome = folder.filePath("bad");
    // The same location under badDataHome. It receives a table that repeats a year, to test a
    // user's table that is refused.
    QString badInDataHome = badDataHome + "/kolikkomat/elinkustannusindeksi.csv";
    // 5 mk of 1970 is 1,68 EUR in 2021 and 2,52 EUR in 2026 by it.
    QString good = folder.filePath("good.csv");
    // The three named files are the tables given with --indeksi. The file named missing is never
    // written.
    QString malformed = folder.filePath("malformed.csv");
    QString duplicate = folder.filePath("duplicate.csv");
    QString missing = folder.filePath("missing.csv");

    // The directories are created first, because QFile cannot open a file whose folder does not
    // yet exist.
    IndexFiles()
    {
        QDir().mkpath(emptyDataHome);
        QDir().mkpath(dataHome + "/kolikkomat");
        QDir().mkpath(badDataHome + "/kolikkomat");
        // Any failed open or short write ends the whole test program, since every later
        // expectation assumes these files exist with exactly this content.
        const auto write = [](const QString &path, const QByteArray &text) {
            QFile file(path);
            if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
                qFatal("cannot write %s", qPrintable(path));
        };
        // The table has a comment line and a header line before the data, and uses a decimal comma
        // once. Trace for 5 mk of 1970: 5 × 200/100 = 10 mk in 2021, and 10 / 5,94573 ≈ 1,68 EUR;
        // 5 × 300/100 = 15 mk in 2026, and 15 / 5,94573 ≈ 2,52 EUR.
        const QByteArray table = "# vuosi;pisteluku\nvuosi;pisteluku\n1970;100\n2021;200,0\n2026;300\n";
        write(good, table);
        write(inDataHome, table);
        // The malformed table has a letter in place of a digit in its last value. The duplicate
        // tables give two values for 1970, so they are refused although each line on its own is
        // well formed.
        write(malformed, "1970;100\n2021;200\n2026;3O0\n");
        write(duplicate, "1970;100\n1970;200\n");
        write(badInDataHome, "1970;100\n1970;200\n");
    }
};

// A function-local static, so the folder and files are created on first use and then shared by
// every test and every data row, including the rows built in the _data functions.
const IndexFiles &indexFiles()
{
    static const IndexFiles files;
    return files;
}

// A terminal without any graphical display, in the locale given by the
// variables, and with no index table of the user's unless they give one.
QProcessEnvironment terminal(const QStringList &variables)
{
    // Starts from the test's own environment and removes the display and locale variables. The
    // program then sees no display and uses its default language unless a row supplies LANG,
    // LC_ALL or LC_MESSAGES.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *name :
        {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "LANGUAGE", "LC_ALL", "LC_MESSAGES", "LC_NUMERIC", "LANG"})
        environment.remove(QString::fromLatin1(name));
    // Set before the row's variables are applied, so a row that passes its own XDG_DATA_HOME
    // replaces this empty one.
    environment.insert("XDG_DATA_HOME", indexFiles().emptyDataHome);
    // Each entry is split at its first '='. The text before it becomes the name and everything
    // after it becomes the value, so "LC_ALL=C" sets LC_ALL to "C" and a value that contains '='
    // is kept whole.
    for (const QString &variable : variables)
        environment.insert(variable.section(QLatin1Char('='), 0, 0), variable.section(QLatin1Char('='), 1));
    return environment;
}

// How the child's standard output is connected: a pipe read back into Run, /dev/full where every
// write fails for lack of space, or no descriptor at all.
enum class Output { Pipe, Full, Closed };

// The built program, as a user starts it from such a terminal.
Run kolikkomat(const QStringList &arguments, const QStringList &variables = {}, const QByteArray &input = {},
    Output output = Output::Pipe, const QString &executable = QStringLiteral(KOLIKKOMAT_EXECUTABLE))
{
    QProcess process;
    // Every run gets the same controlled terminal environment, so results do not depend on the
    // machine's display, locale or the user's own index table.
    process.setProcessEnvironment(terminal(variables));
    if (output == Output::Full)
        process.setStandardOutputFile(QStringLiteral("/dev/full"));
    if (output == Output::Closed) {
        // In sh -c, the word after the script becomes $0 and the rest become "$@". The script
        // therefore execs the executable with the given arguments, and >&- closes descriptor 1
        // first, so the program starts with no standard output at all.
        process.start(QStringLiteral("/bin/sh"), QStringList {"-c", "exec \"$0\" \"$@\" >&-", executable} + arguments);
    } else {
        process.start(executable, arguments);
    }
    Run run;
    if (!process.waitForStarted())
        return run;
    // Input is written only after the process has started. Closing the write channel then gives
    // the program end of file, which it needs in order to finish reading standard input; without
    // it, the run would hang until the timeout.
    process.write(input);
    process.closeWriteChannel();
    // Waited for in the event loop, so that a test's own server answers meanwhile.
    QSignalSpy finished(&process, &QProcess::finished);
    // A crash counts like a timeout: the run keeps status -1 and empty output, so the caller's
    // comparisons fail instead of reading a partial result.
    if (!finished.wait(60000) || process.exitStatus() != QProcess::NormalExit)
        return run;
    run.status = process.exitCode();
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

// "(none)" makes a missing file compare unequal to an empty one, so a test that expects a table to
// be left alone notices if the table was deleted.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(none)");
}

// What --help prints: the texts, the table in use and the credit.
QString helpWith(const CommandLineTexts &texts, const QString &table = {})
{
    // With no table path given, the expected help names the built-in index with no path and no
    // error, which is what the program reports when no user table exists.
    const IndexChoice builtIn {PriceIndex::builtIn(), {}, std::nullopt};
    // A non-empty path goes through chooseIndex, the same selection the program makes. A refused
    // user table therefore produces the same explanatory line in the expected help as in the real
    // one.
    const QString inUse = indexChoiceText(table.isEmpty() ? builtIn : chooseIndex(table), texts.finnish);
    return texts.help() + inUse + "\n" + indexSourceText() + "\n";
}

// Why the table the user named is refused, as the only thing said.
QString refusedGiven(const QString &path, bool finnish)
{
    // The row's expectation makes sense only if the named table really is refused. Ending the run
    // here keeps a table that unexpectedly loads from turning into a confusing mismatch of texts.
    const IndexChoice choice = chooseIndex(path);
    if (!choice.error)
        qFatal("the table %s is not refused", qPrintable(path));
    return "kolikkomat: " + indexFileErrorText(*choice.error, choice.refusedPath, finnish) + "\n";
}

// The money value by the core, as the command line writes it.
QString valueByCore(const char *amount, int fromYear, int toYear)
{
    // The amount is read with the Finnish locale and both optional results are dereferenced.
    // Callers must therefore pass an amount in that form and years that lie inside the built-in
    // table.
    const PriceIndex &index = PriceIndex::builtIn();
    return roundedText(
        *moneyValue(*readAmount(QString::fromUtf8(amount), QLocale(QLocale::Finnish)), fromYear, toYear, index));
}

// The money value's settings of a parsed command line that differ from the defaults.
QString settings(const CommandLine &command)
{
    // Settings are listed in a fixed order whatever order the arguments came in. For example,
    // "--indeksi t.csv --round --desimaalipiste --vuodesta 1990" gives "from 1990, round, point,
    // index t.csv".
    QStringList set;
    // A fromYear of 0 is treated here as no --vuodesta given, and an empty toYear as going to the
    // table's latest year.
    if (command.fromYear != 0)
        set << QStringLiteral("from %1").arg(command.fromYear);
    if (command.toYear)
        set << QStringLiteral("to %1").arg(*command.toYear);
    if (command.round)
        set << "round";
    if (command.decimalPoint)
        set << "point";
    if (!command.indexFile.isEmpty())
        set << "index " + command.indexFile;
    if (!command.updateUrl.isEmpty())
        set << "url " + command.updateUrl.toString();
    // showUsage is expected to be true by default. "no usage" therefore appears only for mistakes
    // whose message is printed without the usage text.
    if (!command.showUsage)
        set << "no usage";
    return set.join(", ");
}
} // namespace

// Each test slot below has a matching _data slot that supplies its rows through QTest. The test
// itself fetches the columns by name, and they must match the addColumn calls in both name and
// type.
class TestCommandLine : public QObject

{
    Q_OBJECT

private slots:
    void parse_data();
    void parse();
    void answersWithoutDisplay_data();
    void answersWithoutDisplay();
    void helpFitsATerminal();
    void windowOpensOnChosenPlatform_data();
    void windowOpensOnChosenPlatform();
    void reportsWriteFailures_data();
    void reportsWriteFailures();
    void messagesShowAmountsSafely_data();
    void messagesShowAmountsSafely();
    void complaints_data();
    void complaints();
    void bytesNotUtf8ShownAlike_data();
    void bytesNotUtf8ShownAlike();
    void helpEscapesTablePath();
    void moneyValueAndRounding_data();
    void moneyValueAndRounding();
    void helpsTableUpdateWorksAsWritten();
    void updatesTable();
    void refusedUpdateLeavesTable_data();
    void refusedUpdateLeavesTable();
    void updateWithoutModuleFails_data();
    void updateWithoutModuleFails();
    void convertsArguments();
    void convertsStandardInput();
    void figuresAreTheDisplays_data();
    void figuresAreTheDisplays();
};

void TestCommandLine::parse_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("action");
    QTest::addColumn<int>("direction");
    QTest::addColumn<QStringList>("amounts");
    QTest::addColumn<QString>("mistake");
    QTest::addColumn<QString>("settings");

    // The action and direction enums are stored as int so that they fit QTest columns without
    // registering the enum types as metatypes.
    const int window = CommandLine::OpenWindow, convert = CommandLine::Convert, wrong = CommandLine::Mistake;
    const int value = CommandLine::MoneyValue;
    const int toEuros = int(Direction::MarksToEuros), toMarks = int(Direction::EurosToMarks);
    // Most rows need only a name, arguments and an action. The defaults stand for "no direction,
    // no amounts, no mistake, default settings", which lets each row list only what differs.
    const auto row = [](const char *name, const QStringList &arguments, int action, int direction = 0,
                         const QStringList &amounts = {}, const QString &mistake = {}, const QString &settings = {}) {
        QTest::newRow(name) << arguments << action << direction << amounts << mistake << settings;
    };
    row("nothing", {}, window);
    // Qt's own options, such as -platform and -style, are accepted and leave the action at opening
    // the window.
    row("Qt's platform", {"-platform", "xcb"}, window);
    row("platforms chosen before the window", {"-platform", "xcb;wayland"}, window);
    row("Qt's options with two dashes and values", {"--platform", "offscreen", "-style=fusion", "-reverse"}, window);
    row("to euros", {"--euroiksi", "100", "12,5"}, convert, toEuros, {"100", "12,5"});
    row("to marks, in English", {"--to-marks"}, convert, toMarks);
    // -platform takes the next argument as its value even between amounts, so "xcb;wayland" is not
    // read as an amount.
    row("platform among the amounts", {"--to-euros", "100", "-platform", "xcb;wayland", "12,5"}, convert, toEuros,
        {"100", "12,5"});
    // After "--", arguments that start with a dash are taken as amounts, including one that would
    // otherwise be Qt's -platform option.
    row("negative amount after --", {"--markoiksi", "--", "-100", "-platform"}, convert, toMarks,
        {"-100", "-platform"});
    row("help", {"-h"}, CommandLine::ShowHelp);
    // Help wins over a conversion given before it, and the amount after it is not checked.
    row("help before conversion", {"--euroiksi", "--help", "100"}, CommandLine::ShowHelp);
    row("version", {"-v"}, CommandLine::ShowVersion);
    row("version with a platform", {"-platform", "xcb", "--version"}, CommandLine::ShowVersion);
    row("unknown", {"--bogus"}, wrong, 0, {}, "unknown option --bogus");
    row("unknown single dash", {"-x", "-y"}, wrong, 0, {}, "unknown option -x");
    // Without "--", a leading minus makes the argument look like an option, which is why negative
    // amounts need the separator.
    row("negative amount without --", {"--euroiksi", "-100"}, wrong, 0, {}, "unknown option -100");
    row("both directions", {"--euroiksi", "--to-marks"}, wrong, 0, {},
        "options --euroiksi and --to-marks cannot be used together");
    row("amounts without a direction", {"100"}, wrong, 0, {}, "amounts need --euroiksi, --markoiksi or --vuodesta");
    row("Qt option without its value", {"-platform"}, wrong, 0, {}, "option -platform needs a value");
    // The first -style consumes "fusion". The second -style is last and so has no value, and the
    // mistake names it.
    row("value option last after another", {"--euroiksi", "-style", "fusion", "-style"}, wrong, 0, {},
        "option -style needs a value");
    row("value for a switch", {"--euroiksi=5"}, wrong, 0, {}, "option --euroiksi takes no value");
    row("value for a single-dash switch", {"-reverse=1", "--euroiksi"}, wrong, 0, {}, "option -reverse takes no value");
    // A value attached with '=' belongs to the option. "--euroiksi" is therefore free to be the
    // direction, and "1" is the only amount.
    row("a value after = is the option's", {"-platform=xcb", "--euroiksi", "1"}, convert, toEuros, {"1"});
    // The escape byte in an unknown option is shown as the text \x1b in the mistake, so the
    // message cannot act on the terminal.
    row("escape in an option", {"--\x1b[2J"}, wrong, 0, {}, "unknown option --\\x1b[2J");

    row("money value", {"--vuodesta", "1970", "--vuoteen", "2021", "5", "6,5"}, value, 0, {"5", "6,5"}, {},
        "from 1970, to 2021");
    // Years given after '=' may carry surrounding spaces; " 2002 " is read as 2002.
    row("money value in English, values after =", {"--from-year=1860", "--to-year= 2002 "}, value, 0, {}, {},
        "from 1860, to 2002");
    row("money value to the latest year", {"--vuodesta", "1990", "--", "-5"}, value, 0, {"-5"}, {}, "from 1990");
    row("the last year given counts", {"--vuodesta", "1990", "--vuodesta", "1991"}, value, 0, {}, {}, "from 1991");
    row("money value with a table, rounded, with a point",
        {"--indeksi", "t.csv", "--round", "--desimaalipiste", "--vuodesta", "1990"}, value, 0, {}, {},
        "from 1990, round, point, index t.csv");
    row("rounded to euros, Finnish ASCII name", {"--euroiksi", "--pyorista", "1"}, convert, toEuros, {"1"}, {},
        "round");
    // The Finnish option names are accepted both with and without the letters ä and ö.
    row("rounded to marks, Finnish name", {"--pyöristä", "--markoiksi"}, convert, toMarks, {}, {}, "round");
    row("decimal point, English", {"--to-marks", "--decimal-point"}, convert, toMarks, {}, {}, "point");
    row("Rahanarvo window", {"--rahanarvo"}, CommandLine::OpenMoneyValue);
    row("Rahanarvo window with a table", {"--money-value", "--index-file=t.csv", "-platform", "xcb"},
        CommandLine::OpenMoneyValue, 0, {}, {}, "index t.csv");
    row("main window with a table", {"--indeksi", "t.csv"}, window, 0, {}, {}, "index t.csv");
    // Year mistakes are reported without the usage text, unlike most option mistakes. The rows
    // show this as "no usage".
    row("year not a number", {"--vuodesta", "1970", "--vuoteen", "2021.5"}, wrong, 0, {},
        "The year “2021.5” is not a number.", "no usage");
    row("year empty", {"--from-year="}, wrong, 0, {}, "Give a year.", "no usage");
    row("year missing", {"--vuodesta"}, wrong, 0, {}, "option --vuodesta needs a value", "no usage");
    row("to-year missing", {"--vuodesta", "1970", "--to-year"}, wrong, 0, {}, "option --to-year needs a value",
        "no usage");
    row("table missing", {"--indeksi"}, wrong, 0, {}, "option --indeksi needs a value");
    row("to-year alone", {"--vuoteen", "2000", "5"}, wrong, 0, {}, "--vuoteen needs --vuodesta", "no usage");
    row("money value and a direction", {"--vuodesta", "1970", "--markoiksi"}, wrong, 0, {},
        "options --vuodesta and --markoiksi cannot be used together");
    row("window and amounts", {"--rahanarvo", "5"}, wrong, 0, {}, "amounts need --euroiksi, --markoiksi or --vuodesta");
    row("window and a money value", {"--money-value", "--vuodesta", "1970"}, wrong, 0, {},
        "options --money-value and --vuodesta cannot be used together");
    row("rounding without a conversion", {"--pyöristä"}, wrong, 0, {},
        "--pyöristä needs --euroiksi, --markoiksi or --vuodesta");
    row("point without a conversion", {"--rahanarvo", "--desimaalipiste"}, wrong, 0, {},
        "--desimaalipiste needs --euroiksi, --markoiksi or --vuodesta");

    const int update = CommandLine::UpdateIndex;
    row("update", {"--päivitä-indeksi"}, update);
    // The address given with --osoite is kept as the update URL. The settings column checks it is
    // stored unchanged, path included.
    row("update, ASCII name, from a mirror", {"--paivita-indeksi", "--osoite", "https://peili.example/11xy.px"}, update,
        0, {}, {}, "url https://peili.example/11xy.px");
    row("update in English, over plain HTTP", {"--url=http://127.0.0.1:8080/x", "--update-index"}, update, 0, {}, {},
        "url http://127.0.0.1:8080/x");
    row("Rahanarvo window's address", {"--rahanarvo", "--osoite", "http://peili.example/x"},
        CommandLine::OpenMoneyValue, 0, {}, {}, "url http://peili.example/x");
    row("address alone", {"--osoite", "http://peili.example/x"}, wrong, 0, {},
        "--osoite needs --päivitä-indeksi or --rahanarvo");
    row("address missing", {"--update-index", "--url"}, wrong, 0, {}, "option --url needs a value");
    // Each address that lacks a web scheme or a host is refused with notWebAddress, which receives
    // the address as given.
    for (const char *address : {"file:///etc/passwd", "ftp://peili.example/x", "peili.example/x", "http://"})
        row(qPrintable(QStringLiteral("not a web address: ") + address), {"--update-index", "--url", address}, wrong, 0,
            {}, english(message::notWebAddress).arg(address), "no usage");
    row("update with amounts", {"--update-index", "5"}, wrong, 0, {}, "amounts need --euroiksi, --markoiksi or --vuodesta");
    row("update with a money value", {"--update-index", "--vuodesta", "1970"}, wrong, 0, {},
        "options --update-index and --vuodesta cannot be used together");
    row("update with a table given", {"--update-index", "--indeksi", "t.csv"}, wrong, 0, {},
        "options --update-index and --indeksi cannot be used together");
    row("update with the window", {"--update-index", "--rahanarvo"}, wrong, 0, {},
        "options --update-index and --rahanarvo cannot be used together");

    // One amount's answer in a window, as the desktop's search opens it.
    const QString oneAmount = english(message::inWindowNeedsOneAmount).arg(QStringLiteral("--ikkunassa"));
    // --ikkunassa with a conversion opens the main window with the direction and the single
    // amount, so the window starts with that answer.
    row("conversion in the window", {"--ikkunassa", "--markoiksi", "--", "16,82"}, window, toMarks, {"16,82"});
    row("money value in the window", {"--in-window", "--vuodesta", "1970", "--vuoteen", "2000", "100"},
        CommandLine::OpenMoneyValue, 0, {"100"}, {}, "from 1970, to 2000");
    // The year 1850 is accepted while parsing: the parser checks only that a year is a number, and
    // the window is left to report that it is outside the table.
    row("the window tells of a year out of the table", {"--ikkunassa", "--vuodesta", "1850", "100"},
        CommandLine::OpenMoneyValue, 0, {"100"}, {}, "from 1850");
    row("in the window without a conversion", {"--ikkunassa", "100"}, wrong, 0, {},
        "--ikkunassa needs --euroiksi, --markoiksi or --vuodesta");
    row("in the window without an amount", {"--ikkunassa", "--euroiksi"}, wrong, 0, {}, oneAmount);
    row("in the window, two amounts", {"--ikkunassa", "--vuodesta", "1970", "1", "2"}, wrong, 0, {}, oneAmount);
    row("in the window, rounded", {"--ikkunassa", "--euroiksi", "--round", "1"}, wrong, 0, {},
        "options --ikkunassa and --round cannot be used together");
    row("in the Rahanarvo window alone", {"--ikkunassa", "--rahanarvo"}, wrong, 0, {},
        "options --rahanarvo and --ikkunassa cannot be used together");
}

void TestCommandLine::parse()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, action);
    QFETCH(int, direction);
    QFETCH(QStringList, amounts);
    QFETCH(QString, mistake);
    QFETCH(QString, settings);

    // The program name is prepended as argv[0], as the process receives it, so the parser skips it
    // just as it does when the program runs.
    const CommandLine command = parseCommandLine(QStringList {"kolikkomat"} + arguments, english);
    QCOMPARE(int(command.action), action);
    QCOMPARE(command.mistake, mistake);
    QCOMPARE(::settings(command), settings);
    // Direction is compared only for actions that carry one. Rows for other actions give 0 there,
    // and that value is not checked.
    if (action == CommandLine::Convert || action == CommandLine::OpenWindow)
        QCOMPARE(int(command.direction), direction);
    // After a mistake, the amounts parsed so far are not part of the expected result, so they are
    // not compared.
    if (action != CommandLine::Mistake)
        QCOMPARE(command.amounts, amounts);
}

void TestCommandLine::answersWithoutDisplay_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("variables");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");

    const IndexFiles &files = indexFiles();
    // In these rows, exit status 0 means the request was answered, 1 means a failure while
    // running, such as no display, and 2 means a mistake in the command line or a refused table
    // that was given.
    QTest::newRow("help") << QStringList {"--help"} << QStringList {} << 0 << helpWith(english) << QString();
    QTest::newRow("help in Finnish") << QStringList {"-h"} << QStringList {"LANG=fi_FI.UTF-8"} << 0 << helpWith(finnish)
                                     << QString();
    QTest::newRow("help, Finnish messages")
        << QStringList {"-h"} << QStringList {"LC_MESSAGES=fi_FI.UTF-8"} << 0 << helpWith(finnish) << QString();
    // With XDG_DATA_HOME pointing at dataHome, the help names the user's table found there instead
    // of the built-in one.
    QTest::newRow("help names the user's table")
        << QStringList {"--help"} << QStringList {"XDG_DATA_HOME=" + files.dataHome} << 0
        << helpWith(english, files.inDataHome) << QString();
    QTest::newRow("help names the table given, in Finnish")
        << QStringList {"--indeksi", files.good, "-h"} << QStringList {"LANG=fi_FI.UTF-8"} << 0
        << helpWith(finnish, files.good) << QString();
    // A refused table given on the command line stops the program with status 2 before any help is
    // printed.
    QTest::newRow("help with a table given that is refused") << QStringList {"--help", "--index-file",
        files.malformed} << QStringList {} << 2 << QString() << refusedGiven(files.malformed, false);
    // A refused user table that was not named on the command line still lets help succeed with
    // status 0, and the help says why the table was refused.
    QTest::newRow("help says why the user's table is refused")
        << QStringList {"--help"} << QStringList {"XDG_DATA_HOME=" + files.badDataHome} << 0
        << helpWith(english, files.badInDataHome) << QString();
    // The refusal comes before any attempt to open a display; otherwise, with no display in this
    // environment, the run would end with the display error instead.
    QTest::newRow("Rahanarvo window with a table given that is refused, before any display")
        << QStringList {"--rahanarvo", "--indeksi", files.missing} << QStringList {"LANG=fi_FI.UTF-8"} << 2 << QString()
        << refusedGiven(files.missing, true);
    QTest::newRow("main window with a table given that is refused") << QStringList {"--indeksi",
        files.duplicate} << QStringList {} << 2 << QString() << refusedGiven(files.duplicate, false);
    // The expected version line is joined at compile time from the project version macro.
    QTest::newRow("version") << QStringList {"--version"} << QStringList {} << 0
                             << "Kolikkomat " KOLIKKOMAT_PROJECT_VERSION "\n"
                             << QString();
    QTest::newRow("version, platform chosen") << QStringList {"-platform", "xcb;wayland", "-v"} << QStringList {} << 0
                                              << "Kolikkomat " KOLIKKOMAT_PROJECT_VERSION "\n"
                                              << QString();
    QTest::newRow("unknown option") << QStringList {"--bogus"} << QStringList {} << 2 << QString()
                                    << "kolikkomat: unknown option --bogus\n" + english(message::usage);
    QTest::newRow("unknown option in Finnish")
        << QStringList {"-platform", "xcb", "-x"} << QStringList {"LANG=fi_FI.UTF-8"} << 2 << QString()
        << "kolikkomat: tuntematon valitsin -x\n" + finnish(message::usage);
    QTest::newRow("value for a switch in Finnish")
        << QStringList {"--euroiksi=5"} << QStringList {"LANG=fi_FI.UTF-8"} << 2 << QString()
        << "kolikkomat: valitsimelle --euroiksi ei anneta arvoa\n" + finnish(message::usage);
    QTest::newRow("missing value in Finnish")
        << QStringList {"--markoiksi", "-platform"} << QStringList {"LC_MESSAGES=fi_FI.UTF-8"} << 2 << QString()
        << "kolikkomat: valitsin -platform tarvitsee arvon\n" + finnish(message::usage);
    QTest::newRow("value for a switch") << QStringList {"--to-euros=5"} << QStringList {} << 2 << QString()
                                        << "kolikkomat: option --to-euros takes no value\n" + english(message::usage);
    // With DISPLAY and WAYLAND_DISPLAY removed by terminal, opening the window fails with status 1
    // and a message naming DISPLAY.
    QTest::newRow("no display") << QStringList {} << QStringList {} << 1 << QString()
                                << "kolikkomat: no graphical display to open a window on (DISPLAY is not set)\n";
    QTest::newRow("no display, in Finnish")
        << QStringList {"-style", "fusion"} << QStringList {"LANG=fi_FI.UTF-8"} << 1 << QString()
        << "kolikkomat: ei graafista näyttöä, jolle avata ikkuna (DISPLAY ei ole asetettu)\n";
    QTest::newRow("amounts without direction")
        << QStringList {"100"} << QStringList {} << 2 << QString()
        << "kolikkomat: amounts need --euroiksi, --markoiksi or --vuodesta\n" + english(message::usage);
    QTest::newRow("options that cannot be used together, in Finnish")
        << QStringList {"--euroiksi", "--markoiksi"} << QStringList {"LANG=fi_FI.UTF-8"} << 2 << QString()
        << "kolikkomat: valitsimia --euroiksi ja --markoiksi ei voi käyttää yhdessä\n" + finnish(message::usage);
}

void TestCommandLine::answersWithoutDisplay()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, variables);
    QFETCH(int, status);
    QFETCH(QString, out);
    QFETCH(QString, err);

    const Run run = kolikkomat(arguments, variables);
    // Standard error is compared first, so a failing row shows the program's own complaint before
    // any mismatch in output or status.
    QCOMPARE(QString::fromUtf8(run.err), err);
    QCOMPARE(QString::fromUtf8(run.out), out);
    QCOMPARE(run.status, status);
}

void TestCommandLine::helpFitsATerminal()
{
    // QString::size counts UTF-16 units, and each Finnish letter in the help is one unit, so every
    // line is kept under 80 columns.
    for (const CommandLineTexts &texts : {english, finnish}) {
        for (const QString &line : texts.help().split('\n'))
            QVERIFY2(line.size() < 80, qPrintable(line));
    }
}

void TestCommandLine::windowOpensOnChosenPlatform_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("variables");

    // The platform is given in each of the three spellings the parser accepts, and also through
    // QT_QPA_PLATFORM alone.
    QTest::newRow("-platform offscreen") << QStringList {"-platform", "offscreen"} << QStringList {};
    QTest::newRow("--platform=offscreen") << QStringList {"--platform=offscreen"} << QStringList {};
    QTest::newRow("-platform=offscreen") << QStringList {"-platform=offscreen"} << QStringList {};
    QTest::newRow("QT_QPA_PLATFORM") << QStringList {} << QStringList {"QT_QPA_PLATFORM=offscreen"};
    QTest::newRow("Rahanarvo alone") << QStringList {"--rahanarvo", "-platform", "offscreen"} << QStringList {};
    // A refused user table does not keep the money value window from opening, because the program
    // falls back to the built-in table.
    QTest::newRow("Rahanarvo alone, the user's table refused") << QStringList {
        "-platform=offscreen", "--money-value"} << QStringList {"XDG_DATA_HOME=" + indexFiles().badDataHome};
    QTest::newRow("main window with a table")
        << QStringList {"--indeksi", indexFiles().good} << QStringList {"QT_QPA_PLATFORM=offscreen"};
}

void TestCommandLine::windowOpensOnChosenPlatform()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, variables);

    QProcess process;
    process.setProcessEnvironment(terminal(variables));
    process.start(QStringLiteral(KOLIKKOMAT_EXECUTABLE), arguments);
    QVERIFY(process.waitForStarted());
    // The window stays until it is closed: a program still running has opened it.
    const bool ended = process.waitForFinished(2000);
    const QByteArray err = process.readAllStandardError();
    if (!ended) {
        process.kill();
        process.waitForFinished();
    }
    // The test passes only if the program was still running. An exit is reported with its code and
    // its standard error.
    QVERIFY2(!ended,
        qPrintable(QStringLiteral("exited with %1: %2").arg(process.exitCode()).arg(QString::fromLocal8Bit(err))));
}

void TestCommandLine::reportsWriteFailures_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("variables");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<int>("output");
    QTest::addColumn<QString>("err");

    const int full = int(Output::Full), closed = int(Output::Closed);
    // This local QString shadows the namespace-level English texts within this function, and holds
    // the expected English message.
    const QString english = "kolikkomat: cannot write to standard output\n";
    QTest::newRow("help, full") << QStringList {"--help"} << QStringList {} << QByteArray() << full << english;
    QTest::newRow("help, closed") << QStringList {"-h"} << QStringList {} << QByteArray() << closed << english;
    QTest::newRow("version, full") << QStringList {"-v"} << QStringList {} << QByteArray() << full << english;
    QTest::newRow("version, closed") << QStringList {"--version"} << QStringList {} << QByteArray() << closed
                                     << english;
    // The message is localised. The Finnish row checks that the failure text follows LANG as well.
    QTest::newRow("help in Finnish, full") << QStringList {"--help"} << QStringList {"LANG=fi_FI.UTF-8"} << QByteArray()
                                           << full << "kolikkomat: vakiotulosteeseen ei voi kirjoittaa\n";
    QTest::newRow("amounts, full") << QStringList {"--euroiksi", "1"} << QStringList {} << QByteArray() << full
                                   << english;
    QTest::newRow("money value, full") << QStringList {"--vuodesta", "1970", "5"} << QStringList {} << QByteArray()
                                       << full << english;
    // With input on standard input and no standard output, the program must still detect that the
    // write failed and exit with status 1.
    QTest::newRow("rounded from standard input, closed")
        << QStringList {"--euroiksi", "--round"} << QStringList {} << QByteArray("1\n") << closed << english;
    QTest::newRow("standard input, closed")
        << QStringList {"--markoiksi"} << QStringList {} << QByteArray("1\n") << closed << english;
}

void TestCommandLine::reportsWriteFailures()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, variables);
    QFETCH(QByteArray, input);
    QFETCH(int, output);
    QFETCH(QString, err);

    const Run run = kolikkomat(arguments, variables, input, Output(output));
    QCOMPARE(QString::fromUtf8(run.err), err);
    QCOMPARE(run.status, 1);
}

void TestCommandLine::messagesShowAmountsSafely_data()
{
    QTest::addColumn<QByteArray>("amount");
    QTest::addColumn<QString>("shown");

    QTest::newRow("plain") << QByteArray("sata") << "sata";
    QTest::newRow("Finnish letters") << QByteArray("sataviisikymmentä") << "sataviisikymmentä";
    // Control bytes appear as \xNN with two hex digits, so ESC (27) appears as \x1b and the
    // message cannot move the cursor or clear the screen.
    QTest::newRow("terminal escape") << QByteArray("\x1b[2Jx") << "\\x1b[2Jx";
    QTest::newRow("carriage return, tab") << QByteArray("1\r2\t") << "1\\x0d2\\x09";
    // The explicit size 4 is needed because the literal contains a NUL, which would otherwise end
    // the QByteArray at the first byte.
    QTest::newRow("NUL and DEL") << QByteArray("1\0002\x7f", 4) << "1\\x002\\x7f";
    QTest::newRow("C1 control in UTF-8") << QByteArray("\xc2\x9b"
                                                       "2J")
                                         << "\\u009b2J";
    QTest::newRow("bidi override") << QByteArray("\xe2\x80\xae"
                                                 "001")
                                   << "\\u202e001";
    QTest::newRow("bytes that are not UTF-8") << QByteArray("1\xff\xc3") << "1\\xff\\xc3";
    QTest::newRow("overlong encoding") << QByteArray("\xc0\xaf") << "\\xc0\\xaf";
    // An existing backslash is doubled, so the text "\x1b" typed by a user cannot be confused with
    // an escaped ESC byte.
    QTest::newRow("backslash") << QByteArray("1\\x1b") << "1\\\\x1b";
    QTest::newRow("60 characters") << QByteArray(60, '9') << QString(60, '9');
    // The limit is 60 characters of input followed by an ellipsis, so 61 nines show as 60 nines
    // and "…".
    QTest::newRow("61 characters") << QByteArray(61, '9') << QString(60, '9') + u'…';
    QTest::newRow("long, letters of two bytes") << QString(100, u'ä').toUtf8() << QString(60, u'ä') + u'…';
    // The count is of input characters, not of shown text: 70 ESC bytes show as 60 four-character
    // escapes and then the ellipsis.
    QTest::newRow("long, escapes") << QByteArray(70, '\x1b') << QString("\\x1b").repeated(60) + u'…';
}

void TestCommandLine::messagesShowAmountsSafely()
{
    QFETCH(QByteArray, amount);
    QFETCH(QString, shown);
    // The bytes are passed as a string_view of the exact size, so the embedded NUL and the bytes
    // that are not UTF-8 reach shownInMessage unchanged.
    QCOMPARE(shownInMessage(std::string_view(amount.constData(), size_t(amount.size()))), shown);
}

void TestCommandLine::complaints_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("variables");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("out");
    QTest::addColumn<QString>("err");

    const QStringList fi {"LANG=fi_FI.UTF-8"};
    // An unreadable line still produces an empty output line, so output line n always answers
    // input line n. In this row, 100 mk gives 16,8187926461511 EUR on the second line.
    QTest::newRow("terminal escape on a line")
        << QStringList {"--euroiksi"} << QStringList {} << QByteArray("\x1b[2Jx\n100\n")
        << QByteArray("\n16,8187926461511\n") << "kolikkomat: line 1: cannot read the amount \"\\x1b[2Jx\"\n";
    QTest::newRow("escape in an argument")
        << QStringList {"--euroiksi", "\x1b]0;x\x07"} << QStringList {} << QByteArray() << QByteArray("\n")
        << "kolikkomat: cannot read the amount \"\\x1b]0;x\\x07\"\n";
    QTest::newRow("long amount") << QStringList {"--markoiksi", QString(100, 'x')} << fi << QByteArray()
                                 << QByteArray("\n")
                                 << "kolikkomat: summaa \"" + QString(60, 'x') + "…\" ei voi lukea\n";
    // 1e308 can be read, but multiplying it by the mark rate leaves the double range, so the
    // result rather than the amount is reported.
    QTest::newRow("result out of range") << QStringList {"--markoiksi", "1e308"} << QStringList {} << QByteArray()
                                         << QByteArray("\n")
                                         << "kolikkomat: the result for the amount \"1e308\" is out of range\n";
    // The input is 1 followed by 308 zeros, 309 characters in all. It is shown as "1" and 59 zeros
    // plus the ellipsis, keeping to the 60-character limit.
    QTest::newRow("result out of range, Finnish")
        << QStringList {"--to-marks"} << fi << QByteArray("1" + QByteArray(308, '0') + "\n") << QByteArray("\n")
        << "kolikkomat: rivi 1: summan \"1" + QString(59, '0') + "…\" tulos on lukualueen ulkopuolella\n";
    // 1e309 is beyond what a double holds, so the amount itself is out of range, not only the
    // result.
    QTest::newRow("amount out of range") << QStringList {"--euroiksi", "1e309"} << QStringList {} << QByteArray()
                                         << QByteArray("\n") << "kolikkomat: the amount \"1e309\" is out of range\n";
    // A failing line does not stop the others: the first line converts, the second reports its
    // line number, and the run ends with status 1.
    QTest::newRow("amount out of range, Finnish")
        << QStringList {"--euroiksi"} << fi << QByteArray("100\n-1e400\n") << QByteArray("16,8187926461511\n\n")
        << "kolikkomat: rivi 2: summa \"-1e400\" on lukualueen ulkopuolella\n";
}

void TestCommandLine::complaints()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, variables);
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, out);
    QFETCH(QString, err);

    const Run run = kolikkomat(arguments, variables, input);
    QCOMPARE(QString::fromUtf8(run.err), err);
    QCOMPARE(run.out, out);
    QCOMPARE(run.status, 1);
}

void TestCommandLine::bytesNotUtf8ShownAlike_data()
{
    QTest::addColumn<QByteArray>("argument");
    QTest::addColumn<QString>("err");

    QTest::newRow("amount") << QByteArray("1\xff\xc3") << "cannot read the amount \"1\\xff\\xc3\"";
    QTest::newRow("option") << QByteArray("--\xff") << "unknown option --\\xff";
}

// As an argument and as a line of standard input, the same bytes are shown
// the same way.
void TestCommandLine::bytesNotUtf8ShownAlike()
{
    QFETCH(QByteArray, argument);
    QFETCH(QString, err);

    // QProcess passes arguments as text; the shell's printf passes the bytes
    // as they are, each written in octal.
    QString octal;
    // Each byte becomes \0 followed by three octal digits. For example, 0xff becomes \0377, which
    // printf '%b' turns back into that single byte.
    for (const char byte : argument)
        octal += QString::asprintf("\\0%03o", unsigned(static_cast<unsigned char>(byte)));
    QProcess shell;
    shell.setProcessEnvironment(terminal({}));
    // The executable is passed as $0 and the escaped text as $1. The command substitution decodes
    // it into raw bytes, so the program receives an argument that is not valid UTF-8.
    shell.start(QStringLiteral("/bin/sh"),
        {"-c", "exec \"$0\" --euroiksi \"$(printf '%b' \"$1\")\"", QStringLiteral(KOLIKKOMAT_EXECUTABLE), octal});
    QVERIFY(shell.waitForFinished(60000));
    // Only the first line of standard error is compared, because an option mistake is followed by
    // the usage text.
    QCOMPARE(QString::fromUtf8(shell.readAllStandardError()).section('\n', 0, 0), "kolikkomat: " + err);

    // An argument that starts with a dash is an option only on the command line; as a line of
    // standard input it would be read as an amount, so only amounts are compared both ways.
    if (argument.startsWith('-'))
        return;
    const Run run = kolikkomat({"--euroiksi"}, {}, argument + '\n');
    QCOMPARE(QString::fromUtf8(run.err), "kolikkomat: line 1: " + err + "\n");
}

// The table in use is named with its path escaped, as the refused one is.
void TestCommandLine::helpEscapesTablePath()
{
    QTemporaryDir folder;
    // The folder name holds an ESC byte, and the help must name the table path with that byte
    // escaped.
    const QString dataHome = folder.filePath("a\x1b[2Jb");
    QVERIFY(QDir().mkpath(dataHome + "/kolikkomat"));
    QFile table(dataHome + "/kolikkomat/elinkustannusindeksi.csv");
    QVERIFY(table.open(QIODevice::WriteOnly));
    table.write("vuosi;pisteluku\n2026;290000\n");
    table.close();

    const Run run = kolikkomat({"--help"}, {"XDG_DATA_HOME=" + dataHome});
    QCOMPARE(run.status, 0);
    // The raw ESC byte must not appear anywhere in the help, and its escaped form must appear
    // within the table's path.
    QVERIFY2(!run.out.contains('\x1b'), run.out.constData());
    QVERIFY2(run.out.contains("a\\x1b[2Jb/kolikkomat/elinkustannusindeksi.csv"), run.out.constData());
}

void TestCommandLine::moneyValueAndRounding_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("variables");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");
    QTest::addColumn<int>("status");

    const IndexFiles &files = indexFiles();
    const QStringList fi {"LANG=fi_FI.UTF-8"};
    const QStringList none;
    const PriceIndex &builtIn = PriceIndex::builtIn();
    const int latest = builtIn.lastYear();
    // Year mistakes are expected in the exact words the program builds from the built-in table, in
    // English or Finnish as the row asks.
    const auto yearLine = [&builtIn](YearCheck check, int year, bool finnish) {
        return "kolikkomat: " + yearProblemText(check, year, builtIn, finnish) + "\n";
    };

    // Statistics Finland's own worked example.
    QTest::newRow("5 mk of 1970 in 2021")
        << QStringList {"--vuodesta", "1970", "--vuoteen", "2021", "5"} << none << QByteArray() << "7,62\n"
        << QString() << 0;
    // The default end year is the built-in table's last year. The expected figures come from the
    // core, so this row keeps passing when the table grows.
    QTest::newRow("to the latest year by default")
        << QStringList {"--from-year", "1970", "5", "100"} << none << QByteArray()
        << valueByCore("5", 1970, latest) + "\n" + valueByCore("100", 1970, latest) + "\n"
        << QString() << 0;
    // From 1990 to 1990 the value is unchanged, so only rounding shows: 1,005 becomes 1,01 and
    // -2,5 becomes -2,50. Both "viisi" and the empty third line are refused, and the status is 1.
    QTest::newRow("standard input, halves, an unreadable line")
        << QStringList {"--vuodesta", "1990", "--vuoteen", "1990"} << none << QByteArray("1,005\nviisi\n\n-2,5\n")
        << "1,01\n\n\n-2,50\n"
        << "kolikkomat: line 2: cannot read the amount \"viisi\"\nkolikkomat: line 3: cannot read the amount \"\"\n"
        << 1;
    // A money value does not accept an exponent such as "1e3", although a plain conversion reads
    // "1e308".
    QTest::newRow("unreadable in Finnish, exponents are not exact amounts")
        << QStringList {"--vuodesta", "2002", "--vuoteen", "2002"} << fi << QByteArray("1e3\n7\n") << "\n7,00\n"
        << "kolikkomat: rivi 1: summaa \"1e3\" ei voi lukea\n"
        << 1;
    // The year 1914 has a check of its own, separate from years outside the table, whether it is
    // the start year or the end year.
    QTest::newRow("1914") << QStringList {"--vuodesta", "1914", "5"} << none << QByteArray() << QString()
                          << yearLine(YearCheck::Is1914, 1914, false) << 2;
    QTest::newRow("1914 as the end, in Finnish")
        << QStringList {"--vuodesta", "1913", "--vuoteen", "1914", "5"} << fi << QByteArray() << QString()
        << yearLine(YearCheck::Is1914, 1914, true) << 2;
    QTest::newRow("before the table") << QStringList {"--vuodesta", "1859"} << none << QByteArray("5\n") << QString()
                                      << yearLine(YearCheck::OutOfRange, 1859, false) << 2;
    QTest::newRow("after the table, in Finnish")
        << QStringList {"--vuodesta", "2000", "--vuoteen", QString::number(latest + 1), "5"} << fi << QByteArray()
        << QString() << yearLine(YearCheck::OutOfRange, latest + 1, true) << 2;
    QTest::newRow("year not a number") << QStringList {"--vuodesta", "viisi", "5"} << fi << QByteArray() << QString()
                                       << "kolikkomat: Vuosi ”viisi” ei ole vuosiluku.\n"
                                       << 2;
    // An option that needs a value is missing it even when an amount comes before it on the
    // command line.
    QTest::newRow("year missing") << QStringList {"5", "--vuodesta"} << none << QByteArray() << QString()
                                  << "kolikkomat: option --vuodesta needs a value\n"
                                  << 2;
    QTest::newRow("a direction with the money value")
        << QStringList {"--euroiksi", "--vuodesta", "1970", "5"} << none << QByteArray() << QString()
        << "kolikkomat: options --vuodesta and --euroiksi cannot be used together\n" + english(message::usage) << 2;

    // A double gives 1,00 and 2972,86 for these exact halves.
    QTest::newRow("rounded to cents, a half")
        << QStringList {"--euroiksi", "--round", "5,97545865"} << none << QByteArray() << "1,01\n"
        << QString() << 0;
    // 500 × 5,94573 = 2972,865, which becomes 2972,87, and the negative amount mirrors it. 0,001 ×
    // 5,94573 ≈ 0,0059, which rounds up to 0,01. LC_ALL=C still gives decimal commas.
    QTest::newRow("rounded to pennies, halves away from zero, C locale")
        << QStringList {"--markoiksi", "--pyöristä", "--", "500", "-500", "0,001"} << QStringList {"LC_ALL=C"}
        << QByteArray() << "2972,87\n-2972,87\n0,01\n"
        << QString() << 0;
    QTest::newRow("rounded from standard input")
        << QStringList {"--pyorista", "--to-euros"} << fi << QByteArray("100\n1,5e3\n") << "16,82\n\n"
        << "kolikkomat: rivi 2: summaa \"1,5e3\" ei voi lukea\n"
        << 1;
    // A rounded result must be below 10^30, and 10^30 euros in marks is above that, so the message
    // states the limit.
    QTest::newRow("rounded result out of range")
        << QStringList {"--markoiksi", "--round", "1" + QString(30, '0')} << none << QByteArray() << "\n"
        << "kolikkomat: the result for the amount \"1" + QString(30, '0')
            + "\" is out of range: it must be below 10^30\n"
        << 1;
    // 1000 digits are read and found too large; one character more is not read.
    QTest::newRow("amount too long to read exactly")
        << QStringList {"--euroiksi", "--round"} << none
        << QByteArray(QByteArray(1000, '1') + "\n" + QByteArray(1001, '1') + "\n") << "\n\n"
        << "kolikkomat: line 1: the result for the amount \"" + QString(60, '1')
            + "…\" is out of range: it must be below 10^30\n"
              "kolikkomat: line 2: the amount \""
            + QString(60, '1') + "…\" is longer than 1000 characters\n"
        << 1;
    // Money values keep to the same 10^30 limit: 10^30 marks of 1860 in 2025 money lies above it.
    QTest::newRow("money value out of range, in Finnish") << QStringList {"--vuodesta", "1860", "--vuoteen", "2025"}
                                                          << fi << QByteArray("1" + QByteArray(30, '0') + "\n") << "\n"
                                                          << "kolikkomat: rivi 1: summan \"1" + QString(30, '0')
            + "\" tulos on lukualueen ulkopuolella: sen on oltava alle 10^30\n"
                                                          << 1;

    // With a decimal point, the figures are those of the plain conversion with only the separator
    // changed, such as 100 mk giving 16.8187926461511.
    QTest::newRow("point, display's figures") << QStringList {"--euroiksi", "--decimal-point", "100", "1"} << none
                                              << QByteArray() << "16.8187926461511\n0.168187926461511\n"
                                              << QString() << 0;
    QTest::newRow("point, rounded") << QStringList {"--desimaalipiste", "--markoiksi", "--round"} << fi
                                    << QByteArray("500\n0,5\n") << "2972.87\n2.97\n"
                                    << QString() << 0;
    QTest::newRow("point, money value") << QStringList {"--vuodesta", "1970", "--vuoteen", "2021", "--desimaalipiste",
        "5"} << none << QByteArray() << "7.62\n"
                                        << QString() << 0;

    // The expected figures follow from the good table's points, as traced where the table is
    // written.
    QTest::newRow("table given") << QStringList {"--indeksi", files.good, "--vuodesta", "1970", "--vuoteen", "2021",
        "5"} << none << QByteArray()
                                 << "1,68\n"
                                 << QString() << 0;
    // With a given table and no --vuoteen, the end year is that table's last year, 2026, so 5 mk
    // of 1970 gives 2,52.
    QTest::newRow("table given: its latest year, years outside it")
        << QStringList {"--index-file", files.good, "--vuodesta", "1970", "5"} << none << QByteArray() << "2,52\n"
        << QString() << 0;
    // The year check uses the given table's years, so 2030 is out of range and reported with that
    // table's limits.
    QTest::newRow("table given lacks the year")
        << QStringList {"--index-file", files.good, "--vuodesta", "2030", "5"} << none << QByteArray() << QString()
        << "kolikkomat: " + yearProblemText(YearCheck::OutOfRange, 2030, chooseIndex(files.good).index, false) + "\n"
        << 2;
    QTest::newRow("table in the data directory")
        << QStringList {"--vuodesta", "1970", "--vuoteen", "2021", "5"}
        << QStringList {"XDG_DATA_HOME=" + files.dataHome} << QByteArray() << "1,68\n"
        << QString() << 0;
    // A table the user named is never quietly swapped for the built-in one.
    QTest::newRow("table given is missing")
        << QStringList {"--indeksi", files.missing, "--vuodesta", "1970", "--vuoteen", "2021", "5"} << none
        << QByteArray() << QString() << refusedGiven(files.missing, false) << 2;
    // The table is refused before standard input is read, so the two input lines produce no output
    // at all.
    QTest::newRow("table given is malformed, standard input left unread")
        << QStringList {"--indeksi", files.malformed, "--vuodesta", "1970", "--vuoteen", "2021"} << none
        << QByteArray("5\n5\n") << QString() << refusedGiven(files.malformed, false) << 2;
    QTest::newRow("table given repeats a year, in Finnish")
        << QStringList {"--index-file=" + files.duplicate, "--vuodesta", "1970", "5"} << fi << QByteArray() << QString()
        << refusedGiven(files.duplicate, true) << 2;
    // Giving a directory as the table fails to read. That refusal is reported, and the invalid
    // year 1914 is not.
    QTest::newRow("table given cannot be read, said before a wrong year")
        << QStringList {"--indeksi", files.folder.path(), "--vuodesta", "1914", "5"} << none << QByteArray()
        << QString() << refusedGiven(files.folder.path(), false) << 2;
    // A refused user table falls back to the built-in one. The notice goes to standard error while
    // the status stays 0, and the values match those of the built-in table.
    QTest::newRow("the user's table refused: the built-in one, the status unchanged")
        << QStringList {"--vuodesta", "1970", "--vuoteen", "2021"} << QStringList {"XDG_DATA_HOME=" + files.badDataHome}
        << QByteArray("5\n5\n") << "7,62\n7,62\n"
        << "kolikkomat: " + indexChoiceText(chooseIndex(files.badInDataHome), false) + "\n"
        << 0;
}

void TestCommandLine::moneyValueAndRounding()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, variables);
    QFETCH(QByteArray, input);
    QFETCH(QString, out);
    QFETCH(QString, err);
    QFETCH(int, status);

    const Run run = kolikkomat(arguments, variables, input);
    QCOMPARE(QString::fromUtf8(run.err), err);
    QCOMPARE(QString::fromUtf8(run.out), out);
    QCOMPARE(run.status, status);
}

void TestCommandLine::helpsTableUpdateWorksAsWritten()
{
    // The example as a user would copy it from the help into the file the help names.
    QFile help(QStringLiteral(KOLIKKOMAT_HELP_SOURCE));
    QVERIFY(help.open(QIODevice::ReadOnly));
    const QRegularExpressionMatch pre
        = QRegularExpression(R"(<pre id="paivitysesimerkki">([^<]*)</pre>)").match(QString::fromUtf8(help.readAll()));
    QVERIFY(pre.hasMatch());
    const QString example = pre.captured(1);
    // An '&' would mean an HTML entity, whose text in the file would differ from what a user sees
    // and copies.
    QVERIFY2(!example.contains('&'), "the example must read the same as a file");
    QTemporaryDir dataHome;
    QVERIFY(QDir().mkpath(dataHome.filePath("kolikkomat")));
    QFile file(dataHome.filePath("kolikkomat/elinkustannusindeksi.csv"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(example.toUtf8() + "\n");
    file.close();
    const QStringList variables {"XDG_DATA_HOME=" + dataHome.path()};

    // The years it does not list keep the built-in values.
    Run run = kolikkomat({"--vuodesta", "1970", "--vuoteen", "2021", "5"}, variables);
    QCOMPARE(QString::fromUtf8(run.err), QString());
    QCOMPARE(run.out, QByteArray("7,62\n"));
    QCOMPARE(run.status, 0);

    // 100 euros of 2021 in the money of each year it lists, by its value.
    const double base = PriceIndex::builtIn().points(2021);
    // Counts the years actually checked, so an example with no data lines cannot pass without
    // checking anything.
    int listed = 0;
    for (const QString &line : example.split('\n')) {
        const QStringList fields = line.split(';');
        bool isYear = false;
        const int year = fields.value(0).toInt(&isYear);
        // Comment lines and the header, whose first field is not a number, are skipped.
        if (line.startsWith('#') || !isYear)
            continue;
        ++listed;
        // The expected answers are formatted in euros, which holds only for years from 2002 on.
        QVERIFY2(year >= 2002, "the expected answers here are in euros");
        const double value = QString(fields.value(1)).replace(',', '.').toDouble();
        // 100 euros are worth 100 × value / base in that year, and 100 times that is the number of
        // cents. For instance, a value equal to base gives 10000 cents, or 100,00.
        const qint64 cents = qRound64(10000 * value / base);
        // The euros are cents divided by 100, and the cents are the remainder, padded to two
        // digits, so 105 cents read as "1,05".
        const QString expected = QStringLiteral("%1,%2\n").arg(cents / 100).arg(cents % 100, 2, 10, QLatin1Char('0'));
        run = kolikkomat({"--vuodesta", "2021", "--vuoteen", QString::number(year), "100"}, variables);
        QCOMPARE(QString::fromUtf8(run.err), QString());
        QCOMPARE(QString::fromUtf8(run.out), expected);
    }
    QVERIFY(listed > 0);
}

void TestCommandLine::updatesTable()
{
    QTemporaryDir dataHome;
    const QString path = dataHome.filePath("kolikkomat/elinkustannusindeksi.csv");
    const QStringList variables {"XDG_DATA_HOME=" + dataHome.path(), "no_proxy=127.0.0.1"};
    const Rows rows = publishedRows();
    // Four answers are queued, a description and a dataset for each of the two update runs below.
    // The server answers them in order.
    RecordedServer server({ok(description(rows)), ok(dataset(rows)), ok(description(rows)), ok(dataset(rows))});

    Run run = kolikkomat({"--päivitä-indeksi", "--osoite", server.url().toString()}, variables);
    QCOMPARE(QString::fromUtf8(run.err), QString());
    QCOMPARE(QString::fromUtf8(run.out),
        "Table updated: years 1860–2026. New year 2026, value 289,765.4. Saved to " + path + ". Fetched from "
            + server.url().toString() + ".\n");
    QCOMPARE(run.status, 0);
    // The first update makes exactly two requests, so the last two answers are left for the second
    // run.
    QCOMPARE(server.requests.size(), 2);
    IndexFileError error;
    // The saved file must load again with the program's own reader. If it does not, the reason for
    // the refusal is shown.
    const std::optional<PriceIndex> saved = PriceIndex::readFile(path, &error);
    QVERIFY2(saved, qPrintable(indexFileErrorText(error, path, false)));

    // The new year is there for the next command, without --indeksi.
    run = kolikkomat({"--vuodesta", "2025", "--vuoteen", "2026", "100"}, variables);
    QCOMPARE(QString::fromUtf8(run.err), QString());
    // The program merges the saved table into the built-in one, so the expected value is computed
    // from the same merge.
    const PriceIndex inUse = PriceIndex::builtIn().updatedBy(*saved);
    QCOMPARE(QString::fromUtf8(run.out),
        roundedText(*moneyValue(*readAmount(QStringLiteral("100"), QLocale::c()), 2025, 2026, inUse)) + "\n");
    QCOMPARE(run.status, 0);

    // The second update finds the table already up to date and must not rewrite the file, so its
    // bytes are compared before and after.
    const QByteArray before = readAll(path);
    run = kolikkomat(
        {"--update-index", "--url", server.url().toString()}, variables + QStringList {"LANG=fi_FI.UTF-8"});
    QCOMPARE(QString::fromUtf8(run.out),
        "Taulukko on jo ajan tasalla: vuodet 1860–2026. Haettu osoitteesta " + server.url().toString() + ".\n");
    QCOMPARE(run.status, 0);
    QCOMPARE(readAll(path), before);
}

void TestCommandLine::refusedUpdateLeavesTable_data()
{
    // Each row queues the server's answers in the order the program requests them.
    QTest::addColumn<QList<QByteArray>>("answers");
    QTest::addColumn<QString>("err");

    const Rows rows = publishedRows();
    const QByteArray meta = ok(description(rows));
    // "%1" stands for the address of the table list.
    QTest::newRow("404, not in the table list")
        << QList<QByteArray> {http(404, "Not Found", "{}"), ok(tableList({"11xz.px"}))}
        << "The server 127.0.0.1 answered with status 404 Not Found. The table list at %1 holds no table 11xy. "
           "--osoite takes another address.";
    QTest::newRow("not JSON") << QList<QByteArray> {meta, ok("<html>Huoltokatko</html>")}
                              << "The answer is not JSON (illegal value, at offset 1).";
    QTest::newRow("a built-in year differs")
        << QList<QByteArray> {meta, ok(dataset(changed("1950", "1232")))}
        << "The value 1,232 for 1950, rounded, does not match the program's own value 9,891, so the table is not the "
           "same series.";
}

void TestCommandLine::refusedUpdateLeavesTable()
{
    QFETCH(QList<QByteArray>, answers);
    QFETCH(QString, err);

    QTemporaryDir dataHome;
    const QString path = dataHome.filePath("kolikkomat/elinkustannusindeksi.csv");
    QVERIFY(QDir().mkpath(dataHome.filePath("kolikkomat")));
    // A table of the user's own that must survive a failed update byte for byte.
    const QByteArray table = "# oma\nvuosi;pisteluku\n2026;290000\n";
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(table) == table.size());
    file.close();
    RecordedServer server(answers);

    const Run run = kolikkomat({"--update-index", "--url", server.url().toString()},
        {"XDG_DATA_HOME=" + dataHome.path(), "no_proxy=127.0.0.1"});
    // The table list's address is the server URL with its last path part and trailing slash
    // removed. It replaces "%1" in the row's message.
    const QString list = server.url().adjusted(QUrl::RemoveFilename | QUrl::StripTrailingSlash).toString();
    QCOMPARE(QString::fromUtf8(run.err), "kolikkomat: " + err.replace("%1", list) + "\n");
    QCOMPARE(run.out, QByteArray());
    QCOMPARE(run.status, 1);
    // A refused update writes nothing on standard output, ends with status 1, and leaves the
    // existing table unchanged.
    QCOMPARE(readAll(path), table);
}

void TestCommandLine::updateWithoutModuleFails_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("variables");
    QTest::addColumn<QString>("err");
    // Beside the program where the module belongs, if any.
    QTest::addColumn<QString>("module");

    QTest::newRow("Finnish") << QStringList {"--päivitä-indeksi"} << QStringList {"LANG=fi_FI.UTF-8"}
                             << "kolikkomat: Päivitysosaa ei voitu ladata, joten taulukkoa ei päivitetty: "
                             << QString();
    QTest::newRow("English") << QStringList {"--update-index", "--url", "http://127.0.0.1:9/x"} << QStringList {}
                             << "kolikkomat: The update module could not be loaded, so the table was not updated: "
                             << QString();
    // A module from another build placed where the program looks must be rejected, and the message
    // must name the reason.
    QTest::newRow("a module of another build")
        << QStringList {"--update-index", "--url", "http://127.0.0.1:9/x"} << QStringList {}
        << "kolikkomat: The update module could not be loaded, so the table was not updated: "
        << QStringLiteral(KOLIKKOMAT_OTHER_BUILD_MODULE);
}

// The program copied where nothing of its own lies beside it, or a module
// that is not its own.
void TestCommandLine::updateWithoutModuleFails()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, variables);
    QFETCH(QString, err);
    QFETCH(QString, module);

    QTemporaryDir folder;
    // A copy of the executable in an empty folder has nothing beside it, so no update module can
    // be found next to it.
    const QString alone = folder.filePath("bin/kolikkomat");
    QVERIFY(QDir().mkpath(folder.filePath("bin")));
    QVERIFY(QFile::copy(QStringLiteral(KOLIKKOMAT_EXECUTABLE), alone));
    if (!module.isEmpty()) {
        // KOLIKKOMAT_MODULE_PATH is relative to the copy's folder, and its parent directories are
        // created before the module is copied there.
        const QString modulePath = folder.filePath(KOLIKKOMAT_MODULE_PATH);
        QVERIFY(QDir().mkpath(QFileInfo(modulePath).absolutePath()));
        QVERIFY(QFile::copy(module, modulePath));
    }
    QTemporaryDir dataHome;

    const Run run
        = kolikkomat(arguments, variables + QStringList {"XDG_DATA_HOME=" + dataHome.path()}, {}, Output::Pipe, alone);
    // Only the start of the message is fixed. The rest depends on where the program looked and is
    // checked below.
    QVERIFY2(QString::fromUtf8(run.err).startsWith(err), run.err.constData());
    // Says where it looked, and why the module there would not do.
    QVERIFY2(run.err.contains(folder.path().toUtf8()), run.err.constData());
    // The ending that names another build is expected only in the row that placed such a module.
    QCOMPARE(run.err.endsWith("indexupdate.so: it is of another build\n"), !module.isEmpty());
    QCOMPARE(run.out, QByteArray());
    QCOMPARE(run.status, 1);
    // A failed load must leave the data home empty: no table file and no kolikkomat folder.
    QVERIFY(QDir(dataHome.path()).isEmpty());
}

void TestCommandLine::convertsArguments()
{
    // 100 mk / 5,94573 = 16,8187926461511 EUR and 12,5 / 5,94573 ≈ 2,10234908076889. "sata" gives
    // an empty line between them and status 1.
    Run run = kolikkomat({"--euroiksi", "100", "sata", "12,5"});
    QCOMPARE(run.out, QByteArray("16,8187926461511\n\n2,10234908076889\n"));
    QCOMPARE(run.err, QByteArray("kolikkomat: cannot read the amount \"sata\"\n"));
    QCOMPARE(run.status, 1);

    // A product beyond the double range does not convert, as in the window.
    run = kolikkomat({"--to-marks", "--", "1e308", "-1", "1e307"}, {"LANG=fi_FI.UTF-8"});
    QCOMPARE(run.out, QByteArray("\n-5,94573\n5,94573E+307\n"));
    QCOMPARE(run.err, QString::fromUtf8("kolikkomat: summan \"1e308\" tulos on lukualueen ulkopuolella\n").toUtf8());
    QCOMPARE(run.status, 1);

    // Converting to marks multiplies by 5,94573: 12,5 gives 74,321625. The figures are shown
    // without rounding.
    run = kolikkomat({"--markoiksi", "1", "12,5"});
    QCOMPARE(run.out, QByteArray("5,94573\n74,321625\n"));
    QCOMPARE(run.err, QByteArray());
    QCOMPARE(run.status, 0);
}

void TestCommandLine::convertsStandardInput()
{
    // The last line has no newline and is still read. The CR before the newline is dropped, so 500
    // gives 2972,865, and "-,5" gives -2,972865. The empty line and "12 ,5" are refused.
    Run run = kolikkomat({"--markoiksi"}, {"LANG=fi_FI.UTF-8"}, "1\n\n12 ,5\n500\r\n-,5");
    QCOMPARE(run.out, QByteArray("5,94573\n\n\n2972,865\n-2,972865\n"));
    QCOMPARE(QString::fromUtf8(run.err),
        QStringLiteral("kolikkomat: rivi 2: summaa \"\" ei voi lukea\n"
                       "kolikkomat: rivi 3: summaa \"12 ,5\" ei voi lukea\n"));
    QCOMPARE(run.status, 1);

    // Qt's platform option is accepted before a conversion that reads standard input, and 5,94573
    // mk gives exactly 1 euro.
    run = kolikkomat({"-platform", "xcb;wayland", "--to-euros"}, {}, "100\n5,94573\n");
    QCOMPARE(run.out, QByteArray("16,8187926461511\n1\n"));
    QCOMPARE(run.err, QByteArray());
    QCOMPARE(run.status, 0);

    // Empty input produces no lines and no failure, so the status is 0.
    run = kolikkomat({"--euroiksi"}, {}, QByteArray());
    QCOMPARE(run.out, QByteArray());
    QCOMPARE(run.status, 0);
}

void TestCommandLine::figuresAreTheDisplays_data()
{
    QTest::addColumn<QString>("locale");
    // C and POSIX are included besides several national locales, so that figures are checked where
    // the locale itself gives no decimal comma.
    for (const char *locale : {"C", "POSIX", "en_US", "fi_FI", "sv_SE", "de_DE", "fr_FR"})
        QTest::newRow(locale) << QString::fromLatin1(locale);
}

void TestCommandLine::figuresAreTheDisplays()
{
    QFETCH(QString, locale);
    // The amounts cover spaces, a missing integer or fraction part, thousands separators, a point
    // instead of a comma, a long figure, a tiny amount, exponents, a word and zero.
    const QStringList amounts {"100", " 12,5", ",5", "7,", "1 000", "1.234,5", "12.5", "5945730000000000", "0,00001",
        "1e400", "1,5e3", "sata", "0"};
    const QLocale numbers = numberLocale(QLocale(locale));
    // Locales with a region get .UTF-8, so "fi_FI" gives LC_ALL=fi_FI.UTF-8, while "C" and "POSIX"
    // are passed as they are.
    const QString variable = QStringLiteral("LC_ALL=") + locale + (locale.contains('_') ? ".UTF-8" : "");

    for (const bool toMarks : {false, true}) {
        QString expected;
        for (const QString &amount : amounts) {
            // A fresh form and logic for each amount, so no display state from one amount carries
            // over into the next.
            Form1Fields form;
            Module1 module;
            Form1Logic logic(form, module, numbers);
            form.display = amount;
            form.option1Selected = toMarks;
            logic.Command14_Click();
            // An unchanged display means the window did not convert the amount, which the command
            // line answers with an empty line; otherwise the expected line is the displayed
            // figure.
            expected += (form.display == amount ? QString() : displayFigure(form.display)) + QLatin1Char('\n');
        }
        // All amounts go in on standard input at once, so the whole output must match the window
        // line for line in this locale and direction.
        const Run run = kolikkomat({toMarks ? "--markoiksi" : "--euroiksi"}, {variable}, amounts.join('\n').toUtf8());
        QCOMPARE(QString::fromUtf8(run.out), expected);
    }
}

// Runs the tests with a QCoreApplication, which gives the event loop that QSignalSpy::wait needs
// without opening any display in the test itself.
QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
