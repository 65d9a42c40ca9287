#include "indexupdate/updatemodule.h"

#include "indexupdate/updatetexts.h"

#include <QCoreApplication>
#include <QLibrary>

#define KOLIKKOMAT_NAME_OF(symbol) KOLIKKOMAT_STRING_OF(symbol)
#define KOLIKKOMAT_STRING_OF(symbol) #symbol

QString updateModulePath()
{
    // As the help is found: the build lays the module out as the installation does.
    return QCoreApplication::applicationDirPath()
        + QStringLiteral("/" KOLIKKOMAT_MODULE_FROM_BINARY "/" KOLIKKOMAT_MODULE_FILE);
}

const UpdateModule &updateModule()
{
    static const UpdateModule module = [] {
        // Never unloaded: a fetch made by it may outlive any one caller.
        QLibrary library(updateModulePath());
        UpdateModule loaded;
        loaded.makeFetch
            = reinterpret_cast<MakeIndexFetch *>(library.resolve(KOLIKKOMAT_NAME_OF(KOLIKKOMAT_MAKE_INDEX_FETCH)));
        loaded.runFetch
            = reinterpret_cast<RunIndexFetch *>(library.resolve(KOLIKKOMAT_NAME_OF(KOLIKKOMAT_RUN_INDEX_FETCH)));
        if (!loaded.makeFetch || !loaded.runFetch)
            return UpdateModule {nullptr, nullptr, UpdateMessage(UpdateTexts::moduleMissing, {library.errorString()})};
        return loaded;
    }();
    return module;
}
