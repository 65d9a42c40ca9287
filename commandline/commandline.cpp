/*
 * Turns the program's arguments into one action, and carries it out without a window where it can.
 * parseCommandLine registers the program's own options and Qt's, lets QCommandLineParser read
 * them, checks the conflict and need tables, and picks an action in a fixed order of precedence.
 * runCommandLine then either fills the WindowRequest and returns nothing, so a window opens, or
 * runs the action itself and returns the exit status: 1 when amounts, input or output fail, 2 for
 * usage and table errors. Amounts come from the arguments or, when there are none, from standard
 * input line by line.
 */
#include "commandline/commandline.h"

#include "calculator/amountstream.h"
#include "calculator/numbertext.h"
#include "commandline/centanswers.h"
#include "commandline/commandlinetexts.h"
#include "commandline/options.h"
#include "indexupdate/updatemodule.h"
#include "moneyvalue/indexmessages.h"
#include "moneyvalue/moneyvalue.h"
#include "version/version.h"

#include <QCommandLineParser>
#include <QCoreApplication>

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

// Registering Qt's own options keeps the parser from calling them unknown; Qt reads their values
// from argv itself.
void acceptQtOptions(QCommandLineParser &parser)
{
    for (const char *name : qtOptionsWithValues)
        parser.addOption(QCommandLineOption(QString::fromLatin1(name), QString(), QStringLiteral("value")));
    for (const char *name : qtSwitches)
        parser.addOption(QCommandLineOption(QString::fromLatin1(name)));
}

// The program's own options are looked up first. Any other name takes a value only if it is one of
// Qt's valued options.
bool takesValue(QStringView name)
{
    if (const OptionDeclaration *option = findOption(name))
        return option->takesValue();
    return std::any_of(std::begin(qtOptionsWithValues), std::end(qtOptionsWithValues),
        [name](const char *option) { return name == QLatin1String(option); });
}

// The user can put a year right from the message alone; the usage would not help.
bool isYearOption(QStringView name)
{
    const OptionDeclaration *option = findOption(name);
    return option && (option->id == OptionDeclaration::FromYear || option->id == OptionDeclaration::ToYear);
}

QString shown(const QString &text)
{
    return shownInMessage(argumentBytes(text));
}

// The options as the user wrote them, "-x" or "--foo", up to "--".
QStringList optionsGiven(const QStringList &arguments)
{
    QStringList options;
    // mid(1) skips the program's name. A lone "-" is not an option, and "--" ends the options.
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
    // "--round" gives "round", while "-r" and "-platform" give "r" and "platform".
    return QStringView(option).mid(option.startsWith(QLatin1String("--")) ? 2 : 1);
}

// The option as the user wrote it, under whichever of its names.
QString givenAs(const QStringList &names, const QStringList &arguments)
{
    for (const QString &argument : optionsGiven(arguments)) {
        // "--foo=5" gives "--foo", so the option is compared without its value.
        const QString option = argument.section(QLatin1Char('='), 0, 0);
        if (names.contains(nameOf(option)))
            return option;
    }
    // When no argument matches, the option is shown by its last name with two dashes.
    return QStringLiteral("--") + names.constLast();
}

bool optionSet(const QCommandLineParser &parser, OptionDeclaration::Id id)
{
    // The parser treats all of an option's names as one option, so asking by the first name also
    // finds the others.
    return parser.isSet(declaration(id).nameList().constFirst());
}

CommandLine mistake(const QString &what, bool showUsage = true)
{
    CommandLine command;
    command.action = CommandLine::Mistake;
    command.mistake = what;
    command.showUsage = showUsage;
    return command;
}

