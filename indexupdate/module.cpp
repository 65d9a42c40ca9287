#include "indexupdate/indexupdate.h"

// The module's root object, which QPluginLoader makes in the program.
class IndexUpdateModule final : public QObject, public IndexFetchMaker {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID KOLIKKOMAT_INDEX_FETCH_IID)
    Q_INTERFACES(IndexFetchMaker)

public:
    IndexFetch *makeFetch(const QUrl &tableUrl) override
    {
        IndexUpdateOptions options;
        options.tableUrl = tableUrl;
        return new IndexUpdate(options);
    }
};

#include "module.moc"
