#pragma once

#include "text/ReplacePlan.h"

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace text {

// Where a replace keeps the files as they were: in the journal's folder, or beside each file
// as FILE.bak (the next free FILE.bak.N when that exists). Either way the journal's manifest
// names them, so Undo Last Replace finds them.
enum class BackupPlace { Journal, BesideFile };

// The originals of one replace, kept before any file is written, and the way back. The root
// holds one folder per replace (named by its time, so the names sort as the replaces ran),
// each with a manifest of the files, their backups and the hashes before and after, and the
// backups themselves: a second name of the old file where the folder is on the same file
// system (no bytes copied), else a copy.
class ReplaceJournal {
public:
    // $XDG_DATA_HOME/trawlix/replace-journal, by default ~/.local/share/trawlix/replace-journal.
    static std::string DefaultRoot();

    ReplaceJournal(std::string root, BackupPlace place);

    // Keeps the bytes the file holds now, which must be those of `before`, as the backup of
    // the replace's entry `index`, and notes the file with its hash after the replace. Safe
    // from many threads at once. False with the reason in error.
    bool Keep(std::size_t index, const std::string& path, const FileStamp& before,
              const FileStamp& after, std::string& error);
    // The replace's folder; empty until the first Keep.
    const std::string& Folder() const { return m_folder; }

    // Puts back every file of the last replace not yet undone whose bytes are still those it
    // wrote; a file changed since is refused (Changed) and stays noted, so that a later undo
    // may take it. The results come in the paths' order. False with the reason in error when
    // there is nothing to undo.
    static bool UndoLast(const std::string& root, std::vector<FileResult>& results,
                         std::string& error);
    // Removes all but the newest `keep` replaces.
    static void Prune(const std::string& root, int keep);

private:
    bool MakeFolder(std::string& error);
    std::string BackupPath(std::size_t index, const std::string& path) const;

    std::string m_root;
    BackupPlace m_place;
    std::string m_folder;
    std::mutex m_lock;
};

} // namespace text