// The first conflict of the table that the options given hold, or else the
// first option given without one it needs, as the mistake that says so.
std::optional<CommandLine> brokenRule(
    const QCommandLineParser &parser, const QStringList &arguments, const CommandLineTexts &texts)
{
    using Id = OptionDeclaration::Id;
    const auto isSet = [&parser](Id id) { return optionSet(parser, id); };
    const auto given = [&arguments](Id id) { return shown(givenAs(declaration(id).nameList(), arguments)); };
    // Conflicts are checked before needs, each in table order, and only the first broken rule is
    // reported.
    for (const OptionConflict &conflict : optionConflicts)
        if (isSet(conflict.option) && isSet(conflict.other))
            return mistake(texts(message::optionsConflict).arg(given(conflict.option), given(conflict.other)));
    for (const OptionNeed &need : optionNeeds) {
        // The first need.count entries of oneOf are the options that satisfy the need. The message
        // is picked by that count, and each arg below fills the next placeholder with one of their
        // names.
        const auto needed = need.oneOf.begin() + need.count;
        if (!isSet(need.option) || std::any_of(need.oneOf.begin(), needed, isSet))
            continue;
        QString text = texts(message::needsOneOf[need.count - 1]).arg(given(need.option));
        for (auto other = need.oneOf.begin(); other != needed; ++other)
            text = text.arg(declaration(*other).dashedName());
        // When the option lacking its partner is a year option, the usage is left out.
        return mistake(text, !isYearOption(declaration(need.option).nameList().constFirst()));
    }
    return std::nullopt;
}

// What Qt's parser found wrong besides an unknown option, in the user's
// language rather than in Qt's English: a value missing or one too many.
CommandLine valueMistake(const QStringList &arguments, const CommandLineTexts &texts)
{
    // Walks the arguments as the parser does. "--foo=5" carries its value. An option that takes a
    // value without '=' uses the next argument, which ++i skips. When it has no next argument, the
    // value is missing.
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
                return mistake(texts(message::unexpectedValue).arg(shown(option)));
        } else if (!hasValue && ++i == arguments.size()) {
            return mistake(texts(message::missingValue).arg(shown(option)), !isYearOption(nameOf(option)));
        }
    }
    // Reached when no argument shows either fault, so only the general message remains.
    return mistake(texts(message::badCommandLine));
}

void complain(const QString &what)
{
    // The program's name is put first and the text is converted to the local 8-bit encoding. The
    // flush makes the message appear at once, among any output.
    const QByteArray bytes = (QStringLiteral("kolikkomat: ") + what + QLatin1Char('\n')).toLocal8Bit();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
    std::fflush(stderr);
}

bool writeOut(const char *data, qint64 size)
{
    // write may take only part of the data, so the loop goes on until all is written. A signal
    // interruption is retried, while any other error or a zero result gives false.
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

// Retries a read that a signal interrupted. Returns the byte count, 0 at the end of input, or -1
// for any other error.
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
    complain(texts(message::writeFailed));
    return 1;
}

// A file's name escaped as amounts are, but whole.
QString shownPath(const QString &path)
{
    constexpr int longestPath = 4096;
    return shownInMessage(argumentBytes(path), longestPath);
}

// Which table is in use, and why a file was refused.
QString tableInUse(const IndexChoice &choice, bool finnish)
{
    return indexChoiceText(choice, finnish, shownPath);
}

QString whyNotConverted(std::string_view amount, AmountStream::Fault fault, bool inCents, const CommandLineTexts &texts)
{
    const QString shownAmount = shownInMessage(amount);
    switch (fault) {
    case AmountStream::Fault::AmountOutOfRange:
        return texts(message::amountOutOfRange).arg(shownAmount);
    // The cent answers have their own out-of-range message, which names the most whole digits
    // mostWholeDigits allows.
    case AmountStream::Fault::ResultOutOfRange:
        if (inCents)
            return texts(message::centsOutOfRange).arg(shownAmount).arg(mostWholeDigits);
        return texts(message::resultOutOfRange).arg(shownAmount);
    case AmountStream::Fault::TooLong:
        return texts(message::amountTooLong).arg(shownAmount).arg(longestExactAmount);
    case AmountStream::Fault::None:
    case AmountStream::Fault::Unreadable:
        break;
    }
    // None and Unreadable both fall through to the message that the amount cannot be read.
    return texts(message::unreadableAmount).arg(shownAmount);
}

