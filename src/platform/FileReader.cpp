#include "platform/FileReader.h"

#include "platform/PathInFolder.h"

#include <algorithm>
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
    return OpenAtUnsized(directoryFd, name) && TakeSize();
}

bool FileReader::OpenAtUnsized(int directoryFd, const char* name)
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
    m_fd = fd;
    return true;
}

// A file that is not a regular one is closed and refused.
bool FileReader::TakeSize()
{
    struct stat info {};
    if (::fstat(m_fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        Close();
        return false;
    }
    m_size = static_cast<std::uint64_t>(info.st_size);
    m_sizeKnown = true;
    if (m_size == 0)
        ReadUnsized();
    return true;
}

std::size_t FileReader::ReadStart(char* target, std::size_t length)
{
    if (m_sizeKnown || m_fd < 0)
        return ReadAt(0, target, static_cast<std::size_t>(std::min<std::uint64_t>(length, m_size)));
    ssize_t got;
    do {
        got = ::pread(m_fd, target, length, 0);
    } while (got < 0 && errno == EINTR);
    const std::size_t read = static_cast<std::size_t>(std::max<ssize_t>(got, 0));
    if (read < length) {
        m_size = read;
        m_sizeKnown = true;
        return read;
    }
    if (!TakeSize())
        return 0;
    return m_fromMemory ? ReadAt(0, target, length) : read;
}

// In the order the kernel makes such a file (some refuse a read that does not follow the one
// before), until a read gives nothing, fails or would wait.
void FileReader::ReadUnsized()
{
    constexpr std::size_t kBlock = 1 << 16;
    m_unsized.clear();
    while (m_unsized.size() < kMostUnsized) {
        const std::size_t at = m_unsized.size();
        m_unsized.resize(std::min(at + kBlock, kMostUnsized));
        const ssize_t got = ::read(m_fd, m_unsized.data() + at, m_unsized.size() - at);
        if (got < 0 && errno == EINTR) {
            m_unsized.resize(at);
            continue;
        }
        m_unsized.resize(at + static_cast<std::size_t>(std::max<ssize_t>(got, 0)));
        if (got <= 0)
            break;
    }
    m_fromMemory = !m_unsized.empty();
    m_size = m_unsized.size();
}

void FileReader::OpenBytes(std::string bytes)
{
    Close();
    m_unsized = std::move(bytes);
    m_size = m_unsized.size();
    m_fromMemory = true;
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
    m_unsized.clear();
    m_fromMemory = false;
    m_sizeKnown = false;
}

std::size_t FileReader::ReadAt(std::uint64_t offset, char* target, std::size_t length) const
{
    if (m_fromMemory) {
        if (offset >= m_unsized.size())
            return 0;
        return m_unsized.copy(target, length, static_cast<std::size_t>(offset));
    }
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
