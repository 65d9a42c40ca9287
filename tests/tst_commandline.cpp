#include "calculator/displayfigure.h"
#include "calculator/form1logic.h"
#include "calculator/numbertext.h"
#include "commandline/commandline.h"
#include "commandline/commandlinetexts.h"
#include "finnishlocale.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTest>

namespace {
const CommandLineTexts &english = commandLineTexts(QLocale(QLocale::English));
const CommandLineTexts &finnish = commandLineTexts(finnishLocale());

struct Run
{
    int status = -1;
    QByteArray out;
    QByteArray err;
};

// A terminal without any graphical display, in the locale given by the variables.
QProcessEnvironment terminal(const QStringList &variables)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *name :
        {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "LANGUAGE", "LC_ALL", "LC_MESSAGES", "LC_NUMERIC", "LANG"})
        environment.remove(QString::fromLatin1(name));
    for (const QString &variable : variables)
        environment.insert(variable.section(QLatin1Char('='), 0, 0), variable.section(QLatin1Char('='), 1));
    return environment;
}

enum class Output { Pipe, Full, Closed };

// The built program, as a user starts it from such a terminal.
Run kolikkomat(const QStringList &arguments, const QStringList &variables = {}, const QByteArray &input = {},
    Output output = Output::Pipe)
{
    QProcess process;
    process.setProcessEnvironment(terminal(variables));
    if (output == Output::Full)
        process.setStandardOutputFile(QStringLiteral("/dev/full"));
    if (output == Output::Closed) {
        process.start(QStringLiteral("/bin/sh"),
            QStringList {"-c", "exec \"$0\" \"$@\" >&-", QStringLiteral(KOLIKKOMAT_EXECUTABLE)} + arguments);
    } else {
        process.start(QStringLiteral(KOLIKKOMAT_EXECUTABLE), arguments);
    }
    Run run;
    if (!process.waitForStarted())
        return run;
    process.write(input);
    process.closeWriteChannel();
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return run;
    run.status = process.exitCode();
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}
} // namespace

class TestCommandLine : public QObject
{
    Q_OBJECT

private slots:
    void parse_data();
    void parse();
    void answersWithoutDisplay_data();
    void answersWithoutDisplay();
    void windowOpensOnChosenPlatform_data();
    void windowOpensOnChosenPlatform();
    void reportsWriteFailures_data();
    void reportsWriteFailures();
    void messagesShowAmountsSafely_data();
    void messagesShowAmountsSafely();
    void complaints_data();
    void complaints();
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

    const int window = CommandLine::OpenWindow, convert = CommandLine::Convert, wrong = CommandLine::Mistake;
    const int toEuros = int(Direction::MarksToEuros), toMarks = int(Direction::EurosToMarks);
    const auto row = [](const char *name, const QStringList &arguments, int action, int direction = 0,
                         const QStringList &amounts = {}, const QString &mistake = {}) {
        QTest::newRow(name) << arguments << action << direction << amounts << mistake;
    };
    row("nothing", {}, window);
    row("Qt's platform", {"-platform", "xcb"}, window);
    row("platforms chosen before the window", {"-platform", "xcb;wayland"}, window);
    row("Qt's options with two dashes and values", {"--platform", "offscreen", "-style=fusion", "-reverse"}, window);
    row("to euros", {"--euroiksi", "100", "12,5"}, convert, toEuros, {"100", "12,5"});
    row("to marks, in English", {"--to-marks"}, convert, toMarks);
    row("platform among the amounts", {"--to-euros", "100", "-platform", "xcb;wayland", "12,5"}, convert, toEuros,
        {"100", "12,5"});
    row("negative amount after --", {"--markoiksi", "--", "-100", "-platform"}, convert, toMarks,
        {"-100", "-platform"});
    row("help", {"-h"}, CommandLine::ShowHelp);
    row("help before conversion", {"--euroiksi", "--help", "100"}, CommandLine::ShowHelp);
    row("version", {"-v"}, CommandLine::ShowVersion);
    row("version with a platform", {"-platform", "xcb", "--version"}, CommandLine::ShowVersion);
    row("unknown", {"--bogus"}, wrong, 0, {}, "unknown option --bogus");
    row("unknown single dash", {"-x", "-y"}, wrong, 0, {}, "unknown option -x");
    row("negative amount without --", {"--euroiksi", "-100"}, wrong, 0, {}, "unknown option -100");
    row("both directions", {"--euroiksi", "--to-marks"}, wrong, 0, {}, english.twoDirections);
    row("amounts without a direction", {"100"}, wrong, 0, {}, english.amountsWithoutDirection);
    row("Qt option without its value", {"-platform"}, wrong, 0, {}, "option -platform needs a value");
    row("value option last after another", {"--euroiksi", "-style", "fusion", "-style"}, wrong, 0, {},
        "option -style needs a value");
    row("value for a switch", {"--euroiksi=5"}, wrong, 0, {}, "option --euroiksi takes no value");
    row("value for a single-dash switch", {"-reverse=1", "--euroiksi"}, wrong, 0, {}, "option -reverse takes no value");
    row("a value after = is the option's", {"-platform=xcb", "--euroiksi", "1"}, convert, toEuros, {"1"});
    row("escape in an option", {"--\x1b[2J"}, wrong, 0, {}, "unknown option --\\x1b[2J");
}