// Fetches on the user's request alone; one line on what changed, or why not.
int updateIndex(const CommandLine &command, const CommandLineTexts &texts, int argc, char *argv[])
{
    // Qt finds the executable, and the module beside it, only once it runs.
    QCoreApplication application(argc, argv);
    // An empty update address means the default table address.
    const IndexUpdateOutcome outcome
        = runIndexFetch(command.updateUrl.isEmpty() ? defaultTableUrl() : command.updateUrl);
    const QString said = outcome.message.in(texts.finnish);
    // Only Updated and AlreadyCurrent succeed, printed to standard output with status 0. Other
    // outcomes go to standard error with status 1.
    if (outcome.kind == IndexUpdateOutcome::Updated || outcome.kind == IndexUpdateOutcome::AlreadyCurrent)
        return printOut(said + QLatin1Char('\n'), texts);
    complain(said);
    return 1;
}

int convertWithoutWindow(const CommandLine &command, const AmountStream &stream, const CommandLineTexts &texts)
{
    // Rounded conversions and money values are answered in cents, which changes the out-of-range
    // message.
    const bool inCents = command.round || command.action == CommandLine::MoneyValue;
    AmountStream::Result result;
    if (command.amounts.isEmpty()) {
        // With no amounts among the arguments, standard input is read and converted line by line.
        // Each fault is told with its line number, and the next line is still converted.
        result = stream.convertAll(
            readIn, writeOut, [&texts, inCents](qint64 line, std::string_view amount, AmountStream::Fault fault) {
                complain(
                    texts(message::onLine).arg(QString::number(line), whyNotConverted(amount, fault, inCents, texts)));
            });
    } else {
        // Amounts from the arguments are gathered into one string and written once all are done. A
        // failing amount is counted and told, and the others still go on.
        std::string out;
        for (const QString &amount : command.amounts) {
            const std::string bytes = argumentBytes(amount);
            if (const AmountStream::Fault fault = stream.convertLine(bytes, out); fault != AmountStream::Fault::None) {
                ++result.unreadable;
                complain(whyNotConverted(bytes, fault, inCents, texts));
            }
        }
        result.writeFailed = !writeOut(out.data(), qint64(out.size()));
    }
    if (result.readFailed)
        complain(texts(message::readFailed));
    if (result.writeFailed)
        complain(texts(message::writeFailed));
    // Status 1 when any amount failed or reading or writing failed; else 0.
    return result.unreadable > 0 || result.readFailed || result.writeFailed ? 1 : 0;
}
} // namespace

