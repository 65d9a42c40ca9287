#pragma once

// Statistics Finland's answers read, apart from the network: the query made
// from the table's description, the series read from the data, and where the
// folder's table list says the table is.

#include "indexupdate/updatemessage.h"

#include <QByteArray>
#include <QMap>
#include <QUrl>

#include <optional>

// A yearly series, each value written back from the double that QJsonDocument
// read with the fewest digits that give that double again ("289765.4"): a
// value of at most nine significant digits, as a table file holds, keeps its
// very digits, and one of more keeps more, which the table file reader then
// refuses.
struct FetchedSeries {
    QMap<int, QByteArray> values;
};

// The data query (a PxWeb query asking for json-stat2) built from the
// table's description that a GET on its address returns: every value of the
// time variable, and of each other variable its one value, or the one
// labelled or coded "pisteluku". Nothing, with why, when the description will
// not do.
std::optional<QByteArray> dataQuery(const QByteArray &metadata, UpdateMessage *why);

// The series in a JSON-stat 2.0 dataset: the time dimension found by its role,
// any other dimension of several categories narrowed to the one labelled
// "pisteluku". Each period must be a whole year, once; a null value is left
// out. What a value may be is the table file reader's to say.
std::optional<FetchedSeries> readJsonStat(const QByteArray &json, UpdateMessage *why);

// The folder of the table, whose table list a GET on it returns: a JSON
// array of {"id", "type", "text", "updated"}, "t" being a table.
QUrl tableListUrl(const QUrl &tableUrl);
// The address at which the list has the table of tableUrl, found by its id
// in any of its forms: bare ("11xy.px"), long ("statfin_khi_pxt_11xy.px") or
// with a version suffix ("11xy_1.px"). Nothing, with why, when it has none.
std::optional<QUrl> listedTableUrl(const QByteArray &list, const QUrl &tableUrl, UpdateMessage *why);
