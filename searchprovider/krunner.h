#pragma once

#include <QDBusArgument>
#include <QList>
#include <QObject>
#include <QVariantMap>

class SearchService;

// A match as KRunner's D-Bus interface gives it: id, text, icon name, type,
// relevance and properties (subtext, actions).
struct RemoteMatch {
    QString id;
    QString text;
    QString iconName;
    int type = 0;
    double relevance = 0;
    QVariantMap properties;
};
// An action KRunner offers beside a match: id, text, icon name.
struct RemoteAction {
    QString id;
    QString text;
    QString iconName;
};
QDBusArgument &operator<<(QDBusArgument &argument, const RemoteMatch &match);
const QDBusArgument &operator>>(const QDBusArgument &argument, RemoteMatch &match);
QDBusArgument &operator<<(QDBusArgument &argument, const RemoteAction &action);
const QDBusArgument &operator>>(const QDBusArgument &argument, RemoteAction &action);
Q_DECLARE_METATYPE(RemoteMatch)
Q_DECLARE_METATYPE(RemoteAction)

// KRunner's runner interface: one match for an answer, run to open the
// program on it, with an action that copies its figure.
class KRunnerSearch : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.krunner1")

public:
    explicit KRunnerSearch(SearchService &service);
    // The D-Bus types above, known to QtDBus before the first call.
    static void registerTypes();

public slots:
    Q_SCRIPTABLE QList<RemoteMatch> Match(const QString &query);
    Q_SCRIPTABLE QList<RemoteAction> Actions();
    Q_SCRIPTABLE void Run(const QString &matchId, const QString &actionId);

private:
    SearchService &service;
};
