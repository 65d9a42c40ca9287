#pragma once

#include <QObject>
#include <QStringList>
#include <QVariantMap>

class SearchService;

// GNOME Shell's search provider interface: the shell asks for results as
// the user types, then for what each shows, and activates the one chosen.
// Each answer is two results: the answer, which opens the program on it, and
// copying its figure.
class GnomeSearch : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.gnome.Shell.SearchProvider2")

public:
    explicit GnomeSearch(SearchService &service);

public slots:
    Q_SCRIPTABLE QStringList GetInitialResultSet(const QStringList &terms);
    Q_SCRIPTABLE QStringList GetSubsearchResultSet(const QStringList &previousResults, const QStringList &terms);
    Q_SCRIPTABLE QList<QVariantMap> GetResultMetas(const QStringList &identifiers);
    Q_SCRIPTABLE void ActivateResult(const QString &identifier, const QStringList &terms, uint timestamp);
    Q_SCRIPTABLE void LaunchSearch(const QStringList &terms, uint timestamp);

private:
    SearchService &service;
};