void TestCommandLine::parse()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, action);
    QFETCH(int, direction);
    QFETCH(QStringList, amounts);
    QFETCH(QString, mistake);

    const CommandLine command = parseCommandLine(QStringList {"kolikkomat"} + arguments, english);
    QCOMPARE(int(command.action), action);
    QCOMPARE(command.mistake, mistake);
    if (action == CommandLine::Convert) {
        QCOMPARE(int(command.direction), direction);
        QCOMPARE(command.amounts, amounts);
    }
}

void TestCommandLine::answersWithoutDisplay_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("variables");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");

    QTest::newRow("help") << QStringList {"--help"} << QStringList {} << 0 << english.help << QString();
    QTest::newRow("help in Finnish") << QStringList {"-h"} << QStringList {"LANG=fi_FI.UTF-8"} << 0 << finnish.help
                                     << QString();
    QTest::newRow("help, Finnish messages")
        << QStringList {"-h"} << QStringList {"LC_MESSAGES=fi_FI.UTF-8"} << 0 << finnish.help << QString();
    QTest::newRow("version") << QStringList {"--version"} << QStringList {} << 0
                             << "Kolikkomat " KOLIKKOMAT_PROJECT_VERSION "\n"
                             << QString();
    QTest::newRow("version, platform chosen") << QStringList {"-platform", "xcb;wayland", "-v"} << QStringList {} << 0
                                              << "Kolikkomat " KOLIKKOMAT_PROJECT_VERSION "\n"
                                              << QString();
    QTest::newRow("unknown option") << QStringList {"--bogus"} << QStringList {} << 2 << QString()
                                    << "kolikkomat: unknown option --bogus\n" + english.usage;
    QTest::newRow("unknown option in Finnish")
        << QStringList {"-platform", "xcb", "-x"} << QStringList {"LANG=fi_FI.UTF-8"} << 2 << QString()
        << "kolikkomat: tuntematon valitsin -x\n" + finnish.usage;
    QTest::newRow("value for a switch in Finnish")
        << QStringList {"--euroiksi=5"} << QStringList {"LANG=fi_FI.UTF-8"} << 2 << QString()
        << "kolikkomat: valitsimelle --euroiksi ei anneta arvoa\n" + finnish.usage;
    QTest::newRow("missing value in Finnish")
        << QStringList {"--markoiksi", "-platform"} << QStringList {"LC_MESSAGES=fi_FI.UTF-8"} << 2 << QString()
        << "kolikkomat: valitsin -platform tarvitsee arvon\n" + finnish.usage;
    QTest::newRow("value for a switch") << QStringList {"--to-euros=5"} << QStringList {} << 2 << QString()
                                        << "kolikkomat: option --to-euros takes no value\n" + english.usage;
    QTest::newRow("no display") << QStringList {} << QStringList {} << 1 << QString()
                                << "kolikkomat: no graphical display to open a window on (DISPLAY is not set)\n";
    QTest::newRow("no display, in Finnish")
        << QStringList {"-style", "fusion"} << QStringList {"LANG=fi_FI.UTF-8"} << 1 << QString()
        << "kolikkomat: ei graafista näyttöä, jolle avata ikkuna (DISPLAY ei ole asetettu)\n";
    QTest::newRow("amounts without direction")
        << QStringList {"100"} << QStringList {} << 2 << QString()
        << "kolikkomat: " + english.amountsWithoutDirection + "\n" + english.usage;
}

