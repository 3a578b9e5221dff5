#include "platform/Paths.h"

#include "platform/PathInFolder.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <pwd.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

// Non-blocking, so that a FIFO of that name cannot hang the caller.
int OpenForReading(const PathInFolder& at, int flags = 0)
{
    return ::openat(at.Folder(), at.Name(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | flags);
}

// The file's status, links followed: 0, or why it cannot be read (an errno value).
int Status(const std::string& path, struct stat& info)
{
    const PathInFolder at(path);
    if (!at.IsOpen())
        return at.Error();
    return ::fstatat(at.Folder(), at.Name(), &info, 0) == 0 ? 0 : errno;
}

} // namespace

std::string ProgramDirectory()
{
    std::string path(4096, '\0');
    const ssize_t length = ::readlink("/proc/self/exe", path.data(), path.size());
    // readlink cuts a long path without an error and adds no terminator, so a completely filled
    // buffer is treated as a cut path.
    if (length <= 0 || static_cast<std::size_t>(length) >= path.size())
        return {};
    path.resize(static_cast<std::size_t>(length));
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return {};
    // A program directly under the root gives an empty string, from which WithTrailingSlash makes
    // "/".
    return slash == 0 ? std::string() : path.substr(0, slash);
}

std::string HomeDirectory()
{
    std::string home;
    if (const char* variable = std::getenv("HOME"); variable != nullptr && *variable != '\0')
        home = variable;
    else if (const passwd* entry = ::getpwuid(::getuid()); entry != nullptr && entry->pw_dir)
        home = entry->pw_dir;
    // Stops at one character, so that a home of "/" stays as it is.
    while (home.size() > 1 && home.back() == '/')
        home.pop_back();
    return home.empty() ? "/" : home;
}

std::string WithTrailingSlash(std::string path)
{
    if (path.empty() || path.back() != '/')
        path += '/';
    return path;
}

std::string DirectoryOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string FullPath(const std::string& path)
{
    if (path.empty() || path.front() == '/')
        return path;
    const std::string current = CurrentDirectory();
    if (current.empty())
        return path;
    std::string_view relative = path;
    // Drops repeated prefixes too: "././a" becomes "a", while "../a" is kept whole.
    while (relative.starts_with("./"))
        relative.remove_prefix(2);
    return WithTrailingSlash(current) + std::string(relative);
}

std::string CurrentDirectory()
{
    std::string path(4096, '\0');
    while (::getcwd(path.data(), path.size()) == nullptr) {
        // ERANGE means only that the buffer is too small, so it is doubled and the call repeated;
        // other errors end the search.
        if (errno != ERANGE)
            return {};
        path.resize(path.size() * 2);
    }
    // The buffer is longer than the path, so it is cut at the terminator getcwd wrote.
    path.resize(path.find('\0'));
    return path;
}

bool ChangeDirectory(const std::string& path)
{
    const PathInFolder at(path);
    const int fd = at.IsOpen() ? OpenForReading(at, O_DIRECTORY) : -1;
    const bool changed = fd >= 0 && ::fchdir(fd) == 0;
    if (fd >= 0)
        ::close(fd);
    return changed;
}

bool SameFile(const std::string& first, const std::string& second)
{
    struct stat a {};
    struct stat b {};
    return Status(first, a) == 0 && Status(second, b) == 0 && a.st_dev == b.st_dev
        && a.st_ino == b.st_ino;
}

bool CanOpenForReading(const std::string& path)
{
    const PathInFolder at(path);
    const int fd = at.IsOpen() ? OpenForReading(at) : -1;
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

bool ReadFileStamp(const std::string& path, FileStamp& stamp)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return false;
    stamp.size = static_cast<std::uint64_t>(info.st_size);
    stamp.modified = static_cast<std::int64_t>(info.st_mtim.tv_sec);
    return true;
}

bool ReadFileStampAt(int folderFd, const char* name, FileStamp& stamp)
{
    struct stat info {};
    if (::fstatat(folderFd, name, &info, 0) != 0)
        return false;
    stamp.size = static_cast<std::uint64_t>(info.st_size);
    stamp.modified = static_cast<std::int64_t>(info.st_mtim.tv_sec);
    return true;
}

bool IsReadableFile(const std::string& path, std::string& reason)
{
    struct stat info {};
    if (const int error = Status(path, info); error != 0) {
        reason = std::strerror(error);
        return false;
    }
    if (S_ISDIR(info.st_mode)) {
        reason = std::strerror(EISDIR);
        return false;
    }
    if (!S_ISREG(info.st_mode)) {
        reason = "Not a regular file";
        return false;
    }
    const PathInFolder at(path);
    const int fd = OpenForReading(at);
    if (fd < 0) {
        reason = std::strerror(errno);
        return false;
    }
    ::close(fd);
    return true;
}

bool DeleteFile(const std::string& path, std::string* reason)
{
    const PathInFolder at(path);
    if (at.IsOpen() && ::unlinkat(at.Folder(), at.Name(), 0) == 0)
        return true;
    if (reason)
        *reason = std::strerror(at.IsOpen() ? errno : at.Error());
    return false;
}

} // namespace platform
