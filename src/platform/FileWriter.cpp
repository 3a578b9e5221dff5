#include "platform/FileWriter.h"

#include "platform/Paths.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <random>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace platform {
namespace {

constexpr std::size_t kBufferSize = 1 << 16;
constexpr int kNameAttempts = 100;
// The temporary file is ".NAME" kTemporaryMark, kSuffixLength letters and ".tmp".
constexpr char kTemporaryMark[] = ".trawlix-";
constexpr std::size_t kSuffixLength = 8;
constexpr char kTemporaryEnd[] = ".tmp";
// Longest part of the target's name kept in the temporary file's, so that the temporary name
// stays within the system's 255 bytes whatever the target's length.
constexpr std::size_t kNameKept =
    255 - 1 - (sizeof kTemporaryMark - 1) - kSuffixLength - (sizeof kTemporaryEnd - 1);
// As many links in a row as the kernel follows before it says ELOOP.
constexpr int kMostLinksFollowed = 40;
// Writers whose temporary files a signal removes; one beyond them is cleaned up at its next
// write instead.
constexpr int kSignalSlots = 64;

std::atomic<const char*> temporariesOpen[kSignalSlots];
std::atomic<bool> intoSpecialTargets{false};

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

// The start of the names of the target's temporary files.
std::string TemporaryStem(const std::string& target)
{
    return "." + NameOf(target).substr(0, kNameKept) + kTemporaryMark;
}

bool IsTemporaryOf(std::string_view name, std::string_view stem)
{
    const std::size_t end = sizeof kTemporaryEnd - 1;
    return name.size() == stem.size() + kSuffixLength + end && name.starts_with(stem) &&
           name.ends_with(kTemporaryEnd);
}

// The kernel's protected_symlinks rule: in a sticky folder that everyone may write, only the
// follower's own links and those of the folder's owner are followed, so that a link planted
// there by another user cannot turn a write into one of a file the planter chose.
bool MayFollow(const struct stat& link, const std::string& folder)
{
    struct stat info {};
    if (link.st_uid == ::geteuid() || ::stat(folder.c_str(), &info) != 0)
        return true;
    const mode_t shared = S_ISVTX | S_IWOTH;
    return (info.st_mode & shared) != shared || link.st_uid == info.st_uid;
}

// The text of a link, read whole however long it is.
bool ReadLink(const std::string& path, std::string& text)
{
    text.resize(256);
    for (;;) {
        const ssize_t length = ::readlink(path.c_str(), text.data(), text.size());
        if (length < 0)
            return false;
        if (static_cast<std::size_t>(length) < text.size()) {
            text.resize(static_cast<std::size_t>(length));
            return true;
        }
        text.resize(text.size() * 2);
    }
}

// Removes the temporary files of the target that no writer holds (a writer keeps a lock on
// its own): what a writer killed on its way left. Only the user's own are touched.
void RemoveStaleTemporaries(const std::string& target)
{
    const std::string folder = FolderOf(target);
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr)
        return;
    const std::string stem = TemporaryStem(target);
    while (const dirent* entry = ::readdir(dir)) {
        if (!IsTemporaryOf(entry->d_name, stem))
            continue;
        const int fd = ::openat(::dirfd(dir), entry->d_name,
                                O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat info {};
        if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid() &&
            ::flock(fd, LOCK_EX | LOCK_NB) == 0)
            ::unlinkat(::dirfd(dir), entry->d_name, 0);
        ::close(fd);
    }
    ::closedir(dir);
}

std::string RandomSuffix()
{
    // One a thread: several writers may be made at once (a replace across files).
    static thread_local std::mt19937 generator{std::random_device{}()};
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::string suffix(kSuffixLength, ' ');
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

int KnowTemporary(const char* path)
{
    for (int slot = 0; slot < kSignalSlots; ++slot) {
        const char* none = nullptr;
        if (temporariesOpen[slot].compare_exchange_strong(none, path))
            return slot;
    }
    return -1;
}

void ForgetTemporary(int& slot)
{
    if (slot >= 0)
        temporariesOpen[slot].store(nullptr);
    slot = -1;
}

// Only what is safe in a signal handler: unlink, then the signal again with its usual action,
// which ends the process once the handler returns.
extern "C" void RemoveTemporariesAndEnd(int signal)
{
    const int savedErrno = errno;
    for (std::atomic<const char*>& slot : temporariesOpen) {
        if (const char* path = slot.load())
            ::unlink(path);
    }
    struct sigaction usual {};
    usual.sa_handler = SIG_DFL;
    sigemptyset(&usual.sa_mask);
    ::sigaction(signal, &usual, nullptr);
    ::raise(signal);
    errno = savedErrno;
}

// Standard output or error when the target is the file that one of them writes (/dev/stdout,
// /proc/self/fd/2, the file the shell redirected them to), so that writing through it keeps
// its position and mode (>> appends); -1 otherwise.
int StandardStreamOf(const struct stat& target)
{
    for (const int fd : {STDOUT_FILENO, STDERR_FILENO}) {
        struct stat stream {};
        if (::fstat(fd, &stream) == 0 && stream.st_dev == target.st_dev
            && stream.st_ino == target.st_ino)
            return fd;
    }
    return -1;
}

} // namespace

FileWriter::~FileWriter()
{
    Discard();
}

void FileWriter::WriteIntoSpecialTargets()
{
    intoSpecialTargets.store(true);
}

void FileWriter::RemoveTemporariesOnSignals()
{
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) {
        struct sigaction action {};
        if (::sigaction(signal, nullptr, &action) != 0 || action.sa_handler == SIG_IGN)
            continue; // ignored on purpose (nohup, a parent that ignores SIGPIPE): stays so
        action = {};
        action.sa_handler = RemoveTemporariesAndEnd;
        sigemptyset(&action.sa_mask);
        ::sigaction(signal, &action, nullptr);
    }
}

