#pragma once

// What the program and its index update module share. The module alone links
// QtNetwork, whose libraries would otherwise load at every start of the
// program; the program loads it only when the user asks for an update.

#include "indexupdate/interfaceid.h"
#include "indexupdate/updatemessage.h"

#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>

// StatFin table 11xy, "Elinkustannusindeksi (1914:1-6=100), vuosikeskiarvot",
// under its bare id since 8 June 2026: a GET returns its description, a POST
// of a query its data. When it moves, the update looks for it in the folder's
// table list.
inline QUrl defaultTableUrl()
{
    return QUrl(QStringLiteral("https://pxdata.stat.fi/PxWeb/api/v1/fi/StatFin/khi/11xy.px"));
}

struct IndexUpdateOutcome {
    enum Kind { Updated, AlreadyCurrent, Refused, Cancelled } kind = Refused;
    // What happened, or what was wrong; a refusal leaves the file as it was.
    UpdateMessage message;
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

// The module's one entry point, found by QPluginLoader, which refuses a module
// of another Qt or another build; the interface id changes with this header.
class IndexFetchMaker {
public:
    virtual ~IndexFetchMaker() = default;
    virtual IndexFetch *makeFetch(const QUrl &tableUrl) = 0;
};
Q_DECLARE_INTERFACE(IndexFetchMaker, KOLIKKOMAT_INDEX_FETCH_IID)
