#pragma once

// What the program and its index update module share. The module alone links
// QtNetwork, whose libraries would otherwise load at every start of the
// program; the program loads it only when the user asks for an update.

#include "indexupdate/updatemessage.h"

#include <QList>
#include <QString>
#include <QUrl>

#include <functional>

// StatFin table 11xy, "Elinkustannusindeksi (1914:1-6=100), vuosikeskiarvot":
// a GET returns its description, a POST of a query its data.
inline QUrl defaultTableUrl()
{
    return QUrl(QStringLiteral("https://pxdata.stat.fi/PxWeb/api/v1/fi/StatFin/khi/statfin_khi_pxt_11xy.px"));
}

struct IndexUpdateOutcome {
    enum Kind { Updated, AlreadyCurrent, Refused, Cancelled } kind = Refused;
    // What happened, or what was wrong; a refusal leaves the file as it was.
    UpdateMessage message;
    QString path;
    QList<int> newYears;
};

// An update into the user's table. Not a QObject, so that no meta-object
// crosses between the program and the module.
class IndexFetch {
public:
    using Finished = std::function<void(const IndexUpdateOutcome &)>;

    virtual ~IndexFetch() = default;
    // Fetches, checks and keeps; finished is called once, from the event loop
    // of the calling thread or within cancel(). Ignored while running.
    virtual void start(Finished finished) = 0;
    virtual void cancel() = 0;
    virtual bool isRunning() const = 0;
};

// The module's entry points. The number in their names changes with this
// header, so that a module left from another build is refused, not misread.
using MakeIndexFetch = IndexFetch *(const QUrl &tableUrl);
// Runs to the end in an event loop of its own, for the command line.
using RunIndexFetch = void(const QUrl &tableUrl, IndexUpdateOutcome &outcome);
#define KOLIKKOMAT_MAKE_INDEX_FETCH kolikkomatMakeIndexFetch1
#define KOLIKKOMAT_RUN_INDEX_FETCH kolikkomatRunIndexFetch1
