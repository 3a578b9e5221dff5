#pragma once

#include "platform/DirectoryHandle.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class FileType { Unknown, Regular, Directory, Link, Special };

// The entries of one directory, read in one go (a few large reads of the kernel's directory
// records, no stat per entry). The types come with the entries on most file systems; where
// they do not, an entry's type reads as Unknown and the caller asks TypeAsked or TargetType.
// Reading again reuses the storage, so a walk that keeps one listing allocates nothing per
// directory once it has seen its largest one. The directory stays open until the next Read (or
// the listing's end), so that its files can be opened by name (FileReader::OpenAt with
// Descriptor()); a directory the caller opened itself stays the caller's to keep open for as
// long as that.
class DirectoryListing {
public:
    DirectoryListing() = default;
    ~DirectoryListing();
    DirectoryListing(const DirectoryListing&) = delete;
    DirectoryListing& operator=(const DirectoryListing&) = delete;

    // Replaces the listing by the entries of the directory at path ("." and ".." left out);
    // false, with the listing empty, when it is no directory or cannot be read. A symbolic
    // link is followed only with followLink: a path the user named is taken as given, a
    // subdirectory met by a walk only when it is a real directory (so that a link cycle cannot
    // recurse forever). With skipPseudo, a directory on one of the kernel's pseudo file
    // systems (/proc, /sys, /dev, whose files can block or never end) reads as unreadable.
    bool Read(const std::string& path, bool followLink, bool skipPseudo);
    // Replaces the listing by the entries of a directory the caller has open and keeps open;
    // false, with the system's reason in Error(), when it cannot be read.
    bool Read(const DirectoryHandle& directory);
    int Error() const { return m_error; }

    // Closes the directory and empties the listing.
    void Close();

    std::size_t Count() const { return m_entries.size(); }
    // The entry's name; a NUL follows it.
    std::string_view Name(std::size_t index) const;
    FileType Type(std::size_t index) const { return m_entries[index].type; }
    // The entry's type asked of the system, in the open directory (no path is built): what a
    // link points to with followLink, the entry itself otherwise; Unknown when it cannot be
    // read.
    FileType TypeAsked(std::size_t index, bool followLink) const;
    // What the entry stands for, links followed: its listed type, asked of the system only for
    // a link or an entry listed without a type.
    FileType TargetType(std::size_t index) const;
    // The open directory, or -1.
    int Descriptor() const { return m_fd; }

private:
    struct Entry {
        std::uint32_t offset; // into m_names
        std::uint32_t length;
        FileType type;
    };

    bool ReadEntries(int fd);
    void Add(const char* name, unsigned char type);

    DirectoryHandle m_own; // the directory of a Read by path
    int m_fd = -1;
    int m_error = 0;
    std::vector<Entry> m_entries;
    std::string m_names; // every name followed by a NUL
    std::vector<char> m_records; // the kernel's records, read in large pieces
};

// What path names, following a final link or not; Unknown when it cannot be read.
FileType TypeOfPath(const std::string& path, bool followLinks);

} // namespace platform
