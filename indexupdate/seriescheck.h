#pragma once

// Whether a fetched series is the built-in table's, and how its figures are
// worded in the messages.

#include "indexupdate/jsonstat.h"
#include "indexupdate/updatemessage.h"

#include <QByteArray>
#include <QString>

#include <optional>

class PriceIndex;

// Why the series may not be kept, or nothing when it may: every year from the
// built-in table's first to the series' last (except 1914) must be there, and
// each year of the built-in table must agree with it rounded to whole points.
std::optional<UpdateMessage> checkSeries(const FetchedSeries &series, const PriceIndex &builtIn);

// The value rounded to whole points, halves away from zero, from its text.
qint64 roundedPoints(const QByteArray &decimal);

// A plain decimal as the user reads it: grouped by threes, with the
// language's separators.
QString pointsText(const QByteArray &plain, bool finnish);

// "1860–2026".
QString yearRange(int first, int last);
