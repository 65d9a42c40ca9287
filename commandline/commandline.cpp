#include "commandline/commandline.h"

#include "calculator/amountstream.h"
#include "calculator/numbertext.h"
#include "commandline/centanswers.h"
#include "commandline/commandlinetexts.h"
#include "moneyvalue/indexmessages.h"
#include "version/version.h"

#include <QCommandLineParser>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <unistd.h>

namespace {
// The options QGuiApplication, QApplication and the X11 plugin read from argv themselves.
const char *const qtOptionsWithValues[]
    = {"platform", "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry", "qwindowicon", "qwindowtitle",
        "session", "display", "geometry", "name", "visual", "style", "stylesheet", "qmljsdebugger"};
const char *const qtSwitches[] = {"reverse", "widgetcount", "nograb", "dograb", "sync", "testability"};
// Our own options that take a value; the years first.
const char *const ourOptionsWithValues[] = {"vuodesta", "from-year", "vuoteen", "to-year", "indeksi", "index-file"};
constexpr int yearOptions = 4;

void acceptQtOptions(QCommandLineParser &parser)
{
    for (const char *name : qtOptionsWithValues)
        parser.addOption(QCommandLineOption(QString::fromLatin1(name), QString(), QStringLiteral("value")));
    for (const char *name : qtSwitches)
        parser.addOption(QCommandLineOption(QString::fromLatin1(name)));
}

bool takesValue(QStringView name)
{
    const auto is = [name](const char *option) { return name == QLatin1String(option); };
    return std::any_of(std::begin(qtOptionsWithValues), std::end(qtOptionsWithValues), is)
        || std::any_of(std::begin(ourOptionsWithValues), std::end(ourOptionsWithValues), is);
}

bool isYearOption(QStringView name)
{
    return std::any_of(std::begin(ourOptionsWithValues), std::begin(ourOptionsWithValues) + yearOptions,
        [name](const char *option) { return name == QLatin1String(option); });
}

QString shown(const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    return shownInMessage(std::string_view(bytes.constData(), size_t(bytes.size())));
}

// The options as the user wrote them, "-x" or "--foo", up to "--".
QStringList optionsGiven(const QStringList &arguments)
{
    QStringList options;
    for (const QString &argument : arguments.mid(1)) {
        if (argument == QLatin1String("--"))
            break;
        if (argument.startsWith(QLatin1Char('-')) && argument != QLatin1String("-"))
            options.append(argument);
    }
    return options;
}

QStringView nameOf(const QString &option)
{
    return QStringView(option).mid(option.startsWith(QLatin1String("--")) ? 2 : 1);
}

// The unknown option as the user wrote it.
QString asGiven(const QString &name, const QStringList &arguments)
{
    for (const QString &argument : optionsGiven(arguments)) {
        const QString option = argument.section(QLatin1Char('='), 0, 0);
        if (nameOf(option) == name)
            return option;
    }
    return QStringLiteral("--") + name;
}

CommandLine mistake(const QString &what, bool showUsage = true)
{
    CommandLine command;
    command.action = CommandLine::Mistake;
    command.mistake = what;
    command.showUsage = showUsage;
    return command;
}

// The option as the user wrote it, under whichever of its names.
QString givenAs(const QCommandLineOption &option, const QStringList &arguments)
{
    for (const QString &argument : optionsGiven(arguments)) {
        const QString given = argument.section(QLatin1Char('='), 0, 0);
        if (option.names().contains(nameOf(given)))
            return given;
    }
    return QStringLiteral("--") + option.names().constLast();
}

// What Qt's parser found wrong besides an unknown option, in the user's
// language rather than in Qt's English: a value missing or one too many.
CommandLine valueMistake(const QStringList &arguments, const CommandLineTexts &texts)
{
    for (int i = 1; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        if (argument == QLatin1String("--"))
            break;
        if (!argument.startsWith(QLatin1Char('-')) || argument == QLatin1String("-"))
            continue;
        const QString option = argument.section(QLatin1Char('='), 0, 0);
        const bool hasValue = argument.contains(QLatin1Char('='));
        if (!takesValue(nameOf(option))) {
            if (hasValue)
                return mistake(texts.unexpectedValue.arg(shown(option)));
        } else if (!hasValue && ++i == arguments.size()) {
            return mistake(texts.missingValue.arg(shown(option)), !isYearOption(nameOf(option)));
        }
    }
    return mistake(texts.badCommandLine);
}

std::optional<int> readYear(const QString &text)
{
    bool ok = false;
    const int year = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(year) : std::nullopt;
}

void complain(const QString &what)
{
    const QByteArray bytes = (QStringLiteral("kolikkomat: ") + what + QLatin1Char('\n')).toLocal8Bit();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
    std::fflush(stderr);
}

bool writeOut(const char *data, qint64 size)
{
    while (size > 0) {
        const ssize_t written = ::write(STDOUT_FILENO, data, size_t(size));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        data += written;
        size -= written;
    }
    return true;
}

qint64 readIn(char *buffer, qint64 size)
{
    for (;;) {
        const ssize_t count = ::read(STDIN_FILENO, buffer, size_t(size));
        if (count >= 0 || errno != EINTR)
            return count;
    }
}

// Written in full, or the failure told, as after a conversion.
int printOut(const QString &text, const CommandLineTexts &texts)
{
    const QByteArray bytes = text.toLocal8Bit();
    if (writeOut(bytes.constData(), bytes.size()))
        return 0;
    complain(texts.writeFailed);
    return 1;
}

// Which table is in use, and why a file was refused; the file's name
// escaped as amounts are, but whole.
QString tableInUse(IndexChoice choice, bool finnish)
{
    constexpr int longestPath = 4096;
    const auto escaped = [](const QString &path) {
        const QByteArray bytes = path.toLocal8Bit();
        return shownInMessage(std::string_view(bytes.constData(), size_t(bytes.size())), longestPath);
    };
    choice.refusedPath = escaped(choice.refusedPath);
    return indexChoiceText(choice, finnish);
}

QString whyNotConverted(std::string_view amount, AmountStream::Fault fault, const CommandLineTexts &texts)
{
    const QString shownAmount = shownInMessage(amount);
    switch (fault) {
    case AmountStream::Fault::AmountOutOfRange:
        return texts.amountOutOfRange.arg(shownAmount);
    case AmountStream::Fault::ResultOutOfRange:
        return texts.resultOutOfRange.arg(shownAmount);
    case AmountStream::Fault::None:
    case AmountStream::Fault::Unreadable:
    case AmountStream::Fault::TooLong:
        break;
    }
    return texts.unreadableAmount.arg(shownAmount);
}

int convertWithoutWindow(const CommandLine &command, const AmountStream &stream, const CommandLineTexts &texts)
{
    AmountStream::Result result;
    if (command.amounts.isEmpty()) {
        result = stream.convertAll(
            readIn, writeOut, [&texts](qint64 line, std::string_view amount, AmountStream::Fault fault) {
                complain(texts.onLine.arg(QString::number(line), whyNotConverted(amount, fault, texts)));
            });
    } else {
        std::string out;
        for (const QString &amount : command.amounts) {
            const std::string bytes = amount.toStdString();
            if (const AmountStream::Fault fault = stream.convertLine(bytes, out); fault != AmountStream::Fault::None) {
                ++result.unreadable;
                complain(whyNotConverted(bytes, fault, texts));
            }
        }
        result.writeFailed = !writeOut(out.data(), qint64(out.size()));
    }
    if (result.readFailed)
        complain(texts.readFailed);
    if (result.writeFailed)
        complain(texts.writeFailed);
    return result.unreadable > 0 || result.readFailed || result.writeFailed ? 1 : 0;
}
} // namespace

