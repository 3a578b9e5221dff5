/*
 * Takes a regular file's identity and size from one fstatat call, made relative to the folder
 * PathInFolder gives.
 */
#include "platform/FileStatus.h"

#include "platform/PathInFolder.h"

#include <sys/stat.h>

namespace platform {

std::optional<FileStatus> StatusOfPath(const std::string& path)
{
    const PathInFolder at(path);
    struct stat info {};
    // Flag 0 follows a final link, so S_ISREG judges its target; a dangling link fails here.
    if (!at.IsOpen() || ::fstatat(at.Folder(), at.Name(), &info, 0) != 0
        || !S_ISREG(info.st_mode))
        return std::nullopt;
    return FileStatus{static_cast<std::uint64_t>(info.st_dev),
        static_cast<std::uint64_t>(info.st_ino), static_cast<std::uint64_t>(info.st_size)};
}

} // namespace platform
