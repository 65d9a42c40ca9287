#pragma once

// Fetches the newest cost-of-living index (1914:1-6=100) from Statistics
// Finland's PxWeb API, checks it and keeps it as the user's table. The network
// is touched only by start(): nothing happens when the library loads.

#include "indexupdate/indexfetch.h"
#include "indexupdate/proxysettings.h"

#include <QByteArray>
#include <QList>
#include <QMetaType>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QUrl>

#include <chrono>

class QNetworkAccessManager;
class QNetworkReply;

struct IndexUpdateOptions {
    QUrl tableUrl = defaultTableUrl();
    QString targetPath; // empty: userIndexPath()
    // Given up when nothing arrives for this long.
    std::chrono::milliseconds stallTimeout {30000};
    // Far beyond the few kilobytes the table takes.
    qint64 maxBodyBytes = 1 << 20;
    ProxySettings proxy = ProxySettings::fromEnvironment();
};

Q_DECLARE_METATYPE(IndexUpdateOutcome)

class IndexUpdate : public QObject {
    Q_OBJECT

public:
    explicit IndexUpdate(IndexUpdateOptions options = {}, QObject *parent = nullptr);
    ~IndexUpdate() override;

    // Fetches, checks and keeps; finished follows once. Ignored while running.
    void start();
    // Stops a running update, which then finishes as Cancelled before this
    // returns; ignored when none runs.
    void cancel();
    bool isRunning() const;

signals:
    void finished(const IndexUpdateOutcome &outcome);

private:
    enum class Stage { Idle, Description, Data };

    void send(const QByteArray &query);
    void received();
    void replyFinished();
    void stop(IndexUpdateOutcome::Kind kind, const UpdateMessage &message);
    void finish(IndexUpdateOutcome outcome);

    IndexUpdateOptions options;
    QNetworkAccessManager *manager = nullptr;
    QPointer<QNetworkReply> reply;
    QTimer stallTimer;
    QByteArray body;
    QStringList tlsErrors;
    Stage stage = Stage::Idle;
};

// Runs an update to its end in an event loop of its own, for the command
// line; makes a QCoreApplication for the while when there is none.
IndexUpdateOutcome runIndexUpdate(const IndexUpdateOptions &options = {});