CommandLine parseCommandLine(const QStringList &arguments, const CommandLineTexts &texts)
{
    QCommandLineParser parser;
    // Qt's options are words after a single dash: "-platform xcb".
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const auto names = [](std::initializer_list<const char *> list) {
        QStringList result;
        for (const char *name : list)
            result.append(QString::fromUtf8(name));
        return result;
    };
    const QCommandLineOption help(names({"h", "help"}));
    const QCommandLineOption version(names({"v", "version"}));
    const QCommandLineOption toEuros(names({"euroiksi", "to-euros"}));
    const QCommandLineOption toMarks(names({"markoiksi", "to-marks"}));
    const QCommandLineOption moneyValueWindow(names({"rahanarvo", "money-value"}));
    const QCommandLineOption fromYear(names({"vuodesta", "from-year"}), QString(), QStringLiteral("year"));
    const QCommandLineOption toYear(names({"vuoteen", "to-year"}), QString(), QStringLiteral("year"));
    const QCommandLineOption indexFile(names({"indeksi", "index-file"}), QString(), QStringLiteral("file"));
    const QCommandLineOption round(names({"pyorista", "pyöristä", "round"}));
    const QCommandLineOption decimalPoint(names({"desimaalipiste", "decimal-point"}));
    parser.addOptions(
        {help, version, toEuros, toMarks, moneyValueWindow, fromYear, toYear, indexFile, round, decimalPoint});
    acceptQtOptions(parser);

    if (!parser.parse(arguments)) {
        const QStringList unknown = parser.unknownOptionNames();
        return unknown.isEmpty() ? valueMistake(arguments, texts)
                                 : mistake(texts.unknownOption.arg(shown(asGiven(unknown.constFirst(), arguments))));
    }
    CommandLine command;
    command.indexFile = parser.value(indexFile);
    command.round = parser.isSet(round);
    command.decimalPoint = parser.isSet(decimalPoint);
    const bool direction = parser.isSet(toEuros) || parser.isSet(toMarks);
    const bool conversion = direction || parser.isSet(fromYear);
    if (parser.isSet(help)) {
        command.action = CommandLine::ShowHelp;
    } else if (parser.isSet(version)) {
        command.action = CommandLine::ShowVersion;
    } else if (parser.isSet(toEuros) && parser.isSet(toMarks)) {
        return mistake(texts.twoDirections);
    } else if (direction && parser.isSet(fromYear)) {
        return mistake(texts.moneyValueWithDirection);
    } else if (parser.isSet(toYear) && !parser.isSet(fromYear)) {
        return mistake(texts.toYearWithoutFromYear, false);
    } else if (parser.isSet(moneyValueWindow) && (conversion || !parser.positionalArguments().isEmpty())) {
        return mistake(texts.windowWithConversion);
    } else if (!conversion && (command.round || command.decimalPoint)) {
        return mistake(texts.needsConversion.arg(shown(givenAs(command.round ? round : decimalPoint, arguments))));
    } else if (parser.isSet(fromYear)) {
        command.action = CommandLine::MoneyValue;
        // The last one given counts, as with any repeated option.
        std::optional<QString> notYear;
        const auto yearOf = [&parser, &notYear](const QCommandLineOption &option) {
            const QString text = parser.values(option).constLast();
            const std::optional<int> year = readYear(text);
            if (!year && !notYear)
                notYear = text;
            return year;
        };
        command.fromYear = yearOf(fromYear).value_or(0);
        if (parser.isSet(toYear))
            command.toYear = yearOf(toYear);
        if (notYear)
            return mistake(texts.yearNotNumber.arg(shown(*notYear)), false);
        command.amounts = parser.positionalArguments();
    } else if (direction) {
        command.action = CommandLine::Convert;
        command.direction = parser.isSet(toEuros) ? Direction::MarksToEuros : Direction::EurosToMarks;
        command.amounts = parser.positionalArguments();
    } else if (!parser.positionalArguments().isEmpty()) {
        return mistake(texts.amountsWithoutDirection);
    } else if (parser.isSet(moneyValueWindow)) {
        command.action = CommandLine::OpenMoneyValue;
    }
    return command;
}

