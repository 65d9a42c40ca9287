#pragma once

#include "moneyvalue/priceindex.h"
#include "searchprovider/searchquery.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// What a search result shows and what it does.
struct SearchAnswer {
    // "100 mk = 16,82 €", "100 mk (1970) = 176,78 € (2025)", or in one line
    // why a money value has no answer.
    QString title;
    // The exact figure of a conversion, the change in prices of a money value.
    QString description;
    // The figure that copying puts on the clipboard; empty where there is no
    // answer to copy.
    QString figure;
    // Kolikkomat's arguments that open its window on the same question.
    QStringList programArguments;
};

// The answer as the main window and --vuodesta give it; a money value by the
// table that index gives, asked for only then. Nothing for an amount or a
// result beyond what the program writes.
std::optional<SearchAnswer> answerSearch(const SearchQuery &query, const std::function<PriceIndex()> &index);

// The second result's title, for copying the figure.
QString copyTitle(const QString &figure);
// KRunner's name for the same action.
QString copyActionText();
