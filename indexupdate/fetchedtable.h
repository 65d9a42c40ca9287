#pragma once

// A checked series kept as the user's table.

#include "indexupdate/indexfetch.h"
#include "indexupdate/jsonstat.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QUrl>

// The file's text: a header of '#' lines naming the source, the address, the
// date fetched and the credit the licence asks for, then "vuosi;pisteluku"
// lines.
QByteArray tableFileText(const FetchedSeries &series, const QUrl &source, const QDate &fetched);

// Checks the series and writes it atomically to path, creating the folder,
// unless the table in use with it there (the built-in table with the file's
// years added) would be the same as the one in use now: Updated,
// AlreadyCurrent or Refused. A refusal leaves the file as it was.
IndexUpdateOutcome keepSeries(
    const FetchedSeries &series, const QString &path, const QUrl &source, const QDate &fetched);
