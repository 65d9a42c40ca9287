#pragma once

// A server on 127.0.0.1 that answers as Statistics Finland's PxWeb API does,
// for the tests of the index update, the command line and the window.
// Needs KOLIKKOMAT_INDEX_FILE, the built-in table's source file.

#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

#include <chrono>
#include <memory>
#include <optional>

// The answers are recorded as Statistics Finland's PxWeb API gives them since
// 8 June 2026: the table's description for a GET, a json-stat2 dataset for
// the POST of a query, the folder's table list for a GET on the folder;
// their figures are the built-in table's, with 1914 null and an invented
// 2026. The format of before, which a mirror may keep, can be asked for.

// Period and the value's JSON text, "null" for none.
using Rows = QList<QPair<QString, QByteArray>>;

inline const QByteArray newValue = "289765.4";
inline const QString pointLabel = QStringLiteral("Pisteluku");

inline Rows publishedRows()
{
    QFile file(QStringLiteral(KOLIKKOMAT_INDEX_FILE));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("Cannot read %s", KOLIKKOMAT_INDEX_FILE);
    Rows rows;
    for (const QByteArray &line : file.readAll().split('\n')) {
        const QList<QByteArray> fields = line.trimmed().split(';');
        if (fields.size() != 2 || line.startsWith('#') || fields[0] == "vuosi")
            continue;
        if (fields[0] == "1915")
            rows.append({QStringLiteral("1914"), "null"});
        rows.append({QString::fromLatin1(fields[0]), fields[1]});
    }
    rows.append({QStringLiteral("2026"), newValue});
    return rows;
}

inline Rows changed(const QString &period, const QByteArray &value)
{
    Rows rows = publishedRows();
    for (auto &row : rows)
        if (row.first == period)
            row.second = value;
    return rows;
}

inline Rows without(const QString &period)
{
    Rows rows = publishedRows();
    rows.removeIf([&](const auto &row) { return row.first == period; });
    return rows;
}

inline QStringList periods(const Rows &rows)
{
    QStringList result;
    for (const auto &row : rows)
        result.append(row.first);
    return result;
}

// How the answers name the variables and the point figure: by codes since
// 8 June 2026, the texts ("Vuosi", "Tiedot") kept in "text" and "label".
struct Format {
    QString timeCode = QStringLiteral("timeperiod_y");
    QString contentCode = QStringLiteral("contentscode");
    QString pointCode = QStringLiteral("khi-pisteluku");
};
// As the service named them before, by their texts.
inline const Format oldFormat {QStringLiteral("Vuosi"), QStringLiteral("Tiedot"), QStringLiteral("pisteluku")};

// The content variable's values in the description; by default the point
// figure alone.
struct Content {
    QStringList values;
    QStringList texts {pointLabel};
};

inline QByteArray description(
    const Rows &rows, const Format &format = {}, const Content &content = {}, bool timeMarked = true)
{
    const QStringList years = periods(rows);
    QJsonObject time {{"code", format.timeCode}, {"text", "Vuosi"}, {"values", QJsonArray::fromStringList(years)},
        {"valueTexts", QJsonArray::fromStringList(years)}};
    if (timeMarked)
        time.insert("time", true);
    const QStringList values = content.values.isEmpty() ? QStringList {format.pointCode} : content.values;
    const QJsonObject contents {{"code", format.contentCode}, {"text", "Tiedot"},
        {"values", QJsonArray::fromStringList(values)}, {"valueTexts", QJsonArray::fromStringList(content.texts)}};
    return QJsonDocument(QJsonObject {{"title", "Elinkustannusindeksi (1914:1-6=100) muuttujina Vuosi ja Tiedot"},
                             {"variables", QJsonArray {time, contents}}})
        .toJson();
}

// The values written as JSON text, so that a test can give any number's
// form. The point figure's values go under the label "Pisteluku", every other
// content label gets values of its own interleaved with them, as a dataset of
// two content values has them, the time dimension first or last.
inline QByteArray dataset(const Rows &rows, const Format &format = {}, const QStringList &contentLabels = {pointLabel},
    bool timeRole = true, bool timeFirst = true)
{
    QJsonObject timeIndex;
    QJsonObject timeLabels;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        timeIndex.insert(rows[i].first, int(i));
        timeLabels.insert(rows[i].first, rows[i].first);
    }
    QJsonArray contentIndex;
    QJsonObject contentLabelObject;
    for (qsizetype i = 0; i < contentLabels.size(); ++i) {
        const QString code = contentLabels[i] == pointLabel ? format.pointCode : QStringLiteral("muu%1").arg(i);
        contentIndex.append(code);
        contentLabelObject.insert(code, contentLabels[i]);
    }
    const QJsonObject dimension {
        {format.timeCode,
            QJsonObject {{"label", "Vuosi"}, {"category", QJsonObject {{"index", timeIndex}, {"label", timeLabels}}}}},
        {format.contentCode,
            QJsonObject {{"label", "Tiedot"},
                {"category", QJsonObject {{"index", contentIndex}, {"label", contentLabelObject}}}}}};
    QJsonObject head {{"version", "2.0"}, {"class", "dataset"},
        {"label", "Elinkustannusindeksi (1914:1-6=100) muuttujina Vuosi ja Tiedot"}, {"source", "Tilastokeskus"},
        {"updated", "2026-06-08T05:00:00Z"}, {"dimension", dimension},
        {"extension",
            QJsonObject {
                {"px", QJsonObject {{"tableid", "11xy"}, {"matrix", "11xy"}, {"decimals", 1}, {"language", "fi"}}}}}};
    const int years = int(rows.size());
    const int contents = int(contentLabels.size());
    head.insert("id",
        timeFirst ? QJsonArray {format.timeCode, format.contentCode}
                  : QJsonArray {format.contentCode, format.timeCode});
    head.insert("size", timeFirst ? QJsonArray {years, contents} : QJsonArray {contents, years});
    if (timeRole)
        head.insert(
            "role", QJsonObject {{"time", QJsonArray {format.timeCode}}, {"metric", QJsonArray {format.contentCode}}});
    QByteArray text = QJsonDocument(head).toJson(QJsonDocument::Compact);
    text.chop(1);
    text += ",\"value\":[";
    for (int k = 0; k < years * contents; ++k) {
        const int i = timeFirst ? k / contents : k % years;
        const int c = timeFirst ? k % contents : k / years;
        text += (k > 0 ? ", " : "") + (contentLabels[c] == pointLabel ? rows[i].second : QByteArray("1.5"));
    }
    text += "]}";
    return text;
}

