#include "indexupdate/indexupdate.h"

#include "indexupdate/fetchedtable.h"
#include "indexupdate/jsonstat.h"
#include "indexupdate/updatetexts.h"
#include "moneyvalue/priceindex.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

IndexUpdate::IndexUpdate(IndexUpdateOptions options)
    : options(std::move(options))
{
    if (this->options.targetPath.isEmpty())
        this->options.targetPath = userIndexPath();
}

IndexUpdate::~IndexUpdate()
{
    if (reply) {
        reply->disconnect(this);
        reply->abort();
    }
}

void IndexUpdate::start(Finished whenFinished)
{
    if (isRunning())
        return;
    if (!manager) {
        manager = new QNetworkAccessManager(this);
        manager->setProxyFactory(new EnvironmentProxyFactory(options.proxy));
    }
    finished = std::move(whenFinished);
    tableUrl = options.tableUrl;
    lost.reset();
    send(Stage::Description);
}

void IndexUpdate::cancel()
{
    if (isRunning())
        finish(IndexUpdateOutcome::Cancelled, UpdateMessage(UpdateTexts::cancelled));
}

// A GET of the description or the table list, a POST of the query for the data.
void IndexUpdate::send(Stage next, const QByteArray &query)
{
    stage = next;
    QNetworkRequest request(stage == Stage::TableList ? tableListUrl(tableUrl) : tableUrl);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setRawHeader("Accept", "application/json");
    request.setHeader(QNetworkRequest::UserAgentHeader, QByteArray("Kolikkomat"));
    request.setTransferTimeout(int(options.stallTimeout.count()));
    if (query.isEmpty()) {
        reply = manager->get(request);
    } else {
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("application/json"));
        reply = manager->post(request, query);
    }
    // At each piece, as the body is read only when whole; downloadProgress
    // would come too seldom.
    connect(reply, &QNetworkReply::readyRead, this, [this] {
        if (reply->bytesAvailable() > options.maxBodyBytes
            || reply->header(QNetworkRequest::ContentLengthHeader).toLongLong() > options.maxBodyBytes)
            finish(IndexUpdateOutcome::Refused,
                UpdateMessage(UpdateTexts::tooLarge, {QString::number(options.maxBodyBytes)}));
    });
    connect(reply, &QNetworkReply::finished, this, &IndexUpdate::replyFinished);
}

// What went wrong, told by what explains it best; nothing for a whole answer
// of status 200.
std::optional<UpdateMessage> IndexUpdate::fault(QNetworkReply *done, const QByteArray &body) const
{
    const QString server = done->request().url().host();
    const QNetworkReply::NetworkError error = done->error();
    // The redirect's own status would hide why it was not followed.
    if (error == QNetworkReply::InsecureRedirectError || error == QNetworkReply::TooManyRedirectsError)
        return UpdateMessage(UpdateTexts::connectionFailed, {server, done->errorString()});
    // The transfer timeout's: a cancel of ours stops listening first.
    if (error == QNetworkReply::OperationCanceledError || error == QNetworkReply::TimeoutError) {
        const QString seconds = QString::number(std::chrono::duration<double>(options.stallTimeout).count());
        return UpdateMessage(UpdateTexts::stalled, {server, QString(seconds).replace(u'.', u',')}, {server, seconds});
    }
    const QVariant status = done->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (status.isValid() && status.toInt() != 200)
        return UpdateMessage(UpdateTexts::httpStatus,
            {server, status.toString(), done->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString()});
    const QVariant length = done->header(QNetworkRequest::ContentLengthHeader);
    // Only with Qt's own error: a compressed body comes out longer than its
    // length.
    if (error != QNetworkReply::NoError && status.isValid() && length.isValid() && body.size() < length.toLongLong())
        return UpdateMessage(
            UpdateTexts::cutShort, {QString::number(body.size()), QString::number(length.toLongLong())});
    // The certificate's errors are never ignored; Qt's text names the first.
    if (error == QNetworkReply::SslHandshakeFailedError)
        return UpdateMessage(UpdateTexts::tlsRefused, {server, done->errorString()});
    if (error != QNetworkReply::NoError)
        return UpdateMessage(UpdateTexts::connectionFailed, {server, done->errorString()});
    if (!status.isValid())
        return UpdateMessage(UpdateTexts::connectionFailed, {server, QStringLiteral("no HTTP answer")});
    if (body.size() > options.maxBodyBytes)
        return UpdateMessage(UpdateTexts::tooLarge, {QString::number(options.maxBodyBytes)});
    return std::nullopt;
}

