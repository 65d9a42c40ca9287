#pragma once

// Statistics Finland's answers read, apart from the network: the query made
// from the table's description, and the series read from the data.

#include "indexupdate/updatemessage.h"

#include <QByteArray>
#include <QList>
#include <QMap>

#include <optional>

// A yearly series as the server wrote it: each value is plain decimal text
// ("283504", "289765.4"), never a double, so the file keeps its digits.
struct FetchedSeries {
    QMap<int, QByteArray> values;
    // Years present with a null value, as 1914 may be.
    QList<int> nullYears;
};

// The data query (a PxWeb query asking for json-stat2) built from the
// table's description that a GET on its address returns: every value of the
// time variable, and of each other variable its one value, or the one
// labelled "pisteluku". Nothing, with why, when the description will not do.
std::optional<QByteArray> dataQuery(const QByteArray &metadata, UpdateMessage *why);

// The series in a JSON-stat 2.0 dataset: the time dimension found by its role,
// any other dimension of several categories narrowed to the one labelled
// "pisteluku". Each value is checked to be positive with at most
// mostIndexDigits significant digits, each year to be whole; 1914 is left out.
std::optional<FetchedSeries> readJsonStat(const QByteArray &json, UpdateMessage *why);
