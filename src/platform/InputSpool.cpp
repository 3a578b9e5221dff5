#include "platform/InputSpool.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

std::string TemporaryFolder()
{
    const char* folder = std::getenv("TMPDIR");
    return folder != nullptr && *folder != '\0' ? folder : "/tmp";
}

// A file in the folder that has no name: O_TMPFILE where the file system has it, else a
// named one removed at once.
int UnnamedFile()
{
    const std::string folder = TemporaryFolder();
    const int fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd >= 0 || (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL))
        return fd;
    std::string name = folder + "/.trawlix-input-XXXXXX";
    const int named = ::mkostemp(name.data(), O_CLOEXEC);
    if (named >= 0)
        ::unlink(name.c_str());
    return named;
}

bool WriteAll(int fd, const char* data, std::size_t size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

} // namespace

InputSpool::~InputSpool()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

bool InputSpool::Fail(int error)
{
    m_error = std::strerror(error);
    return false;
}

bool InputSpool::TakeStandardInput()
{
    struct stat status {};
    if (::fstat(STDIN_FILENO, &status) == 0 && S_ISREG(status.st_mode)) {
        m_path = "/proc/self/fd/0"; // a file already: read where it is
        return true;
    }
    return CopyFrom(STDIN_FILENO);
}

bool InputSpool::Take(const std::string& path)
{
    int source;
    do
        source = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    while (source < 0 && errno == EINTR);
    if (source < 0)
        return Fail(errno);
    const bool copied = CopyFrom(source);
    ::close(source);
    return copied;
}

bool InputSpool::CopyFrom(int source)
{
    m_fd = UnnamedFile();
    if (m_fd < 0)
        return Fail(errno);
    static char block[1 << 16];
    for (;;) {
        const ssize_t got = ::read(source, block, sizeof block);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return Fail(errno);
        if (got == 0)
            break;
        if (!WriteAll(m_fd, block, static_cast<std::size_t>(got)))
            return Fail(errno);
    }
    m_path = "/proc/self/fd/" + std::to_string(m_fd);
    return true;
}

bool IsStreamPath(const std::string& path)
{
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0)
        return false;
    return S_ISFIFO(status.st_mode) || S_ISSOCK(status.st_mode) || S_ISCHR(status.st_mode);
}

bool StandardInputIsPiped()
{
    struct stat status {};
    if (::fstat(STDIN_FILENO, &status) != 0)
        return false;
    return S_ISFIFO(status.st_mode) || S_ISSOCK(status.st_mode) || S_ISREG(status.st_mode);
}

} // namespace platform
