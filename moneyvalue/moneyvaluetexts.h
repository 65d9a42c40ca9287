#pragma once

#include "moneyvalue/priceindex.h"

#include <QList>
#include <QLocale>
#include <QPair>
#include <QString>

#include <optional>

// What the chart draws: each year's value in euros, the years it marks, and
// a note that stands in for a curve that cannot be drawn; and what it says
// to a screen reader.
struct ChartView {
    // Those a logarithmic scale can show alone (onLogScale).
    QList<QPair<int, double>> values;
    std::optional<int> fromYear;
    std::optional<int> toYear;
    QString note;
    // The curve's years and the marked years' values, or the note.
    QString description = {};
};

// A value a logarithmic scale can show: finite and above nothing.
bool onLogScale(double euros);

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

// A value of the chart in euros, with as many decimals as a small one needs,
// for a value onLogScale; any other is written with two decimals ("0,00 €").
QString euroText(double euros, const QLocale &locale);