void TestCommandLine::answersWithoutDisplay()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, variables);
    QFETCH(int, status);
    QFETCH(QString, out);
    QFETCH(QString, err);

    const Run run = kolikkomat(arguments, variables);
    QCOMPARE(QString::fromUtf8(run.err), err);
    QCOMPARE(QString::fromUtf8(run.out), out);
    QCOMPARE(run.status, status);
}

void TestCommandLine::windowOpensOnChosenPlatform_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("variables");

    QTest::newRow("-platform offscreen") << QStringList {"-platform", "offscreen"} << QStringList {};
    QTest::newRow("--platform=offscreen") << QStringList {"--platform=offscreen"} << QStringList {};
    QTest::newRow("-platform=offscreen") << QStringList {"-platform=offscreen"} << QStringList {};
    QTest::newRow("QT_QPA_PLATFORM") << QStringList {} << QStringList {"QT_QPA_PLATFORM=offscreen"};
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
    const QString english = "kolikkomat: cannot write to standard output\n";
    QTest::newRow("help, full") << QStringList {"--help"} << QStringList {} << QByteArray() << full << english;
    QTest::newRow("help, closed") << QStringList {"-h"} << QStringList {} << QByteArray() << closed << english;
    QTest::newRow("version, full") << QStringList {"-v"} << QStringList {} << QByteArray() << full << english;
    QTest::newRow("version, closed") << QStringList {"--version"} << QStringList {} << QByteArray() << closed
                                     << english;
    QTest::newRow("help in Finnish, full") << QStringList {"--help"} << QStringList {"LANG=fi_FI.UTF-8"} << QByteArray()
                                           << full << "kolikkomat: vakiotulosteeseen ei voi kirjoittaa\n";
    QTest::newRow("amounts, full") << QStringList {"--euroiksi", "1"} << QStringList {} << QByteArray() << full
                                   << english;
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
    QTest::newRow("terminal escape") << QByteArray("\x1b[2Jx") << "\\x1b[2Jx";
    QTest::newRow("carriage return, tab") << QByteArray("1\r2\t") << "1\\x0d2\\x09";
    QTest::newRow("NUL and DEL") << QByteArray("1\0002\x7f", 4) << "1\\x002\\x7f";
    QTest::newRow("C1 control in UTF-8") << QByteArray("\xc2\x9b"
                                                       "2J")
                                         << "\\u009b2J";
    QTest::newRow("bidi override") << QByteArray("\xe2\x80\xae"
                                                 "001")
                                   << "\\u202e001";
    QTest::newRow("bytes that are not UTF-8") << QByteArray("1\xff\xc3") << "1\\xff\\xc3";
    QTest::newRow("overlong encoding") << QByteArray("\xc0\xaf") << "\\xc0\\xaf";
    QTest::newRow("backslash") << QByteArray("1\\x1b") << "1\\\\x1b";
    QTest::newRow("60 characters") << QByteArray(60, '9') << QString(60, '9');
    QTest::newRow("61 characters") << QByteArray(61, '9') << QString(60, '9') + u'…';
    QTest::newRow("long, letters of two bytes") << QString(100, u'ä').toUtf8() << QString(60, u'ä') + u'…';
    QTest::newRow("long, escapes") << QByteArray(70, '\x1b') << QString("\\x1b").repeated(60) + u'…';
}

