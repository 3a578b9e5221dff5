#pragma once

#include "app/settings/SettingsRecord.h"

#include <QString>
#include <QStringList>

#include <array>
#include <string>

class QSettings;

namespace app {

// The settings store: a profile file (ProfileFormat: plain "key=value" lines) with the
// sections "Settings", "Font", "Paths", "Extensions" and "Searches"; every setting is read,
// checked and written as kSettingsSchema declares it. Every read has a default,
// and a value outside what the program could have stored reads as its default (or is cut to
// its range); a store that is missing or cannot be read gives the defaults, and of a damaged
// one everything that can be read is read. Each operation opens the file, and a write is on
// disk when it returns: the file is replaced whole by a temporary file renamed over it, a
// file that did not parse is first copied to NAME.bak, and a write that fails leaves the file
// as it was and is said on standard error with the system's reason (the functions then return
// false). Several processes may share the file: their saves take turns, and each keeps the
// history entries that the others saved since it read the file.
class SettingsStore {
public:
    static constexpr std::size_t kHistoryListCount = 3;

    // The user's store, $XDG_CONFIG_HOME/Morvane/Trawlix32.ini.
    SettingsStore();
    // A store in the given INI file.
    explicit SettingsStore(QString iniPath);

    const QString& FilePath() const { return m_path; }

    // The folder that is looked at for the deletion marker "nokill"; by default the program's.
    void SetProgramDirectory(std::string folder) { m_programDir = std::move(folder); }
    const std::string& ProgramDirectory() const { return m_programDir; }

    // Reads every value of the store into the record.
    void Read(SettingsRecord& record) const;
    // Writes the record: the first 20 entries of each history list, followed by those that
    // another process stored since this store last read or wrote the list (entries beyond the
    // new count stay in the store, unread), the options, the font, the display and print settings,
    // the pane sizes, the options bar's visibility and, unless the window is minimised, its
    // position.
    bool Write(const SettingsRecord& record) const;

    // Forgets the stored history lists (their counts become 0; the entries stay, unread) and
    // empties the stored "CurrentPath" and "LastFile".
    bool ResetSearchData() const;

    // Empties the stored "LastFile".
    bool ForgetLastFile() const;

    // False while a file "nokill" can be opened for reading in the program's folder.
    bool IsDeleteAllowed() const;

private:
    static void WriteRecord(QSettings& settings, const SettingsRecord& record);
    void KnowLists(const SettingsRecord& record) const;

    std::string m_programDir;
    QString m_path;
    // The Paths, Extensions and Searches lists as this store last read or wrote them; at a
    // save, what the file holds beyond them another process stored meanwhile.
    mutable std::array<QStringList, kHistoryListCount> m_known;
};

} // namespace app
