#pragma once

#include "calculator/conversion.h"

#include <QStringList>

#include <optional>

struct CommandLineTexts;

// What the command line asks for.
struct CommandLine
{
    enum Action { OpenWindow, ShowHelp, ShowVersion, Convert, Mistake };

    Action action = OpenWindow;
    Direction direction = Direction::MarksToEuros;
    // None means every line of standard input.
    QStringList amounts;
    // What is wrong with it, in the user's language.
    QString mistake;
};

// The arguments with the program's name first. Qt's own options, such as
// -platform, are accepted wherever they stand and left to Qt.
CommandLine parseCommandLine(const QStringList &arguments, const CommandLineTexts &texts);

// Answers what needs no window, before any window system is touched, and
// returns the exit status; nothing when the window is to open.
std::optional<int> runCommandLine(int argc, char *argv[]);

// Tells, in the user's language, that the window has no display to open on,
// and returns the exit status.
int complainNoDisplay();

// The name and version, "Kolikkomat 1.00", as --version prints them.
QString versionText();