CommandLine parseCommandLine(const QStringList &arguments, const CommandLineTexts &texts)
{
    QCommandLineParser parser;
    // Qt's options are words after a single dash: "-platform xcb".
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    for (const OptionDeclaration &option : ourOptions)
        parser.addOption(option.takesValue() ? QCommandLineOption(option.nameList(), QString(), QStringLiteral("value"))
                                             : QCommandLineOption(option.nameList()));
    acceptQtOptions(parser);

    // A failed parse names an unknown option first. Otherwise the arguments are walked again to
    // find the missing or extra value.
    if (!parser.parse(arguments)) {
        const QStringList unknown = parser.unknownOptionNames();
        return unknown.isEmpty()
            ? valueMistake(arguments, texts)
            : mistake(texts(message::unknownOption).arg(shown(givenAs({unknown.constFirst()}, arguments))));
    }
    using Id = OptionDeclaration::Id;
    const auto isSet = [&parser](Id id) { return optionSet(parser, id); };
    CommandLine command;
    command.indexFile = parser.value(declaration(Id::IndexFile).nameList().constFirst());
    command.round = isSet(Id::Round);
    command.decimalPoint = isSet(Id::DecimalPoint);
    const bool direction = isSet(Id::ToEuros) || isSet(Id::ToMarks);
    const bool fromYear = isSet(Id::FromYear);
    const bool amounts = !parser.positionalArguments().isEmpty();
    const bool update = isSet(Id::UpdateIndex);
    const QString givenUrl = parser.value(declaration(Id::UpdateUrl).nameList().constFirst());
    // StrictMode leaves a badly formed address invalid, and trimmed() drops the blanks around it.
    command.updateUrl = QUrl(givenUrl.trimmed(), QUrl::StrictMode);
    const QString scheme = command.updateUrl.scheme();
    // Anything else would let the update read a local file or another protocol.
    const bool webAddress = command.updateUrl.isValid() && !command.updateUrl.host().isEmpty()
        && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
    // Precedence: help, version, broken rules, a bad address, the amount count for InWindow, money
    // value, a conversion direction, stray amounts, the money-value window, and update. With none
    // of them the action keeps the CommandLine's default.
    if (isSet(Id::Help)) {
        command.action = CommandLine::ShowHelp;
    } else if (isSet(Id::Version)) {
        command.action = CommandLine::ShowVersion;
    } else if (std::optional<CommandLine> broken = brokenRule(parser, arguments, texts)) {
        return *broken;
    } else if (isSet(Id::UpdateUrl) && !webAddress) {
        return mistake(texts(message::notWebAddress).arg(shown(givenUrl)), false);
    } else if (isSet(Id::InWindow) && parser.positionalArguments().size() != 1) {
        return mistake(texts(message::inWindowNeedsOneAmount).arg(shown(givenAs(declaration(Id::InWindow).nameList(), arguments))));
    } else if (fromYear) {
        command.action = CommandLine::MoneyValue;
        // The last one given counts, as with any repeated option.
        std::optional<QString> notYear;
        const auto yearOf = [&parser, &notYear](Id id) {
            const QString text = parser.values(declaration(id).nameList().constFirst()).constLast();
            const std::optional<int> year = typedYear(text);
            // Only the first text that is not a year is kept for the message. fromYear falls back
            // to 0 then, but the mistake is returned first.
            if (!year && !notYear)
                notYear = text;
            return year;
        };
        command.fromYear = yearOf(Id::FromYear).value_or(0);
        // toYear stays empty when it is not given. runCommandLine then uses the table's last year.
        if (isSet(Id::ToYear))
            command.toYear = yearOf(Id::ToYear);
        if (notYear)
            return mistake(notAYearText(shown(*notYear), texts.finnish), false);
        command.amounts = parser.positionalArguments();
    } else if (direction) {
        command.action = CommandLine::Convert;
        command.direction = isSet(Id::ToEuros) ? Direction::MarksToEuros : Direction::EurosToMarks;
        command.amounts = parser.positionalArguments();
    } else if (amounts) {
        // Amounts without a conversion: the message names all three conversion options.
        const auto named = [](Id id) { return declaration(id).dashedName(); };
        return mistake(texts(message::amountsWithoutConversion)
                           .arg(named(conversionOptions[0]), named(conversionOptions[1]), named(conversionOptions[2])));
    } else if (isSet(Id::MoneyValueWindow)) {
        command.action = CommandLine::OpenMoneyValue;
    } else if (update) {
        command.action = CommandLine::UpdateIndex;
    }
    // The answer shown in a window rather than written out.
    if (isSet(Id::InWindow))
        command.action = fromYear ? CommandLine::OpenMoneyValue : CommandLine::OpenWindow;
    return command;
}

namespace {
CommandLineTexts userTexts()
{
    // The texts follow the first language of the system's interface.
    return commandLineTexts(QLocale(QLocale::system().uiLanguages().value(0)));
}
} // namespace

