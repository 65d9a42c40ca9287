#pragma once

#include "calculator/amountstream.h"
#include "moneyvalue/priceindex.h"

#include <QChar>
#include <QLocale>

// Answers rounded to whole cents or pennies, computed exactly, with two
// decimals: the amounts are read as exact decimals in the locale's way.

// The fixed-rate conversion, for --round.
AmountStream::Answer roundedConversion(Direction direction, const QLocale &locale, QChar decimalPoint);

// What the amount in the money of fromYear is worth in the money of toYear;
// both years must pass checkYear.
AmountStream::Answer moneyValueAnswer(
    int fromYear, int toYear, const PriceIndex &index, const QLocale &locale, QChar decimalPoint);
