#pragma once

// What is done with Statistics Finland's answers, apart from the network: the
// query made from the table's description, the series read from the data, its
// checks against the built-in table, and the file it is kept in.

#include "indexupdate/updatemessage.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QMap>
#include <QString>
#include <QUrl>

#include <optional>

class PriceIndex;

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
// "pisteluku". Each value is checked to be positive with at most 9 significant
// digits, each year to be whole.
std::optional<FetchedSeries> readJsonStat(const QByteArray &json, UpdateMessage *why);

// Why the series may not be kept, or nothing when it may: every year from
// 1860 to its last (except 1914) must be there, and each year of the built-in
// table must agree with it rounded to whole points.
std::optional<UpdateMessage> checkSeries(const FetchedSeries &series, const PriceIndex &builtIn);

// The value rounded to whole points, halves away from zero, from its text.
qint64 roundedPoints(const QByteArray &decimal);

// The file's text: a header of '#' lines naming the source, the address, the
// date fetched and the credit the licence asks for, then "vuosi;pisteluku"
// lines. 1914 is left out, as in the built-in table.
QByteArray tableFileText(const FetchedSeries &series, const QUrl &source, const QDate &fetched);

// $XDG_DATA_HOME/kolikkomat/elinkustannusindeksi.csv, a relative
// XDG_DATA_HOME ignored and ~/.local/share used when it is unset: where
// chooseIndex looks for the user's table.
QString userIndexPath(const QString &xdgDataHome, const QString &home);
QString userIndexPath();

// The outcome of keeping a series: written, already current, or refused.
struct KeepResult {
    enum Kind { Updated, AlreadyCurrent, Refused } kind = Refused;
    UpdateMessage message;
    QList<int> newYears;
};

// Checks the series and writes it atomically to path, creating the folder,
// unless it holds the same years and values as the table there (the built-in
// one when there is none). A refusal leaves the file as it was.
KeepResult keepSeries(const FetchedSeries &series, const QString &path, const QUrl &source, const QDate &fetched);