namespace {
const CommandLineTexts &userTexts()
{
    return commandLineTexts(QLocale(QLocale::system().uiLanguages().value(0)));
}
} // namespace

std::optional<int> runCommandLine(int argc, char *argv[], WindowRequest &request)
{
    // The program's name alone opens the window: no texts to load, nothing to parse.
    if (argc < 2)
        return std::nullopt;
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    const CommandLineTexts &texts = userTexts();
    const CommandLine command = parseCommandLine(arguments, texts);
    const QChar point = command.decimalPoint ? QLatin1Char('.') : QLatin1Char(',');

    switch (command.action) {
    case CommandLine::OpenWindow:
    case CommandLine::OpenMoneyValue:
        request.moneyValueAlone = command.action == CommandLine::OpenMoneyValue;
        request.indexFile = command.indexFile;
        return std::nullopt;
    case CommandLine::ShowHelp:
        return printOut(texts.help + tableInUse(chooseIndex(command.indexFile), texts.finnish) + QLatin1Char('\n')
                + indexSourceText() + QLatin1Char('\n'),
            texts);
    case CommandLine::ShowVersion:
        return printOut(versionText() + QLatin1Char('\n'), texts);
    case CommandLine::Mistake: {
        complain(command.mistake);
        if (command.showUsage) {
            const QByteArray usage = texts.usage.toLocal8Bit();
            std::fwrite(usage.constData(), 1, size_t(usage.size()), stderr);
        }
        return 2;
    }
    case CommandLine::Convert:
        if (command.round)
            return convertWithoutWindow(
                command, AmountStream(roundedConversion(command.direction, numberLocale(), point)), texts);
        return convertWithoutWindow(
            command, AmountStream(command.direction, numberLocale(), command.decimalPoint), texts);
    case CommandLine::MoneyValue:
        break;
    }
    const IndexChoice choice = chooseIndex(command.indexFile);
    // Said once; the answers by the built-in table are still right, so the
    // exit status does not change.
    if (choice.error)
        complain(tableInUse(choice, texts.finnish));
    const int toYear = command.toYear.value_or(choice.index.lastYear());
    for (const int year : {command.fromYear, toYear}) {
        if (const YearCheck check = checkYear(choice.index, year); check != YearCheck::Fine) {
            complain(yearProblemText(check, year, choice.index, texts.finnish));
            return 2;
        }
    }
    return convertWithoutWindow(
        command, AmountStream(moneyValueAnswer(command.fromYear, toYear, choice.index, numberLocale(), point)), texts);
}

int complainNoDisplay()
{
    complain(userTexts().noDisplay);
    return 1;
}

QString versionText()
{
    return QStringLiteral(KOLIKKOMAT_NAME " " KOLIKKOMAT_VERSION);
}
