#include "platform/FileReader.h"

#include "platform/PathInFolder.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

FileReader::~FileReader()
{
    Close();
}

bool FileReader::Open(const std::string& path)
{
    // Opening a device can act on it (a watchdog starts, a tape rewinds), so its type is looked
    // at first. A walk knows the type from its listing before it opens by name.
    const PathInFolder at(path);
    struct stat info {};
    if (!at.IsOpen() || ::fstatat(at.Folder(), at.Name(), &info, 0) != 0) {
        Close();
        m_error = at.IsOpen() ? errno : at.Error();
        return false;
    }
    if (!S_ISREG(info.st_mode)) {
        Close();
        return false;
    }
    return OpenAt(at.Folder(), at.Name());
}

bool FileReader::OpenAt(int directoryFd, const char* name)
{
    Close();
    int fd;
    do {
        fd = ::openat(directoryFd, name, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        m_error = errno;
        return false;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return false;
    }
    m_fd = fd;
    m_size = static_cast<std::uint64_t>(info.st_size);
    return true;
}

std::string FileReader::ErrorText() const
{
    return m_error == 0 ? "not a regular file" : std::strerror(m_error);
}

void FileReader::Close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    m_size = 0;
    m_error = 0;
}

std::size_t FileReader::ReadAt(std::uint64_t offset, char* target, std::size_t length) const
{
    std::size_t done = 0;
    while (done < length) {
        const ssize_t got = ::pread(m_fd, target + done, length - done,
                                    static_cast<off_t>(offset + done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        done += static_cast<std::size_t>(got);
    }
    return done;
}

} // namespace platform
