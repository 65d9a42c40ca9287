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
