#include "searchprovider/gnomesearch.h"

#include "searchprovider/searchservice.h"

namespace {
// A result's id is the query written out, after what choosing it does.
const QString openPrefix = QStringLiteral("open:");
const QString copyPrefix = QStringLiteral("copy:");

QStringList resultIds(const SearchService &service, const QStringList &terms)
{
    const std::optional<SearchQuery> query = readSearchQuery(terms);
    const std::optional<SearchAnswer> answer = service.answer(query);
    if (!answer)
        return {};
    QStringList ids {openPrefix + query->canonical()};
    if (!answer->figure.isEmpty())
        ids.append(copyPrefix + query->canonical());
    return ids;
}

// The answer the id stands for, and whether it is the copying one.
std::optional<SearchAnswer> answerOf(const SearchService &service, const QString &id, bool *copying)
{
    *copying = id.startsWith(copyPrefix);
    if (!*copying && !id.startsWith(openPrefix))
        return std::nullopt;
    return service.answer(readSearchQuery(QStringView(id).mid((*copying ? copyPrefix : openPrefix).size())));
}
} // namespace

GnomeSearch::GnomeSearch(SearchService &service)
    : service(service)
{
}

QStringList GnomeSearch::GetInitialResultSet(const QStringList &terms)
{
    service.called();
    return resultIds(service, terms);
}

QStringList GnomeSearch::GetSubsearchResultSet(const QStringList &, const QStringList &terms)
{
    // A longer query can be another question altogether ("100 mk 1" to
    // "100 mk 1970"), so it is read afresh.
    service.called();
    return resultIds(service, terms);
}

QList<QVariantMap> GnomeSearch::GetResultMetas(const QStringList &identifiers)
{
    service.called();
    QList<QVariantMap> metas;
    for (const QString &id : identifiers) {
        bool copying = false;
        const std::optional<SearchAnswer> answer = answerOf(service, id, &copying);
        if (!answer || (copying && answer->figure.isEmpty()))
            continue;
        QVariantMap meta {{QStringLiteral("id"), id}};
        if (copying) {
            meta.insert(QStringLiteral("name"), copyTitle(answer->figure));
            meta.insert(QStringLiteral("description"), answer->title);
            meta.insert(QStringLiteral("gicon"), QStringLiteral("edit-copy-symbolic"));
            // GNOME Shell 43 and later copy this themselves as the result
            // is chosen, also where no X server is; only this result has
            // it, as choosing the answer opens the program and leaves the
            // clipboard alone.
            meta.insert(QStringLiteral("clipboardText"), answer->figure);
        } else {
            meta.insert(QStringLiteral("name"), answer->title);
            meta.insert(QStringLiteral("description"), answer->description);
            meta.insert(QStringLiteral("gicon"), QStringLiteral("com.example.Kolikkomat"));
        }
        metas.append(meta);
    }
    return metas;
}

void GnomeSearch::ActivateResult(const QString &identifier, const QStringList &, uint timestamp)
{
    service.called();
    bool copying = false;
    const std::optional<SearchAnswer> answer = answerOf(service, identifier, &copying);
    if (!answer)
        return;
    if (copying)
        service.copy(answer->figure);
    else
        service.open(answer, timestamp);
}

void GnomeSearch::LaunchSearch(const QStringList &terms, uint timestamp)
{
    service.called();
    service.open(service.answer(readSearchQuery(terms)), timestamp);
}