void IndexUpdate::replyFinished()
{
    QNetworkReply *done = reply.data();
    reply = nullptr;
    done->disconnect(this);
    done->deleteLater();
    // An aborted reply, as one timed out, is closed.
    const QByteArray body = done->isOpen() ? done->readAll() : QByteArray();
    const QString listUrl = tableListUrl(tableUrl).toString();

    if (const std::optional<UpdateMessage> why = fault(done, body)) {
        const int status = done->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        // The table may have moved; its folder's list is asked once.
        if (stage == Stage::Description && !lost && (status == 400 || status == 404)) {
            lost = *why;
            return send(Stage::TableList);
        }
        if (stage == Stage::TableList)
            return refuseLost(
                UpdateMessage(UpdateTexts::listUnreadable, {listUrl, why->in(true)}, {listUrl, why->in(false)}));
        if (stage == Stage::Description && lost) {
            const QString url = tableUrl.toString();
            return refuseLost(UpdateMessage(
                UpdateTexts::listedFailed, {listUrl, url, why->in(true)}, {listUrl, url, why->in(false)}));
        }
        return finish(IndexUpdateOutcome::Refused, *why);
    }

    UpdateMessage why;
    switch (stage) {
    case Stage::TableList:
        if (const std::optional<QUrl> listed = listedTableUrl(body, tableUrl, &why); !listed) {
            refuseLost(why);
        } else if (*listed == tableUrl) {
            const QString url = tableUrl.toString();
            refuseLost(UpdateMessage(
                UpdateTexts::listedFailed, {listUrl, url, lost->in(true)}, {listUrl, url, lost->in(false)}));
        } else {
            tableUrl = *listed;
            send(Stage::Description);
        }
        return;
    case Stage::Description:
        if (const std::optional<QByteArray> query = dataQuery(body, &why))
            return send(Stage::Data, *query);
        break;
    case Stage::Data:
        if (const std::optional<FetchedSeries> series = readJsonStat(body, &why))
            return kept(*series);
        break;
    case Stage::Idle:
        return;
    }
    // A refusal of what the moved table holds says where it was found.
    finish(IndexUpdateOutcome::Refused,
        lost ? UpdateMessage::joined({why, UpdateMessage(UpdateTexts::movedTo, {tableUrl.toString()})}) : why);
}

void IndexUpdate::kept(const FetchedSeries &series)
{
    const IndexUpdateOutcome result = keepSeries(series, options.targetPath, tableUrl, QDate::currentDate());
    // Where the table came from is said with what was kept, and with any
    // refusal once it has moved.
    const UpdateMessage source(lost ? UpdateTexts::movedTo : UpdateTexts::fetchedFrom, {tableUrl.toString()});
    const bool sayWhere = result.kind != IndexUpdateOutcome::Refused || lost;
    finish(result.kind, sayWhere ? UpdateMessage::joined({result.message, source}) : result.message);
}

// Said after why the table's own address failed: what the table list gave,
// and what the user can do.
void IndexUpdate::refuseLost(const UpdateMessage &detail)
{
    finish(
        IndexUpdateOutcome::Refused, UpdateMessage::joined({*lost, detail, UpdateMessage(UpdateTexts::otherAddress)}));
}

void IndexUpdate::finish(IndexUpdateOutcome::Kind kind, const UpdateMessage &message)
{
    if (QNetworkReply *running = reply.data()) {
        reply = nullptr;
        running->disconnect(this);
        running->abort();
        running->deleteLater();
    }
    stage = Stage::Idle;
    // Last: the caller may delete the update from within.
    const Finished whenFinished = std::exchange(finished, {});
    if (whenFinished)
        whenFinished({kind, message});
}
