#pragma once

#include "indexupdate/indexfetch.h"

// The index update module's entry points, loaded at the first call from
// beside the executable; both are null when it could not be loaded, and
// failure says why in both languages.
struct UpdateModule {
    MakeIndexFetch *makeFetch = nullptr;
    RunIndexFetch *runFetch = nullptr;
    UpdateMessage failure;
};
const UpdateModule &updateModule();

// Where the program looks for the module.
QString updateModulePath();
