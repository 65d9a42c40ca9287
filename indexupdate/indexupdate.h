#pragma once

// Fetches the newest cost-of-living index (1914:1-6=100) from Statistics
// Finland's PxWeb API, checks it and keeps it as the user's table. The network
// is touched only by start(): nothing happens when the library loads.

#include "indexupdate/indexfetch.h"
#include "indexupdate/proxysettings.h"

#include <QObject>
#include <QPointer>
#include <QUrl>

#include <chrono>
#include <optional>

struct FetchedSeries;
class QNetworkAccessManager;
class QNetworkReply;

struct IndexUpdateOptions {
    QUrl tableUrl = defaultTableUrl();
    QString targetPath; // empty: userIndexPath()
    // Given up when nothing is sent or received for this long.
    std::chrono::milliseconds stallTimeout {30000};
    // Far beyond the few kilobytes the table takes.
    qint64 maxBodyBytes = 1 << 20;
    ProxySettings proxy = ProxySettings::fromEnvironment();
};

class IndexUpdate final : public QObject, public IndexFetch {
public:
    explicit IndexUpdate(IndexUpdateOptions options = {});
    ~IndexUpdate() override;

    void start(Finished finished) override;
    // Stops a running update, which then finishes as Cancelled before this
    // returns; ignored when none runs.
    void cancel() override;
    bool isRunning() const override { return stage != Stage::Idle; }

private:
    // The table's description, its folder's table list when the table's
    // address answers 400 or 404, then the data.
    enum class Stage { Idle, Description, TableList, Data };

    void send(Stage next, const QByteArray &query = {});
    void replyFinished();
    std::optional<UpdateMessage> fault(QNetworkReply *done, const QByteArray &body) const;
    void kept(const FetchedSeries &series);
    void refuseLost(const UpdateMessage &detail);
    void finish(IndexUpdateOutcome::Kind kind, const UpdateMessage &message);

    IndexUpdateOptions options;
    QNetworkAccessManager *manager = nullptr;
    QPointer<QNetworkReply> reply;
    Stage stage = Stage::Idle;
    // The table's address, or the one its folder's table list gave.
    QUrl tableUrl;
    // Why the table's own address failed, once the table list was asked.
    std::optional<UpdateMessage> lost;
    Finished finished;
};
