#pragma once

#include "calculator/moneyvalue.h"

#include <QLocale>
#include <QString>

#include <optional>

// What the Rahanarvo window says for what the user has typed: the answer
// sentence or why there is none, the figure that Ctrl+C copies, and the
// index figures behind the answer.
struct MoneyValueAnswer {
    QString sentence;
    QString figure;
    QString details;
};

MoneyValueAnswer answerMoneyValue(const PriceIndex &index, const QString &fromYear, const QString &toYear,
    const QString &amount, const QLocale &locale);

// A year as typed, or nothing when it is not a whole number.
std::optional<int> yearOf(const QString &text);

// Which table the window uses, and why a user's file was refused.
QString indexInUse(const IndexChoice &choice);

// A value of the chart in euros, with as many decimals as a small one needs.
QString euroText(double euros, const QLocale &locale);
