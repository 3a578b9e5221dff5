#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace platform {

// Which file a path names and how large it is, as stat sees it now.
struct FileStatus {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint64_t size = 0;

    // The same file (device and inode), whatever its size.
    bool IsSameFile(const FileStatus& other) const
    {
        return device == other.device && inode == other.inode;
    }
};

// The regular file the path names, links followed (a path of any length); nullopt when nothing
// is there, or something that is no regular file.
std::optional<FileStatus> StatusOfPath(const std::string& path);

} // namespace platform