bool FileWriter::Fail(int error)
{
    return Fail(std::strerror(error));
}

bool FileWriter::Fail(std::string reason)
{
    if (m_error.empty())
        m_error = std::move(reason);
    return false;
}

bool FileWriter::OpenDirect(int fd)
{
    if (fd < 0)
        return Fail(errno);
    m_fd = fd;
    m_direct = true;
    m_buffer.reserve(kBufferSize);
    return true;
}

bool FileWriter::Open(const std::string& path)
{
    Discard();
    m_error.clear();
    m_direct = false;
    const bool special = intoSpecialTargets.load();
    if (special && path == "-")
        return OpenDirect(::fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 0));
    struct stat named {};
    if (special && ::stat(path.c_str(), &named) == 0) {
        if (const int stream = StandardStreamOf(named); stream >= 0)
            return OpenDirect(::fcntl(stream, F_DUPFD_CLOEXEC, 0));
        // A device, a FIFO, a socket, a terminal: written into as it is, never replaced.
        if (!S_ISREG(named.st_mode) && !S_ISDIR(named.st_mode))
            return OpenDirect(::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC));
    }
    if (!FollowLinks(path))
        return false;
    struct stat target {};
    const bool exists = ::stat(m_target.c_str(), &target) == 0;
    if (exists && !S_ISREG(target.st_mode))
        return Fail(S_ISDIR(target.st_mode) ? EISDIR : EINVAL);
    if (!exists && errno != ENOENT)
        return Fail(errno);
    if (exists && target.st_nlink > 1)
        return Fail("it has " + std::to_string(target.st_nlink) +
                    " names (hard links), and a new version would leave the others with the old "
                    "contents; write it under another name");
    // The rename would replace a file its owner made read-only; writing in place would be
    // refused, so this is too.
    if (exists && ::access(m_target.c_str(), W_OK) != 0)
        return Fail(errno);
    RemoveStaleTemporaries(m_target);
    if (!MakeTemporary())
        return false;
    if (exists)
        KeepOwnerAndMode(m_fd, target);
    m_buffer.reserve(kBufferSize);
    return true;
}

// The file that path names once every link on its end is followed, in m_target.
bool FileWriter::FollowLinks(const std::string& path)
{
    m_target = path;
    std::string text;
    for (int followed = 0;; ++followed) {
        struct stat link {};
        if (::lstat(m_target.c_str(), &link) != 0) {
            if (followed > 0 && errno == ENOENT)
                return Fail("it is a symbolic link to " + m_target +
                            ", which does not exist; write that file itself");
            return true; // a new file, or one that the checks that follow refuse
        }
        if (!S_ISLNK(link.st_mode))
            return true;
        if (followed == kMostLinksFollowed)
            return Fail(ELOOP);
        const std::string folder = FolderOf(m_target);
        if (!MayFollow(link, folder))
            return Fail("it is a symbolic link that neither you nor the folder's owner made, in "
                        "a folder everyone may write to; it is not followed");
        if (!ReadLink(m_target, text))
            return Fail(errno);
        m_target = text.starts_with('/') ? text : WithTrailingSlash(folder) + text;
    }
}

// A new file gets the usual 0666 less the umask, applied by the system at creation. The writer
// holds a lock on it, so that a cleanup of stale ones leaves it alone; one removed by such a
// cleanup before the lock was taken is given up for another name.
bool FileWriter::MakeTemporary()
{
    const std::string stem = FolderOf(m_target) + "/" + TemporaryStem(m_target);
    for (int attempt = 0; attempt < kNameAttempts && m_fd < 0; ++attempt) {
        m_temporary = stem + RandomSuffix() + kTemporaryEnd;
        m_fd = ::open(m_temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (m_fd < 0 && errno != EEXIST) {
            m_temporary.clear();
            return Fail(errno);
        }
        struct stat info {};
        if (m_fd >= 0 && (::flock(m_fd, LOCK_EX | LOCK_NB) != 0 || ::fstat(m_fd, &info) != 0 ||
                          info.st_nlink == 0)) {
            ::close(m_fd);
            m_fd = -1;
        }
    }
    if (m_fd < 0) {
        m_temporary.clear();
        return Fail(EEXIST);
    }
    m_signalSlot = KnowTemporary(m_temporary.c_str());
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
    if (m_direct) {
        const int fd = std::exchange(m_fd, -1);
        return ::close(fd) == 0 || errno == EINTR || Fail(errno);
    }
    if (::fsync(m_fd) != 0)
        return Fail(errno);
    // The copy keeps the lock (it is the open file's) until the rename is done.
    const int lock = ::dup(m_fd);
    const int fd = std::exchange(m_fd, -1);
    const bool renamed = (::close(fd) == 0 || Fail(errno)) &&
                         (::rename(m_temporary.c_str(), m_target.c_str()) == 0 || Fail(errno));
    if (lock >= 0)
        ::close(lock);
    if (!renamed)
        return false;
    ForgetTemporary(m_signalSlot);
    m_temporary.clear();
    return true;
}

void FileWriter::Discard()
{
    if (m_direct && m_fd >= 0 && !m_buffer.empty())
        Flush(); // what goes straight into the target cannot be taken back; the rest follows
    ForgetTemporary(m_signalSlot);
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    if (!m_temporary.empty())
        ::unlink(m_temporary.c_str());
    m_temporary.clear();
    m_buffer.clear();
}

bool WritesStandardOutput(const std::string& path)
{
    struct stat named {};
    return path == "-" || (::stat(path.c_str(), &named) == 0
                           && StandardStreamOf(named) == STDOUT_FILENO);
}

} // namespace platform
