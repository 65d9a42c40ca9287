#include "indexupdate/indexupdate.h"

#include "indexupdate/fetchedtable.h"
#include "indexupdate/updatetexts.h"
#include "moneyvalue/priceindex.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslError>

#include <memory>

IndexUpdate::IndexUpdate(IndexUpdateOptions options, QObject *parent)
    : QObject(parent)
    , options(std::move(options))
{
    if (this->options.targetPath.isEmpty())
        this->options.targetPath = userIndexPath();
    stallTimer.setSingleShot(true);
    connect(&stallTimer, &QTimer::timeout, this, [this] {
        const QString seconds = QString::number(std::chrono::duration<double>(this->options.stallTimeout).count());
        const QString server = this->options.tableUrl.host();
        stop(IndexUpdateOutcome::Refused,
            UpdateMessage(UpdateTexts::stalled, {server, QString(seconds).replace(QLatin1Char('.'), QLatin1Char(','))},
                {server, seconds}));
    });
}

IndexUpdate::~IndexUpdate()
{
    if (reply) {
        reply->disconnect(this);
        reply->abort();
    }
}

bool IndexUpdate::isRunning() const
{
    return stage != Stage::Idle;
}

void IndexUpdate::start()
{
    if (isRunning())
        return;
    if (!manager) {
        manager = new QNetworkAccessManager(this);
        manager->setProxyFactory(new EnvironmentProxyFactory(options.proxy));
    }
    stage = Stage::Description;
    send({});
}

void IndexUpdate::cancel()
{
    if (isRunning())
        stop(IndexUpdateOutcome::Cancelled, UpdateMessage(UpdateTexts::cancelled));
}

// The description with a GET, the data with a POST of the query.
void IndexUpdate::send(const QByteArray &query)
{
    QNetworkRequest request(options.tableUrl);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setRawHeader("Accept", "application/json");
    request.setHeader(QNetworkRequest::UserAgentHeader, QByteArray("Kolikkomat"));
    body.clear();
    tlsErrors.clear();
    if (query.isEmpty()) {
        reply = manager->get(request);
    } else {
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("application/json"));
        reply = manager->post(request, query);
    }
    connect(reply, &QNetworkReply::metaDataChanged, this, [this] {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > options.maxBodyBytes)
            stop(IndexUpdateOutcome::Refused,
                UpdateMessage(UpdateTexts::tooLarge, {QString::number(options.maxBodyBytes)}));
    });
    connect(reply, &QNetworkReply::readyRead, this, &IndexUpdate::received);
    connect(reply, &QNetworkReply::downloadProgress, this, [this] { stallTimer.start(options.stallTimeout); });
    connect(reply, &QNetworkReply::uploadProgress, this, [this] { stallTimer.start(options.stallTimeout); });
    // Only noted for the message: the errors are never ignored, so the reply
    // fails.
    connect(reply, &QNetworkReply::sslErrors, this, [this](const QList<QSslError> &errors) {
        for (const QSslError &error : errors)
            tlsErrors.append(error.errorString());
    });
    connect(reply, &QNetworkReply::finished, this, &IndexUpdate::replyFinished);
    stallTimer.start(options.stallTimeout);
}

void IndexUpdate::received()
{
    stallTimer.start(options.stallTimeout);
    body += reply->read(options.maxBodyBytes + 1 - body.size());
    if (body.size() > options.maxBodyBytes)
        stop(
            IndexUpdateOutcome::Refused, UpdateMessage(UpdateTexts::tooLarge, {QString::number(options.maxBodyBytes)}));
}

