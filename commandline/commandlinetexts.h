#pragma once

#include <QLocale>
#include <QString>

#include <string_view>

// What the command line says, in Finnish or in English. %1 and %2 are filled in.
struct CommandLineTexts
{
    bool finnish = false;
    QString help;
    QString usage;
    QString unknownOption; // %1 the option as given
    QString missingValue; // %1 the option
    QString unexpectedValue; // %1 the option
    QString badCommandLine;
    QString twoDirections;
    QString amountsWithoutDirection;
    QString moneyValueWithDirection;
    QString toYearWithoutFromYear;
    QString windowWithConversion;
    QString needsConversion; // %1 the option
    QString yearNotNumber; // %1 the year as given
    QString unreadableAmount; // %1 the amount
    QString amountOutOfRange; // %1 the amount
    QString resultOutOfRange; // %1 the amount
    QString onLine; // %1 the line number, %2 what is wrong with its amount
    QString readFailed;
    QString writeFailed;
    QString noDisplay;
};

// Finnish for a user whose language is Finnish, English for everyone else.
const CommandLineTexts &commandLineTexts(const QLocale &language);

// An amount or an option as a message quotes it: control characters and
// bytes that are not UTF-8 escaped, and cut after 60 characters (or as
// many as given) with "…".
QString shownInMessage(std::string_view text, int shownCharacters = 60);
