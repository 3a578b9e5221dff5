#pragma once

#include <dirent.h>
#include <string>
#include <string_view>

namespace platform {

enum class FileType { Unknown, Regular, Directory, Link, Special };

struct DirectoryEntry {
    std::string_view name; // valid until the next call of Next, Rewind or Close
    FileType type;         // as the directory says; Unknown where the file system does not
};

// Enumerates one directory. The entries' types come with the enumeration on most file systems,
// which spares a stat call per entry; where they do not, the type reads as Unknown and the
// caller asks TypeOfPath.
class DirectoryReader {
public:
    DirectoryReader() = default;
    ~DirectoryReader();
    DirectoryReader(const DirectoryReader&) = delete;
    DirectoryReader& operator=(const DirectoryReader&) = delete;

    // Opens the directory at path. A symbolic link is followed only with followLink: a path
    // the user named is taken as given, a subdirectory met by a walk only if it is a real
    // directory (so that a link cycle cannot recurse forever).
    bool Open(const std::string& path, bool followLink);
    void Close();
    // Starts the enumeration again from the first entry.
    void Rewind();
    // The next entry, "." and ".." included; false at the end, or when the directory cannot
    // be read any further.
    bool Next(DirectoryEntry& entry);
    // Whether the open directory lies on one of the kernel's pseudo file systems (/proc, /sys,
    // /dev), whose files can block or never end.
    bool IsOnPseudoFileSystem() const;

private:
    DIR* m_dir = nullptr;
};

// What path names, following a final link or not; Unknown when it cannot be read.
FileType TypeOfPath(const std::string& path, bool followLinks);

} // namespace platform
