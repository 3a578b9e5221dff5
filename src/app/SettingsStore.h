#pragma once

#include "app/SettingsRecord.h"

#include <QString>

#include <string>

class QSettings;

namespace app {

// The settings store: an INI file with the sections "Settings", "Font", "Paths", "Extensions"
// and "Searches". Every read has a default; a store that is missing, cannot be read or cannot be
// parsed gives the defaults without a message, and a store that cannot be written is left as
// it is, also without a message. Each operation opens the file, and a write is on disk when it
// returns.
class SettingsStore {
public:
    // The user's store, $XDG_CONFIG_HOME/Morvane/Trawlix32.ini.
    SettingsStore();
    // A store in the given INI file.
    explicit SettingsStore(QString iniPath);

    const QString& FilePath() const { return m_path; }

    // The folder that is looked at for the deletion marker "nokill"; by default the program's.
    void SetProgramDirectory(std::string folder) { m_programDir = std::move(folder); }
    const std::string& ProgramDirectory() const { return m_programDir; }

    // Reads every value of the store into the record; "CurrentPath" is not read.
    void Read(SettingsRecord& record) const;
    // Writes the record: the first 20 entries of each history list (entries beyond the new
    // count stay in the store, unread), the options, the font, the display and print settings,
    // the pane sizes, the options bar's visibility and, unless it is empty, the window position.
    void Write(const SettingsRecord& record) const;

    void LoadFontSettings(LogFont& logFont, const QString& section) const;
    void SaveFontSettings(const LogFont& logFont, const QString& section) const;

    // Forgets the stored history lists (their counts become 0; the entries stay, unread) and
    // empties the stored "CurrentPath" and "LastFile".
    void ResetSearchData() const;

    // False while a file "nokill" can be opened for reading in the program's folder.
    bool IsDeleteAllowed() const;

private:
    std::string m_programDir;
    QString m_path;
};

} // namespace app
