#pragma once

#include "moneyvalue/decimal.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

// What a search in the desktop's overview or KRunner asks: an amount with
// its unit, "100 mk" or "16,82 €", and for the money value one or two years,
// "100 mk 1970 2000".
struct SearchQuery {
    enum class Unit { Marks, Euros };

    Decimal amount;
    Unit unit = Unit::Marks;
    std::optional<int> fromYear;
    std::optional<int> toYear;

    // The amount with a decimal comma, "16,82", as the program's windows and
    // command line read it.
    QString amountText() const;
    // The query written out in one way, "16,82 € 2002 2020", which reads back
    // as the same query: the result ids that the shells hand back.
    QString canonical() const;
};

// The words the shells pass, or KRunner's whole line: an amount and a unit
// word in either order, blank or not between them ("100 mk", "mk 100",
// "16,82€"), then up to two years of four digits. The amount is unsigned,
// with a comma or a point; the units are the marks' and the euros' words in
// Finnish, Swedish and English. Nothing for anything else, a bare number
// included.
std::optional<SearchQuery> readSearchQuery(const QStringList &terms);
std::optional<SearchQuery> readSearchQuery(QStringView line);