void TestCommandLine::messagesShowAmountsSafely()
{
    QFETCH(QByteArray, amount);
    QFETCH(QString, shown);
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
    QTest::newRow("terminal escape on a line")
        << QStringList {"--euroiksi"} << QStringList {} << QByteArray("\x1b[2Jx\n100\n")
        << QByteArray("\n16,8187926461511\n") << "kolikkomat: line 1: cannot read the amount \"\\x1b[2Jx\"\n";
    QTest::newRow("escape in an argument")
        << QStringList {"--euroiksi", "\x1b]0;x\x07"} << QStringList {} << QByteArray() << QByteArray("\n")
        << "kolikkomat: cannot read the amount \"\\x1b]0;x\\x07\"\n";
    QTest::newRow("long amount") << QStringList {"--markoiksi", QString(100, 'x')} << fi << QByteArray()
                                 << QByteArray("\n")
                                 << "kolikkomat: summaa \"" + QString(60, 'x') + "…\" ei voi lukea\n";
    QTest::newRow("result out of range") << QStringList {"--markoiksi", "1e308"} << QStringList {} << QByteArray()
                                         << QByteArray("\n")
                                         << "kolikkomat: the result for the amount \"1e308\" is out of range\n";
    QTest::newRow("result out of range, Finnish")
        << QStringList {"--to-marks"} << fi << QByteArray("1" + QByteArray(308, '0') + "\n") << QByteArray("\n")
        << "kolikkomat: rivi 1: summan \"1" + QString(59, '0') + "…\" tulos on lukualueen ulkopuolella\n";
    QTest::newRow("amount out of range") << QStringList {"--euroiksi", "1e309"} << QStringList {} << QByteArray()
                                         << QByteArray("\n") << "kolikkomat: the amount \"1e309\" is out of range\n";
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

void TestCommandLine::convertsArguments()
{
    Run run = kolikkomat({"--euroiksi", "100", "sata", "12,5"});
    QCOMPARE(run.out, QByteArray("16,8187926461511\n\n2,10234908076889\n"));
    QCOMPARE(run.err, QByteArray("kolikkomat: cannot read the amount \"sata\"\n"));
    QCOMPARE(run.status, 1);

    // A product beyond the double range does not convert, as in the window.
    run = kolikkomat({"--to-marks", "--", "1e308", "-1", "1e307"}, {"LANG=fi_FI.UTF-8"});
    QCOMPARE(run.out, QByteArray("\n-5,94573\n5,94573E+307\n"));
    QCOMPARE(run.err, QString::fromUtf8("kolikkomat: summan \"1e308\" tulos on lukualueen ulkopuolella\n").toUtf8());
    QCOMPARE(run.status, 1);

    run = kolikkomat({"--markoiksi", "1", "12,5"});
    QCOMPARE(run.out, QByteArray("5,94573\n74,321625\n"));
    QCOMPARE(run.err, QByteArray());
    QCOMPARE(run.status, 0);
}

void TestCommandLine::convertsStandardInput()
{
    Run run = kolikkomat({"--markoiksi"}, {"LANG=fi_FI.UTF-8"}, "1\n\n12 ,5\n500\r\n-,5");
    QCOMPARE(run.out, QByteArray("5,94573\n\n\n2972,865\n-2,972865\n"));
    QCOMPARE(QString::fromUtf8(run.err),
        QStringLiteral("kolikkomat: rivi 2: summaa \"\" ei voi lukea\n"
                       "kolikkomat: rivi 3: summaa \"12 ,5\" ei voi lukea\n"));
    QCOMPARE(run.status, 1);

    run = kolikkomat({"-platform", "xcb;wayland", "--to-euros"}, {}, "100\n5,94573\n");
    QCOMPARE(run.out, QByteArray("16,8187926461511\n1\n"));
    QCOMPARE(run.err, QByteArray());
    QCOMPARE(run.status, 0);

    run = kolikkomat({"--euroiksi"}, {}, QByteArray());
    QCOMPARE(run.out, QByteArray());
    QCOMPARE(run.status, 0);
}

void TestCommandLine::figuresAreTheDisplays_data()
{
    QTest::addColumn<QString>("locale");
    for (const char *locale : {"C", "POSIX", "en_US", "fi_FI", "sv_SE", "de_DE", "fr_FR"})
        QTest::newRow(locale) << QString::fromLatin1(locale);
}

void TestCommandLine::figuresAreTheDisplays()
{
    QFETCH(QString, locale);
    const QStringList amounts {"100", " 12,5", ",5", "7,", "1 000", "1.234,5", "12.5", "5945730000000000", "0,00001",
        "1e400", "1,5e3", "sata", "0"};
    const QLocale numbers = numberLocale(QLocale(locale));
    const QString variable = QStringLiteral("LC_ALL=") + locale + (locale.contains('_') ? ".UTF-8" : "");

    for (const bool toMarks : {false, true}) {
        QString expected;
        for (const QString &amount : amounts) {
            Form1Fields form;
            Module1 module;
            Form1Logic logic(form, module, numbers);
            form.display = amount;
            form.option1Selected = toMarks;
            logic.Command14_Click();
            expected += (form.display == amount ? QString() : displayFigure(form.display)) + QLatin1Char('\n');
        }
        const Run run = kolikkomat({toMarks ? "--markoiksi" : "--euroiksi"}, {variable}, amounts.join('\n').toUtf8());
        QCOMPARE(QString::fromUtf8(run.out), expected);
    }
}

QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
