#pragma once

#include "calculator/bilingual.h"

#include <QLocale>
#include <QString>

#include <string>
#include <string_view>

// What the command line says, each message in Finnish and in English.
namespace message {
inline constexpr Bilingual usage {
    "Käyttö: kolikkomat [VALITSIN]... [SUMMA]...\n", "Usage: kolikkomat [OPTION]... [AMOUNT]...\n"};
// %1 the option as given.
inline constexpr Bilingual unknownOption {"tuntematon valitsin %1", "unknown option %1"};
inline constexpr Bilingual missingValue {"valitsin %1 tarvitsee arvon", "option %1 needs a value"};
inline constexpr Bilingual unexpectedValue {"valitsimelle %1 ei anneta arvoa", "option %1 takes no value"};
inline constexpr Bilingual badCommandLine {"virheellinen komentorivi", "wrong command line"};
// %1 and %2 two options as given.
inline constexpr Bilingual optionsConflict {
    "valitsimia %1 ja %2 ei voi käyttää yhdessä", "options %1 and %2 cannot be used together"};
// %1 an option as given, then the one, two or three options one of which it
// needs, by the count of them.
inline constexpr Bilingual needsOneOf[] = {
    {"%1 tarvitsee valitsimen %2", "%1 needs %2"},
    {"%1 tarvitsee valitsimen %2 tai %3", "%1 needs %2 or %3"},
    {"%1 tarvitsee valitsimen %2, %3 tai %4", "%1 needs %2, %3 or %4"},
};
// %1, %2 and %3 the options that convert.
inline constexpr Bilingual amountsWithoutConversion {
    "summat tarvitsevat valitsimen %1, %2 tai %3", "amounts need %1, %2 or %3"};
// %1 the option as given.
inline constexpr Bilingual inWindowNeedsOneAmount {"%1 tarvitsee yhden summan", "%1 needs one amount"};
// %1 the address as given.
inline constexpr Bilingual notWebAddress {
    "osoite \"%1\" ei ole http- eikä https-osoite", "the address \"%1\" is not an http or https address"};
// %1 the amount, as shownInMessage quotes it.
inline constexpr Bilingual unreadableAmount {"summaa \"%1\" ei voi lukea", "cannot read the amount \"%1\""};
inline constexpr Bilingual amountOutOfRange {
    "summa \"%1\" on lukualueen ulkopuolella", "the amount \"%1\" is out of range"};
inline constexpr Bilingual resultOutOfRange {
    "summan \"%1\" tulos on lukualueen ulkopuolella", "the result for the amount \"%1\" is out of range"};
// For a result in cents or pennies, which is computed exactly.
inline constexpr Bilingual centsOutOfRange {"summan \"%1\" tulos on lukualueen ulkopuolella: sen on oltava alle 10^%2",
    "the result for the amount \"%1\" is out of range: it must be below 10^%2"};
// For an amount read exactly, for cents or pennies.
inline constexpr Bilingual amountTooLong {
    "summa \"%1\" on yli %2 merkkiä pitkä", "the amount \"%1\" is longer than %2 characters"};
// %1 the line number, %2 what is wrong with its amount.
inline constexpr Bilingual onLine {"rivi %1: %2", "line %1: %2"};
inline constexpr Bilingual readFailed {"vakiosyötettä ei voi lukea", "cannot read standard input"};
inline constexpr Bilingual writeFailed {"vakiotulosteeseen ei voi kirjoittaa", "cannot write to standard output"};
inline constexpr Bilingual noDisplay {"ei graafista näyttöä, jolle avata ikkuna (DISPLAY ei ole asetettu)",
    "no graphical display to open a window on (DISPLAY is not set)"};
} // namespace message

// The command line's messages in the user's language.
struct CommandLineTexts
{
    bool finnish = false;

    QString operator()(const Bilingual &text) const { return text.in(finnish); }
    // The usage, the options from their table and the notes, for --help.
    QString help() const;
};

// Finnish for a user whose language is Finnish, English for everyone else.
CommandLineTexts commandLineTexts(const QLocale &language);

// An amount or an option as a message quotes it: control characters and
// bytes that are not UTF-8 escaped, and cut after 60 characters (or as
// many as given) with "…".
QString shownInMessage(std::string_view text, int shownCharacters = 60);

// An argument's bytes as text: those that are not UTF-8 become the lone
// surrogates U+DC80 to U+DCFF, as Python's surrogateescape has them, so that
// argumentBytes gives every byte back and a message can show it as \xff.
QString argumentText(std::string_view bytes);
std::string argumentBytes(QStringView text);
