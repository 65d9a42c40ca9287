/*
 * Loads the update module at the first call and then hands out its IndexFetchMaker, or why it
 * could not be loaded. runIndexFetch makes one fetch from that maker and waits for it in a loop of
 * its own.
 */
#include "indexupdate/updatemodule.h"

#include "indexupdate/updatetexts.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QPluginLoader>

#include <memory>

QString updateModulePath()
{
    // As the help is found: the build lays the module out as the installation does.
    return QCoreApplication::applicationDirPath()
        + QStringLiteral("/" KOLIKKOMAT_MODULE_FROM_BINARY "/" KOLIKKOMAT_MODULE_FILE);
}

const UpdateModule &updateModule()
{
    // The lambda runs once, so a failure is kept and never retried in the same run.
    static const UpdateModule module = [] {
        // Never unloaded: a fetch made by it may outlive any one caller.
        QPluginLoader loader(updateModulePath());
        QObject *root = loader.instance();
        if (auto *maker = qobject_cast<IndexFetchMaker *>(root))
            return UpdateModule {maker, {}};
        const QString path = updateModulePath();
        // A module that loads but is not an IndexFetchMaker is reported as another build; when
        // nothing loads, the loader's own error is given.
        if (root)
            return UpdateModule {nullptr,
                UpdateMessage(UpdateTexts::moduleMissing, {path, UpdateTexts::otherBuild.in(true)},
                    {path, UpdateTexts::otherBuild.in(false)})};
        return UpdateModule {nullptr, UpdateMessage(UpdateTexts::moduleMissing, {path, loader.errorString()})};
    }();
    return module;
}

IndexUpdateOutcome runIndexFetch(const QUrl &tableUrl)
{
    const UpdateModule &module = updateModule();
    if (!module.maker)
        return {IndexUpdateOutcome::Refused, module.failure};
    const std::unique_ptr<IndexFetch> fetch(module.maker->makeFetch(tableUrl));
    IndexUpdateOutcome outcome;
    QEventLoop loop;
    // The callback may already run within start, and quitting a loop before exec has no effect, so
    // exec is entered only while the fetch is still running.
    fetch->start([&](const IndexUpdateOutcome &result) {
        outcome = result;
        loop.quit();
    });
    if (fetch->isRunning())
        loop.exec();
    return outcome;
}
