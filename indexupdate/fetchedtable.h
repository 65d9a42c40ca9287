#pragma once

// A checked series kept as the user's table.

#include "indexupdate/jsonstat.h"
#include "indexupdate/updatemessage.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QUrl>

// The file's text: a header of '#' lines naming the source, the address, the
// date fetched and the credit the licence asks for, then "vuosi;pisteluku"
// lines.
QByteArray tableFileText(const FetchedSeries &series, const QUrl &source, const QDate &fetched);

// The outcome of keeping a series: written, already current, or refused.
struct KeepResult {
    enum Kind { Updated, AlreadyCurrent, Refused } kind = Refused;
    UpdateMessage message;
    QList<int> newYears;
};

// Checks the series and writes it atomically to path, creating the folder,
// unless the table in use with it there (the built-in table with the file's
// years added) would be the same as the one in use now. A refusal leaves the
// file as it was.
KeepResult keepSeries(const FetchedSeries &series, const QString &path, const QUrl &source, const QDate &fetched);