// The folder's table list, as a GET on it answers: the tables of the ids
// given, with a level and another table around them.
inline QByteArray tableList(const QStringList &ids)
{
    QJsonArray list {QJsonObject {{"id", "arkisto"}, {"type", "l"}, {"text", "Arkisto"}}};
    for (const QString &id : ids)
        list.append(QJsonObject {{"id", id}, {"type", "t"},
            {"text", "Elinkustannusindeksi (1914:1-6=100), vuosikeskiarvot"}, {"updated", "2026-06-08T08:00:00"}});
    list.append(QJsonObject {
        {"id", "11xx.px"}, {"type", "t"}, {"text", "Kuluttajahintaindeksi"}, {"updated", "2026-06-08T08:00:00"}});
    return QJsonDocument(list).toJson();
}

// A server's side of TLS: its certificate and EC key, from PEM files.
inline QSslConfiguration serverTls(const QString &certificatePath, const QString &keyPath)
{
    QFile certificate(certificatePath);
    QFile key(keyPath);
    if (!certificate.open(QIODevice::ReadOnly) || !key.open(QIODevice::ReadOnly))
        qFatal("Cannot read the certificate %s or its key", qPrintable(certificatePath));
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setLocalCertificate(QSslCertificate(&certificate));
    configuration.setPrivateKey(QSslKey(&key, QSsl::Ec));
    return configuration;
}

inline QByteArray http(int status, const QByteArray &reason, const QByteArray &body)
{
    return "HTTP/1.1 " + QByteArray::number(status) + ' ' + reason
        + "\r\nContent-Type: application/json; charset=UTF-8\r\nContent-Length: " + QByteArray::number(body.size())
        + "\r\nConnection: close\r\n\r\n" + body;
}

inline QByteArray ok(const QByteArray &body)
{
    return http(200, "OK", body);
}

// Answers each request with the next answer, closing when the answer says
// "Connection: close"; an empty answer is none at all, the connection left
// open. Sends each answer in pieces when asked to. Keeps each request as it
// came.
class RecordedServer {
public:
    // With a TLS configuration, over TLS; on the port given, or any.
    explicit RecordedServer(
        QList<QByteArray> answers, const std::optional<QSslConfiguration> &tls = std::nullopt, quint16 port = 0)
        : answers(std::move(answers))
    {
        if (tls) {
            auto *secure = new QSslServer;
            secure->setSslConfiguration(*tls);
            server.reset(secure);
        } else {
            server.reset(new QTcpServer);
        }
        QObject::connect(server.get(), &QTcpServer::pendingConnectionAvailable, server.get(), [this] {
            while (QTcpSocket *socket = server->nextPendingConnection())
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { take(socket); });
        });
        if (!server->listen(QHostAddress::LocalHost, port))
            qFatal("Cannot listen on 127.0.0.1:%d", port);
    }

    // The table's address on it, or another file's in the same folder.
    QUrl url(const QString &file = QStringLiteral("11xy.px")) const
    {
        return QUrl(QStringLiteral("%1://127.0.0.1:%2/PxWeb/api/v1/fi/StatFin/khi/%3")
                        .arg(qobject_cast<QSslServer *>(server.get()) ? "https" : "http")
                        .arg(server->serverPort())
                        .arg(file));
    }
    quint16 port() const { return server->serverPort(); }

    QList<QByteArray> requests;
    // Each answer in eight pieces this far apart; zero for all at once.
    std::chrono::milliseconds pieceInterval {0};

private:
    void take(QTcpSocket *socket)
    {
        QByteArray &pending = buffers[socket];
        pending += socket->readAll();
        const qsizetype end = pending.indexOf("\r\n\r\n");
        if (end < 0)
            return;
        qsizetype length = 0;
        for (const QByteArray &line : pending.left(end).split('\n'))
            if (line.toLower().startsWith("content-length:"))
                length = line.mid(15).trimmed().toLongLong();
        if (pending.size() < end + 4 + length)
            return;
        requests.append(pending.left(end + 4 + length));
        pending.clear();
        const QByteArray answer = answers.isEmpty() ? QByteArray() : answers.takeFirst();
        if (answer.isEmpty())
            return;
        const bool close = answer.left(answer.indexOf("\r\n\r\n")).contains("\r\nConnection: close");
        if (pieceInterval.count() == 0) {
            socket->write(answer);
            if (close)
                socket->disconnectFromHost();
            return;
        }
        auto *timer = new QTimer(socket);
        QObject::connect(timer, &QTimer::timeout, socket, [=, piece = 0]() mutable {
            const qsizetype size = answer.size() / 8 + 1;
            socket->write(answer.mid(piece++ * size, size));
            if (piece * size < answer.size())
                return;
            timer->stop();
            if (close)
                socket->disconnectFromHost();
        });
        timer->start(pieceInterval);
    }

    std::unique_ptr<QTcpServer> server;
    QList<QByteArray> answers;
    QHash<QTcpSocket *, QByteArray> buffers;
};
