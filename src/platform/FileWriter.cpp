#include "platform/FileWriter.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

constexpr std::size_t kBufferSize = 1 << 16;
constexpr int kNameAttempts = 100;
// Longest part of the target's name in the temporary file's ".NAME.xxxxxxxx.tmp", so that the
// temporary name stays within the system's 255 bytes whatever the target's length.
constexpr std::size_t kNameKept = 255 - 14;

std::string FolderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The file a link names, so that saving through a link replaces the file and keeps the link.
std::string ResolveLink(const std::string& path)
{
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
        return path;
    char resolved[PATH_MAX];
    if (::realpath(path.c_str(), resolved) == nullptr)
        return path;
    return resolved;
}

std::string RandomSuffix()
{
    static std::mt19937 generator{std::random_device{}()};
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::string suffix(8, ' ');
    for (char& letter : suffix)
        letter = kLetters[generator() % (sizeof kLetters - 1)];
    return suffix;
}

void KeepOwnerAndMode(int fd, const struct stat& target)
{
    // Keeping another user's ownership needs privileges; without them the saver owns the new
    // file, and the set-user and set-group bits are not handed to the saver.
    const bool ownerKept = ::fchown(fd, target.st_uid, target.st_gid) == 0;
    ::fchmod(fd, target.st_mode & (ownerKept ? 07777 : 01777));
}

} // namespace

FileWriter::~FileWriter()
{
    Discard();
}

bool FileWriter::Fail(int error)
{
    if (m_error.empty())
        m_error = std::strerror(error);
    return false;
}

bool FileWriter::Open(const std::string& path)
{
    Discard();
    m_error.clear();
    m_target = ResolveLink(path);
    struct stat target {};
    const bool exists = ::stat(m_target.c_str(), &target) == 0;
    if (exists && !S_ISREG(target.st_mode))
        return Fail(S_ISDIR(target.st_mode) ? EISDIR : EINVAL);
    if (!exists && errno != ENOENT)
        return Fail(errno);
    // The rename would replace a file its owner made read-only; writing in place would be
    // refused, so this is too.
    if (exists && ::access(m_target.c_str(), W_OK) != 0)
        return Fail(errno);

    // A new file gets the usual 0666 less the umask, applied by the system at creation.
    const std::string stem =
        FolderOf(m_target) + "/." + NameOf(m_target).substr(0, kNameKept) + ".";
    for (int attempt = 0; attempt < kNameAttempts && m_fd < 0; ++attempt) {
        m_temporary = stem + RandomSuffix() + ".tmp";
        m_fd = ::open(m_temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (m_fd < 0 && errno != EEXIST) {
            m_temporary.clear();
            return Fail(errno);
        }
    }
    if (m_fd < 0) {
        m_temporary.clear();
        return Fail(EEXIST);
    }
    if (exists)
        KeepOwnerAndMode(m_fd, target);
    m_buffer.reserve(kBufferSize);
    return true;
}

bool FileWriter::Write(std::string_view bytes)
{
    if (m_fd < 0 || !m_error.empty())
        return false;
    if (m_buffer.size() + bytes.size() > kBufferSize && !Flush())
        return false;
    // A large piece goes out as it is, without a copy through the buffer.
    if (bytes.size() >= kBufferSize)
        return WriteAll(bytes);
    m_buffer.append(bytes);
    return true;
}

bool FileWriter::Flush()
{
    if (!WriteAll(m_buffer))
        return false;
    m_buffer.clear();
    return true;
}

bool FileWriter::WriteAll(std::string_view bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t wrote = ::write(m_fd, bytes.data() + done, bytes.size() - done);
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote < 0)
            return Fail(errno);
        done += static_cast<std::size_t>(wrote);
    }
    return true;
}

bool FileWriter::Commit()
{
    if (m_fd < 0 || !m_error.empty() || !Flush())
        return false;
    if (::fsync(m_fd) != 0)
        return Fail(errno);
    const int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0)
        return Fail(errno);
    if (::rename(m_temporary.c_str(), m_target.c_str()) != 0)
        return Fail(errno);
    m_temporary.clear();
    return true;
}

void FileWriter::Discard()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    if (!m_temporary.empty())
        ::unlink(m_temporary.c_str());
    m_temporary.clear();
    m_buffer.clear();
}

} // namespace platform
