#pragma once

#include "calculator/conversion.h"

#include <QStringList>
#include <QUrl>

#include <optional>

struct CommandLineTexts;

// What the command line asks for.
struct CommandLine
{
    enum Action { OpenWindow, OpenMoneyValue, ShowHelp, ShowVersion, Convert, MoneyValue, UpdateIndex, Mistake };

    Action action = OpenWindow;
    Direction direction = Direction::MarksToEuros;
    // The money value's years; no end year means the table's latest.
    int fromYear = 0;
    std::optional<int> toYear;
    // None means every line of standard input.
    QStringList amounts;
    // Each fixed-rate result rounded to cents or pennies.
    bool round = false;
    // Results written with '.' rather than the locale's separator.
    bool decimalPoint = false;
    // The index table given with --indeksi; empty for the usual choice.
    QString indexFile;
    // Where the update fetches from, given with --osoite; empty for
    // Statistics Finland.
    QUrl updateUrl;
    // What is wrong with it, in the user's language, and whether the usage
    // line helps (not for a year the user can put right from the message).
    QString mistake;
    bool showUsage = true;
};

// What the windows open with when the command line leaves it to them.
struct WindowRequest
{
    bool moneyValueAlone = false;
    QString indexFile;
    // Where the Rahanarvo window's update fetches from; empty for Statistics
    // Finland.
    QUrl updateUrl;
    // With --ikkunassa, the one amount the window opens on: converted in the
    // direction in the main window, or with fromYear, in the Rahanarvo window
    // filled in. Empty for none.
    QString amount;
    Direction direction = Direction::MarksToEuros;
    int fromYear = 0;
    std::optional<int> toYear;
};

// The arguments with the program's name first. Qt's own options, such as
// -platform, are accepted wherever they stand and left to Qt.
CommandLine parseCommandLine(const QStringList &arguments, const CommandLineTexts &texts);

// Answers what needs no window, before any window system is touched, and
// returns the exit status; nothing when a window is to open, which the
// request then says.
std::optional<int> runCommandLine(int argc, char *argv[], WindowRequest &request);

// Tells, in the user's language, that the window has no display to open on,
// and returns the exit status.
int complainNoDisplay();

// The name and version, "Kolikkomat 1.00", as --version prints them.
QString versionText();
