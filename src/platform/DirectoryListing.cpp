#include "platform/DirectoryListing.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

constexpr std::size_t kRecordBlock = 64 * 1024;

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

    bool Holds(dev_t device) const
    {
        for (std::size_t i = 0; i < count; ++i)
            if (devices[i] == device)
                return true;
        return false;
    }
};

PseudoDevices FindPseudoDevices()
{
    PseudoDevices found;
    struct stat root {};
    if (::stat("/", &root) != 0)
        return found;
    for (const char* path : {"/proc", "/sys", "/dev"}) {
        struct stat info {};
        if (::stat(path, &info) == 0 && info.st_dev != root.st_dev)
            found.devices[found.count++] = info.st_dev;
    }
    return found;
}

bool IsOnPseudoFileSystem(int fd)
{
    static const PseudoDevices pseudo = FindPseudoDevices();
    struct stat info {};
    return ::fstat(fd, &info) == 0 && pseudo.Holds(info.st_dev);
}

bool IsDotOrDotDot(const char* name)
{
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

} // namespace

DirectoryListing::~DirectoryListing()
{
    Close();
}

void DirectoryListing::Close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    m_entries.clear();
    m_names.clear();
}

bool DirectoryListing::Read(const std::string& path, bool followLink, bool skipPseudo)
{
    Close();
    // O_NONBLOCK: should the name be swapped for a FIFO meanwhile, the open must not wait.
    const int flags =
        O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NONBLOCK | (followLink ? 0 : O_NOFOLLOW);
    int fd;
    do {
        fd = ::open(path.c_str(), flags);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return false;
    m_fd = fd;
    if ((skipPseudo && IsOnPseudoFileSystem(fd)) || !ReadEntries(fd)) {
        Close();
        return false;
    }
    return true;
}

bool DirectoryListing::ReadEntries(int fd)
{
    m_records.resize(kRecordBlock);
    for (;;) {
        const ssize_t got = ::getdents64(fd, m_records.data(), m_records.size());
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return !m_entries.empty(); // keep what was read of a directory that broke off
        if (got == 0)
            return true;
        for (ssize_t at = 0; at < got;) {
            const auto* record = reinterpret_cast<const dirent64*>(m_records.data() + at);
            if (!IsDotOrDotDot(record->d_name))
                Add(record->d_name, record->d_type);
            at += record->d_reclen;
        }
    }
}

void DirectoryListing::Add(const char* name, unsigned char type)
{
    const std::size_t length = std::strlen(name);
    m_entries.push_back({static_cast<std::uint32_t>(m_names.size()),
                         static_cast<std::uint32_t>(length), TypeOfEntry(type)});
    m_names.append(name, length + 1);
}

std::string_view DirectoryListing::Name(std::size_t index) const
{
    const Entry& entry = m_entries[index];
    return std::string_view(m_names).substr(entry.offset, entry.length);
}

FileType TypeOfPath(const std::string& path, bool followLinks)
{
    struct stat info {};
    const int result = followLinks ? ::stat(path.c_str(), &info) : ::lstat(path.c_str(), &info);
    return result == 0 ? TypeOfMode(info.st_mode) : FileType::Unknown;
}

} // namespace platform
