/*
 * Walks one directory through a C library stream, one entry per Next. Open gets a descriptor with
 * flags that opendir does not offer and wraps it in m_dir; Next, Rewind and IsOnPseudoFileSystem
 * work on that stream and do nothing or return false while it is null. Close, also run by Open and
 * the destructor, ends it.
 */
#include "platform/DirectoryReader.h"

#include <array>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

// FIFOs, sockets and devices fall through to Special; Unknown is left for callers whose stat
// failed.
FileType TypeOfMode(mode_t mode)
{
    if (S_ISREG(mode))
        return FileType::Regular;
    if (S_ISDIR(mode))
        return FileType::Directory;
    if (S_ISLNK(mode))
        return FileType::Link;
    return FileType::Special;
}

FileType TypeOfEntry(unsigned char type)
{
    switch (type) {
    case DT_REG:
        return FileType::Regular;
    case DT_DIR:
        return FileType::Directory;
    case DT_LNK:
        return FileType::Link;
    case DT_UNKNOWN:
        return FileType::Unknown;
    default:
        return FileType::Special;
    }
}

// The devices of /proc, /sys and /dev, where each is a file system of its own (in a container
// /dev may be a plain folder of the root file system, which must not be skipped).
struct PseudoDevices {
    std::array<dev_t, 3> devices{};
    std::size_t count = 0;
};

PseudoDevices FindPseudoDevices()
{
    PseudoDevices found;
    struct stat root {};
    if (::stat("/", &root) != 0)
        return found;
    for (const char* path : {"/proc", "/sys", "/dev"}) {
        struct stat info {};
        // The root's device is the yardstick: a path that is missing or shares it adds nothing, so
        // count may end below 3.
        if (::stat(path, &info) == 0 && info.st_dev != root.st_dev)
            found.devices[found.count++] = info.st_dev;
    }
    return found;
}

} // namespace

DirectoryReader::~DirectoryReader()
{
    Close();
}

bool DirectoryReader::Open(const std::string& path, bool followLink)
{
    Close();
    // O_NONBLOCK: should the name be swapped for a FIFO meanwhile, the open must not wait.
    const int flags = O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NONBLOCK | (followLink ? 0 : O_NOFOLLOW);
    int fd;
    do {
        fd = ::open(path.c_str(), flags);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return false;
    // On success the stream owns fd and closedir closes it; on failure fd is still ours to close.
    m_dir = ::fdopendir(fd);
    if (m_dir == nullptr) {
        ::close(fd);
        return false;
    }
    return true;
}

void DirectoryReader::Close()
{
    if (m_dir != nullptr)
        ::closedir(m_dir);
    m_dir = nullptr;
}

void DirectoryReader::Rewind()
{
    if (m_dir != nullptr)
        ::rewinddir(m_dir);
}

bool DirectoryReader::Next(DirectoryEntry& entry)
{
    if (m_dir == nullptr)
        return false;
    const dirent* found = ::readdir(m_dir);
    if (found == nullptr)
        return false;
    // The view points into the record readdir returned, so nothing is copied.
    entry.name = found->d_name;
    entry.type = TypeOfEntry(found->d_type);
    return true;
}

bool DirectoryReader::IsOnPseudoFileSystem() const
{
    // Found once, at the first call, and shared by all readers afterwards.
    static const PseudoDevices pseudo = FindPseudoDevices();
    struct stat info {};
    if (m_dir == nullptr || ::fstat(::dirfd(m_dir), &info) != 0)
        return false;
    for (std::size_t i = 0; i < pseudo.count; ++i)
        if (info.st_dev == pseudo.devices[i])
            return true;
    return false;
}

FileType TypeOfPath(const std::string& path, bool followLinks)
{
    struct stat info {};
    const int result = followLinks ? ::stat(path.c_str(), &info) : ::lstat(path.c_str(), &info);
    // With followLinks a dangling link gives Unknown, without it Link.
    return result == 0 ? TypeOfMode(info.st_mode) : FileType::Unknown;
}

} // namespace platform
