#include "commandline/commandline.h"

#include "calculator/amountstream.h"
#include "calculator/numbertext.h"
#include "commandline/commandlinetexts.h"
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

void acceptQtOptions(QCommandLineParser &parser)
{
    for (const char *name : qtOptionsWithValues)
        parser.addOption(QCommandLineOption(QString::fromLatin1(name), QString(), QStringLiteral("value")));
    for (const char *name : qtSwitches)
        parser.addOption(QCommandLineOption(QString::fromLatin1(name)));
}

bool takesValue(QStringView name)
{
    return std::any_of(std::begin(qtOptionsWithValues), std::end(qtOptionsWithValues),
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

// What Qt's parser found wrong besides an unknown option, in the user's
// language rather than in Qt's English: a value missing or one too many.
QString valueMistake(const QStringList &arguments, const CommandLineTexts &texts)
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
                return texts.unexpectedValue.arg(shown(option));
        } else if (!hasValue && ++i == arguments.size()) {
            return texts.missingValue.arg(shown(option));
        }
    }
    return texts.badCommandLine;
}

CommandLine mistake(const QString &what)
{
    CommandLine command;
    command.action = CommandLine::Mistake;
    command.mistake = what;
    return command;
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
        break;
    }
    return texts.unreadableAmount.arg(shownAmount);
}

int convertWithoutWindow(const CommandLine &command, const CommandLineTexts &texts)
{
    const AmountStream stream(command.direction, numberLocale());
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
    const QCommandLineOption help(QStringList {QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption version(QStringList {QStringLiteral("v"), QStringLiteral("version")});
    const QCommandLineOption toEuros(QStringList {QStringLiteral("euroiksi"), QStringLiteral("to-euros")});
    const QCommandLineOption toMarks(QStringList {QStringLiteral("markoiksi"), QStringLiteral("to-marks")});
    parser.addOptions({help, version, toEuros, toMarks});
    acceptQtOptions(parser);

    if (!parser.parse(arguments)) {
        const QStringList unknown = parser.unknownOptionNames();
        return mistake(unknown.isEmpty() ? valueMistake(arguments, texts)
                                         : texts.unknownOption.arg(shown(asGiven(unknown.constFirst(), arguments))));
    }
    CommandLine command;
    if (parser.isSet(help)) {
        command.action = CommandLine::ShowHelp;
    } else if (parser.isSet(version)) {
        command.action = CommandLine::ShowVersion;
    } else if (parser.isSet(toEuros) && parser.isSet(toMarks)) {
        return mistake(texts.twoDirections);
    } else if (parser.isSet(toEuros) || parser.isSet(toMarks)) {
        command.action = CommandLine::Convert;
        command.direction = parser.isSet(toEuros) ? Direction::MarksToEuros : Direction::EurosToMarks;
        command.amounts = parser.positionalArguments();
    } else if (!parser.positionalArguments().isEmpty()) {
        return mistake(texts.amountsWithoutDirection);
    }
    return command;
}

namespace {
const CommandLineTexts &userTexts()
{
    return commandLineTexts(QLocale(QLocale::system().uiLanguages().value(0)));
}
} // namespace

std::optional<int> runCommandLine(int argc, char *argv[])
{
    // The program's name alone opens the window: no texts to load, nothing to parse.
    if (argc < 2)
        return std::nullopt;
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    const CommandLineTexts &texts = userTexts();
    const CommandLine command = parseCommandLine(arguments, texts);

    switch (command.action) {
    case CommandLine::OpenWindow:
        return std::nullopt;
    case CommandLine::ShowHelp:
        return printOut(texts.help, texts);
    case CommandLine::ShowVersion:
        return printOut(versionText() + QLatin1Char('\n'), texts);
    case CommandLine::Mistake: {
        const QByteArray usage = texts.usage.toLocal8Bit();
        complain(command.mistake);
        std::fwrite(usage.constData(), 1, size_t(usage.size()), stderr);
        return 2;
    }
    case CommandLine::Convert:
        break;
    }
    return convertWithoutWindow(command, texts);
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
