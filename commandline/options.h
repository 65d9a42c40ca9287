#pragma once

#include "calculator/bilingual.h"

#include <QStringList>
#include <QStringView>

#include <array>

// One of our options: its names in both languages, its value and its help
// line. The one table of them drives the parsing and --help alike.
struct OptionDeclaration
{
    enum Id {
        ToEuros,
        ToMarks,
        FromYear,
        ToYear,
        IndexFile,
        Round,
        DecimalPoint,
        MoneyValueWindow,
        InWindow,
        UpdateIndex,
        UpdateUrl,
        Help,
        Version
    };

    Id id;
    // UTF-8, without dashes, as --help lists them; unused places are null.
    std::array<const char *, 3> names;
    // What --help calls the value; null for a switch.
    Bilingual value;
    Bilingual help;

    QStringList nameList() const;
    // The first name with its dashes, as a message names the option: "--euroiksi".
    QString dashedName() const;
    bool takesValue() const { return value.finnish != nullptr; }
    // "-h, --help", "--vuoteen, --to-year VUOSI".
    QString synopsis(bool finnish) const;
};

// In --help's order, each at the index of its id.
extern const std::array<OptionDeclaration, OptionDeclaration::Version + 1> ourOptions;

inline const OptionDeclaration &declaration(OptionDeclaration::Id id)
{
    return ourOptions[size_t(id)];
}

// The option with that name, without its dashes; null for none of ours.
const OptionDeclaration *findOption(QStringView name);

// Two of our options that cannot be used together, as Git's parse-options
// declares them; one message, "options %1 and %2 cannot be used together",
// names both.
struct OptionConflict
{
    OptionDeclaration::Id option;
    OptionDeclaration::Id other;
};
extern const std::array<OptionConflict, 14> optionConflicts;

// An option that does something only beside one of one to three others.
struct OptionNeed
{
    OptionDeclaration::Id option;
    std::array<OptionDeclaration::Id, 3> oneOf;
    int count;
};
extern const std::array<OptionNeed, 5> optionNeeds;

// What amounts are converted by, and --round and --desimaalipiste apply to.
inline constexpr std::array<OptionDeclaration::Id, 3> conversionOptions
    = {OptionDeclaration::ToEuros, OptionDeclaration::ToMarks, OptionDeclaration::FromYear};