std::optional<int> runCommandLine(int argc, char *argv[], WindowRequest &request)
{
    // The program's name alone opens the window: no texts to load, nothing to parse.
    if (argc < 2)
        return std::nullopt;
    QStringList arguments;
    // Every argument is turned into text, the program's name included, because QCommandLineParser
    // expects it first.
    for (int i = 0; i < argc; ++i)
        arguments.append(argumentText(argv[i]));
    const CommandLineTexts texts = userTexts();
    const CommandLine command = parseCommandLine(arguments, texts);
    // A dot when DecimalPoint is set, else a comma.
    const QChar point = command.decimalPoint ? QLatin1Char('.') : QLatin1Char(',');

    // A table the user named and the program cannot use is an error, not a
    // quiet change to other figures; said before any window opens.
    const bool usesIndex = command.action == CommandLine::OpenWindow || command.action == CommandLine::OpenMoneyValue
        || command.action == CommandLine::ShowHelp || command.action == CommandLine::MoneyValue;
    std::optional<IndexChoice> choice;
    // Only a table the user named is loaded here. When it is refused, the program ends with status
    // 2 before any window or output.
    if (usesIndex && !command.indexFile.isEmpty()) {
        choice = chooseIndex(command.indexFile);
        if (choice->error) {
            complain(indexFileErrorText(*choice->error, shownPath(choice->refusedPath), texts.finnish));
            return 2;
        }
    }

    switch (command.action) {
    case CommandLine::OpenWindow:
    case CommandLine::OpenMoneyValue:
        request.moneyValueAlone = command.action == CommandLine::OpenMoneyValue;
        request.indexFile = command.indexFile;
        request.updateUrl = command.updateUrl;
        // value(0) gives an empty string when no amount was given.
        request.amount = command.amounts.value(0);
        request.direction = command.direction;
        request.fromYear = command.fromYear;
        request.toYear = command.toYear;
        return std::nullopt;
    case CommandLine::UpdateIndex:
        return updateIndex(command, texts, argc, argv);
    case CommandLine::ShowHelp:
        // Help shows the table that would be used: the named one when it was loaded above, else
        // the default choice.
        return printOut(texts.help() + tableInUse(choice ? *choice : chooseIndex(), texts.finnish) + QLatin1Char('\n')
                + indexSourceText() + QLatin1Char('\n'),
            texts);
    case CommandLine::ShowVersion:
        return printOut(versionText() + QLatin1Char('\n'), texts);
    case CommandLine::Mistake: {
        complain(command.mistake);
        if (command.showUsage) {
            // The usage is written after the message, on standard error as well.
            const QByteArray usage = texts(message::usage).toLocal8Bit();
            std::fwrite(usage.constData(), 1, size_t(usage.size()), stderr);
        }
        return 2;
    }
    case CommandLine::Convert:
        // With round, the answers are exact cents with the chosen separator. Otherwise
        // AmountStream does the plain conversion, given the decimal-point choice.
        if (command.round)
            return convertWithoutWindow(
                command, AmountStream(roundedConversion(command.direction, numberLocale(), point)), texts);
        return convertWithoutWindow(
            command, AmountStream(command.direction, numberLocale(), command.decimalPoint), texts);
    case CommandLine::MoneyValue:
        break;
    }
    // With no table named, the default choice is made here. A refused per-user file is told, and
    // the built-in table is used.
    if (!choice) {
        choice = chooseIndex();
        // Said once; the user named no table, the answers by the built-in
        // one are still right, so the exit status does not change.
        if (choice->error)
            complain(tableInUse(*choice, texts.finnish));
    }
    const PriceIndex &index = choice->index;
    // toYear defaults to the table's last year. Both years are checked before any amount is read,
    // and a failing year ends with status 2.
    const int toYear = command.toYear.value_or(index.lastYear());
    for (const int year : {command.fromYear, toYear}) {
        if (const YearCheck check = checkYear(index, year); check != YearCheck::Fine) {
            complain(yearProblemText(check, year, index, texts.finnish));
            return 2;
        }
    }
    return convertWithoutWindow(
        command, AmountStream(moneyValueAnswer(command.fromYear, toYear, index, numberLocale(), point)), texts);
}

int complainNoDisplay()
{
    // Status 1, the same as a failed conversion.
    complain(userTexts()(message::noDisplay));
    return 1;
}

QString versionText()
{
    // The name and version macros join into one literal at compile time, with a space between
    // them.
    return QStringLiteral(KOLIKKOMAT_NAME " " KOLIKKOMAT_VERSION);
}
