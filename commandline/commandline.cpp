#include "commandline/commandline.h"

#include "calculator/amountstream.h"
#include "calculator/numbertext.h"
#include "commandline/commandlinetexts.h"
#include "version/version.h"

#include <QCommandLineParser>

#include <cerrno>
#include <cstdio>
#include <unistd.h>

namespace {
// The options QGuiApplication, QApplication and the X11 plugin read from argv themselves.
void acceptQtOptions(QCommandLineParser &parser)
{
    for (const char *name :
        {"platform", "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry", "qwindowicon", "qwindowtitle",
            "session", "display", "geometry", "name", "visual", "style", "stylesheet", "qmljsdebugger"}) {
        parser.addOption(QCommandLineOption(QString::fromLatin1(name), QString(), QStringLiteral("value")));
    }
    for (const char *name : {"reverse", "widgetcount", "nograb", "dograb", "sync", "testability"})
        parser.addOption(QCommandLineOption(QString::fromLatin1(name)));
}

// The unknown option as the user wrote it: "-x", "--foo".
QString asGiven(const QString &name, const QStringList &arguments)
{
    for (const QString &argument : arguments.mid(1)) {
        if (argument == QLatin1String("--"))
            break;
        const QString option = argument.section(QLatin1Char('='), 0, 0);
        if (option.startsWith(QLatin1Char('-'))
            && QStringView(option).mid(option.startsWith(QLatin1String("--")) ? 2 : 1) == name)
            return option;
    }
    return QStringLiteral("--") + name;
}

CommandLine mistake(const QString &what)
{
    CommandLine command;
    command.action = CommandLine::Mistake;
    command.mistake = what;
    return command;
}

void print(FILE *stream, const QString &text)
{
    const QByteArray bytes = text.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    std::fflush(stream);
}

void complain(const QString &what)
{
    print(stderr, QStringLiteral("kolikkomat: ") + what + QLatin1Char('\n'));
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

int convertWithoutWindow(const CommandLine &command, const CommandLineTexts &texts)
{
    const AmountStream stream(command.direction, numberLocale());
    AmountStream::Result result;
    if (command.amounts.isEmpty()) {
        result = stream.convertAll(readIn, writeOut, [&texts](qint64 line, std::string_view amount, AmountStream::Fault) {
            complain(texts.unreadableLine.arg(line).arg(QString::fromUtf8(amount.data(), qsizetype(amount.size()))));
        });
    } else {
        std::string out;
        for (const QString &amount : command.amounts) {
            if (stream.convertLine(amount.toStdString(), out) != AmountStream::Fault::None) {
                ++result.unreadable;
                complain(texts.unreadableAmount.arg(amount));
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
        return mistake(unknown.isEmpty() ? texts.badCommandLine.arg(parser.errorText())
                                         : texts.unknownOption.arg(asGiven(unknown.constFirst(), arguments)));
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

std::optional<int> runCommandLine(int argc, char *argv[])
{
    // The program's name alone opens the window: no texts to load, nothing to parse.
    if (argc < 2)
        return std::nullopt;
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    const CommandLineTexts &texts = commandLineTexts(QLocale(QLocale::system().uiLanguages().value(0)));
    const CommandLine command = parseCommandLine(arguments, texts);

    switch (command.action) {
    case CommandLine::OpenWindow:
        return std::nullopt;
    case CommandLine::ShowHelp:
        print(stdout, texts.help);
        return 0;
    case CommandLine::ShowVersion:
        print(stdout, versionText() + QLatin1Char('\n'));
        return 0;
    case CommandLine::Mistake:
        complain(command.mistake);
        print(stderr, texts.usage);
        return 2;
    case CommandLine::Convert:
        break;
    }
    return convertWithoutWindow(command, texts);
}

QString versionText()
{
    return QStringLiteral(KOLIKKOMAT_NAME " " KOLIKKOMAT_VERSION);
}
