#pragma once

#include "moneyvalue/priceindex.h"

#include <QList>
#include <QLocale>
#include <QPair>
#include <QString>

#include <optional>

// What the chart draws: each year's value in euros, the years it marks, and
// a note that stands in for a curve that cannot be drawn.
struct ChartView {
    QList<QPair<int, double>> values;
    std::optional<int> fromYear;
    std::optional<int> toYear;
    QString note;
};

// All that the Rahanarvo window shows for what the user has typed.
struct MoneyValueView {
    // The answer, or why there is none.
    QString sentence;
    // What Ctrl+C copies: a plain hyphen-minus, which other programs read
    // as a sign, where the sentence has the typographic minus.
    QString figure;
    // Beside the amount: the money of the start year.
    QString unit;
    // The amount field's name for a screen reader, with its money in words.
    QString amountName;
    // The index figures behind the answer, one a line.
    QString details;
    // The one of them that tells how prices changed.
    QString priceChange;
    ChartView chart;
};

MoneyValueView evaluateMoneyValue(const PriceIndex &index, const QString &fromYear, const QString &toYear,
    const QString &amount, const QLocale &locale);

// Why a year field refuses a key that is not a digit.
QString yearDigitsOnlyText();

// Which table the window uses, and why a user's file was refused; a long
// path may break after any slash.
QString tableInUseText(const IndexChoice &choice);

// A value of the chart in euros, with as many decimals as a small one needs.
QString euroText(double euros, const QLocale &locale);