void IndexUpdate::replyFinished()
{
    stallTimer.stop();
    const std::unique_ptr<QNetworkReply, void (*)(QNetworkReply *)> done(
        reply.data(), [](QNetworkReply *r) { r->deleteLater(); });
    reply->disconnect(this);
    reply = nullptr;
    body += done->read(options.maxBodyBytes + 1 - body.size());
    const QString server = options.tableUrl.host();
    const auto refuse = [this](const UpdateMessage &message) {
        finish({IndexUpdateOutcome::Refused, message, options.targetPath, {}});
    };
    if (body.size() > options.maxBodyBytes)
        return refuse(UpdateMessage(UpdateTexts::tooLarge, {QString::number(options.maxBodyBytes)}));

    // The redirect's own status would hide why it was not followed.
    if (done->error() == QNetworkReply::InsecureRedirectError || done->error() == QNetworkReply::TooManyRedirectsError)
        return refuse(UpdateMessage(UpdateTexts::connectionFailed, {server, done->errorString()}));
    const QVariant status = done->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (status.isValid() && status.toInt() != 200)
        return refuse(UpdateMessage(UpdateTexts::httpStatus,
            {server, status.toString(), done->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString()}));
    const QVariant length = done->header(QNetworkRequest::ContentLengthHeader);
    // Only with Qt's own error: a compressed body comes out longer than its
    // length.
    if (done->error() != QNetworkReply::NoError && status.isValid() && length.isValid()
        && body.size() < length.toLongLong())
        return refuse(
            UpdateMessage(UpdateTexts::cutShort, {QString::number(body.size()), QString::number(length.toLongLong())}));
    if (done->error() == QNetworkReply::SslHandshakeFailedError || !tlsErrors.isEmpty()) {
        QStringList reasons = tlsErrors;
        reasons.prepend(done->errorString());
        reasons.removeDuplicates();
        return refuse(UpdateMessage(UpdateTexts::tlsRefused, {server, reasons.join(QLatin1String("; "))}));
    }
    if (done->error() != QNetworkReply::NoError)
        return refuse(UpdateMessage(UpdateTexts::connectionFailed, {server, done->errorString()}));
    if (!status.isValid())
        return refuse(UpdateMessage(UpdateTexts::connectionFailed, {server, QStringLiteral("no HTTP answer")}));

    UpdateMessage why;
    if (stage == Stage::Description) {
        const std::optional<QByteArray> query = dataQuery(body, &why);
        if (!query)
            return refuse(why);
        stage = Stage::Data;
        send(*query);
        return;
    }
    const std::optional<FetchedSeries> series = readJsonStat(body, &why);
    if (!series)
        return refuse(why);
    const KeepResult kept = keepSeries(*series, options.targetPath, options.tableUrl, QDate::currentDate());
    const IndexUpdateOutcome::Kind kind = kept.kind == KeepResult::Updated ? IndexUpdateOutcome::Updated
        : kept.kind == KeepResult::AlreadyCurrent                          ? IndexUpdateOutcome::AlreadyCurrent
                                                                           : IndexUpdateOutcome::Refused;
    finish({kind, kept.message, options.targetPath, kept.newYears});
}

void IndexUpdate::stop(IndexUpdateOutcome::Kind kind, const UpdateMessage &message)
{
    stallTimer.stop();
    if (QNetworkReply *stopped = reply.data()) {
        reply = nullptr;
        stopped->disconnect(this);
        stopped->abort();
        stopped->deleteLater();
    }
    finish({kind, message, options.targetPath, {}});
}

void IndexUpdate::finish(IndexUpdateOutcome outcome)
{
    stage = Stage::Idle;
    body.clear();
    emit finished(outcome);
}

IndexUpdateOutcome runIndexUpdate(const IndexUpdateOptions &options)
{
    std::unique_ptr<QCoreApplication> application;
    if (!QCoreApplication::instance()) {
        static int argc = 1;
        static char name[] = "kolikkomat";
        static char *argv[] = {name, nullptr};
        application = std::make_unique<QCoreApplication>(argc, argv);
    }
    IndexUpdateOutcome outcome;
    QEventLoop loop;
    IndexUpdate update(options);
    QObject::connect(&update, &IndexUpdate::finished, &loop, [&](const IndexUpdateOutcome &result) {
        outcome = result;
        loop.quit();
    });
    update.start();
    if (update.isRunning())
        loop.exec();
    return outcome;
}
