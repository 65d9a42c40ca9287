#pragma once

// Whether a fetched series is the built-in table's, and how its figures are
// worded in the messages.

#include "indexupdate/jsonstat.h"
#include "indexupdate/updatemessage.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

class PriceIndex;

// Why the series may not be kept, or nothing when it may. Every year from the
// built-in table's first to the series' last (except 1914) must be there,
std::optional<UpdateMessage> checkYears(const FetchedSeries &series, const PriceIndex &builtIn);
// and each year of the built-in table must agree, rounded to whole points,
// with the values the table file reader took from it.
std::optional<UpdateMessage> checkBuiltInYears(
    const FetchedSeries &series, const PriceIndex &fetched, const PriceIndex &builtIn);

// A plain decimal as the user reads it: grouped by threes, with the
// language's separators.
QString pointsText(const QByteArray &plain, bool finnish);

// "1860–2026".
QString yearRange(int first, int last);
// Years in order, each run of consecutive ones as a range: "2024–2026, 2028".
QString yearsText(const QList<int> &years);
