#include "indexupdate/indexfetch.h"
#include "indexupdate/indexupdate.h"

namespace {

IndexUpdateOptions optionsFor(const QUrl &tableUrl)
{
    IndexUpdateOptions options;
    options.tableUrl = tableUrl;
    return options;
}

class Fetch final : public IndexFetch {
public:
    explicit Fetch(const QUrl &tableUrl)
        : update(optionsFor(tableUrl))
    {
        QObject::connect(&update, &IndexUpdate::finished, &update, [this](const IndexUpdateOutcome &outcome) {
            if (finished)
                finished(outcome);
        });
    }

    void start(Finished finished) override
    {
        if (update.isRunning())
            return;
        this->finished = std::move(finished);
        update.start();
    }
    void cancel() override { update.cancel(); }
    bool isRunning() const override { return update.isRunning(); }

private:
    IndexUpdate update;
    Finished finished;
};

} // namespace

extern "C" Q_DECL_EXPORT IndexFetch *KOLIKKOMAT_MAKE_INDEX_FETCH(const QUrl &tableUrl)
{
    return new Fetch(tableUrl);
}

extern "C" Q_DECL_EXPORT void KOLIKKOMAT_RUN_INDEX_FETCH(const QUrl &tableUrl, IndexUpdateOutcome &outcome)
{
    outcome = runIndexUpdate(optionsFor(tableUrl));
}
