#pragma once

#include "app/settings/Settings.h"

#include <QStringList>

namespace app {

// Everything the settings store keeps, as the frame reads it at creation and writes it at
// closing. A default-made record holds the defaults of an empty store.
struct SettingsRecord {
    static constexpr int kStoredEntries = 20; // per history list, entries of at most
                                              // search::kMaxCriteriaLength characters

    Settings settings;

    // Options-bar history lists, newest first: Paths (103), File Specs (106), Search Text (102).
    // In memory a list may be longer; only the first kStoredEntries are stored.
    QStringList paths;
    QStringList extensions;
    QStringList searches;
    // How many File Specs entries the store held; when none, the File Specs field shows ".*".
    int storedExtensionCount = 0;

    // When writing: the window is minimised, so the stored position is left as it was.
    bool windowMinimised = false;

    // When reading: the store held the window's four edges.
    bool windowStored = false;
    // When reading: Delete may be used (no deletion marker "nokill" beside the program).
    bool deleteAllowed = true;
};

} // namespace app
