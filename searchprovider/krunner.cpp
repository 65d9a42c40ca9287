/*
 * Exposes the shared search service to KRunner over D-Bus. The streaming operators marshal
 * RemoteMatch and RemoteAction as D-Bus structures, and registerTypes must run before the first
 * call so QtDBus can pass them and their lists. Match reads the query, asks the service and
 * returns at most one match, whose id is the query's canonical form. Run reads that id back as a
 * query, so the answer is worked out again rather than kept. Each slot first tells the service it
 * was called.
 */
#include "searchprovider/krunner.h"

#include "searchprovider/searchservice.h"

#include <QDBusMetaType>

namespace {
const QString copyActionId = QStringLiteral("copy");
// KRunner's QueryMatch::ExactMatch.
constexpr int exactMatch = 100;
} // namespace

QDBusArgument &operator<<(QDBusArgument &argument, const RemoteMatch &match)
{
    argument.beginStructure();
    // The field order here must match operator>>; changing one without the other misreads every
    // field after the change.
    argument << match.id << match.text << match.iconName << match.type << match.relevance << match.properties;
    argument.endStructure();
    return argument;
}

const QDBusArgument &operator>>(const QDBusArgument &argument, RemoteMatch &match)
{
    argument.beginStructure();
    argument >> match.id >> match.text >> match.iconName >> match.type >> match.relevance >> match.properties;
    argument.endStructure();
    return argument;
}

QDBusArgument &operator<<(QDBusArgument &argument, const RemoteAction &action)
{
    argument.beginStructure();
    argument << action.id << action.text << action.iconName;
    argument.endStructure();
    return argument;
}

const QDBusArgument &operator>>(const QDBusArgument &argument, RemoteAction &action)
{
    argument.beginStructure();
    argument >> action.id >> action.text >> action.iconName;
    argument.endStructure();
    return argument;
}

KRunnerSearch::KRunnerSearch(SearchService &service)
    : service(service)
{
}

void KRunnerSearch::registerTypes()
{
    qDBusRegisterMetaType<RemoteMatch>();
    qDBusRegisterMetaType<QList<RemoteMatch>>();
    qDBusRegisterMetaType<RemoteAction>();
    qDBusRegisterMetaType<QList<RemoteAction>>();
}

QList<RemoteMatch> KRunnerSearch::Match(const QString &query)
{
    service.called();
    const std::optional<SearchQuery> read = readSearchQuery(query);
    const std::optional<SearchAnswer> answer = service.answer(read);
    if (!answer)
        return {};
    // The match's id is the query written out; only an answer with a figure
    // offers copying it.
    const QStringList actions = answer->figure.isEmpty() ? QStringList() : QStringList {copyActionId};
    // The properties carry the description as subtext and the action list, which is empty when the
    // answer has no figure.
    return {{read->canonical(), answer->title, QStringLiteral("com.example.Kolikkomat"), exactMatch, 1.0,
        {{QStringLiteral("subtext"), answer->description}, {QStringLiteral("actions"), actions}}}};
}

QList<RemoteAction> KRunnerSearch::Actions()
{
    service.called();
    // One action serves all matches; Match lists its id only on those with a figure.
    return {{copyActionId, copyActionText(), QStringLiteral("edit-copy")}};
}

void KRunnerSearch::Run(const QString &matchId, const QString &actionId)
{
    service.called();
    const std::optional<SearchAnswer> answer = service.answer(readSearchQuery(QStringView(matchId)));
    if (!answer)
        return;
    // The figure is checked again because Run can arrive with any action id. An empty action id
    // means the match itself was run, which opens the program with timestamp 0; any other action
    // id does nothing.
    if (actionId == copyActionId && !answer->figure.isEmpty())
        service.copy(answer->figure);
    else if (actionId.isEmpty())
        service.open(answer, 0);
}
