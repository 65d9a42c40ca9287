// The search provider that GNOME Shell and KRunner start on demand over the
// session bus. QtCore and QtDBus alone: no window, no display connection.

#include "searchprovider/gnomesearch.h"
#include "searchprovider/krunner.h"
#include "searchprovider/searchservice.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMetaType>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    KRunnerSearch::registerTypes();
    qDBusRegisterMetaType<QList<QVariantMap>>();

    SearchService service;
    GnomeSearch gnome(service);
    KRunnerSearch krunner(service);
    QDBusConnection bus = QDBusConnection::sessionBus();
    // The objects are there before the name is, so that the call that
    // started the provider finds them.
    if (!bus.registerObject(
            QStringLiteral(KOLIKKOMAT_GNOME_SEARCH_PATH), &gnome, QDBusConnection::ExportScriptableSlots)
        || !bus.registerObject(
            QStringLiteral(KOLIKKOMAT_KRUNNER_PATH), &krunner, QDBusConnection::ExportScriptableSlots)
        || !bus.registerService(QStringLiteral(KOLIKKOMAT_SEARCH_SERVICE))) {
        std::fprintf(stderr, "kolikkomat-search-provider: %s\n", qPrintable(bus.lastError().message()));
        return 1;
    }
    QObject::connect(&service, &SearchService::idle, &application, [&bus] {
        // The name goes first, so that a call from now on starts a new provider.
        bus.unregisterService(QStringLiteral(KOLIKKOMAT_SEARCH_SERVICE));
        QCoreApplication::quit();
    });
    return application.exec();
}
