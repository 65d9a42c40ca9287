#pragma once

#include "indexupdate/indexfetch.h"

// The index update module's entry point, loaded at the first call from beside
// the executable; null when it could not be loaded, and failure says why in
// both languages.
struct UpdateModule {
    IndexFetchMaker *maker = nullptr;
    UpdateMessage failure;
};
const UpdateModule &updateModule();

// Where the program looks for the module.
QString updateModulePath();

// An update from the address into the user's table, run to its end in an
// event loop of its own, for the command line; refused with the module's
// failure when it could not be loaded.
IndexUpdateOutcome runIndexFetch(const QUrl &tableUrl);
