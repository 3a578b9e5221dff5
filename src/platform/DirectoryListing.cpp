/*
 * Reads a whole directory into memory and tells the type of its entries. ReadEntries takes the
 * kernel's records block by block, and Add packs the names into one buffer with a small entry of
 * offset, length and type for each. Types come from those records where possible; otherwise the
 * file is asked for by name through the directory's descriptor, which must therefore still be
 * open. That descriptor belongs to the listing when it was read by path, and to the caller when
 * read from a handle.
 */
#include "platform/DirectoryListing.h"

#include "platform/PathInFolder.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

// Room for the records of one call; a larger directory just takes more calls.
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
    // Some file systems do not report a type; TargetType asks for it when needed.
    case DT_UNKNOWN:
        return FileType::Unknown;
    default:
        return FileType::Special;
    }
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
    m_own.Close();
    m_fd = -1;
    m_error = 0;
    m_entries.clear();
    m_names.clear();
}

bool DirectoryListing::Read(const std::string& path, bool followLink, bool skipPseudo)
{
    Close();
    if (!m_own.Open(path, followLink) || (skipPseudo && m_own.IsOnPseudoFileSystem())) {
        m_own.Close();
        return false;
    }
    m_fd = m_own.Descriptor();
    if (!ReadEntries(m_fd)) {
        Close();
        return false;
    }
    return true;
}

bool DirectoryListing::Read(const DirectoryHandle& directory)
{
    // The descriptor is only borrowed and is read on from its current position, so a directory
    // already read to its end yields no entries.
    Close();
    if (!ReadEntries(directory.Descriptor())) {
        // Carried across Close, which resets it.
        const int error = m_error;
        Close();
        m_error = error;
        return false;
    }
    m_fd = directory.Descriptor();
    return true;
}

bool DirectoryListing::ReadEntries(int fd)
{
    m_records.resize(kRecordBlock);
    for (;;) {
        const ssize_t got = ::getdents64(fd, m_records.data(), m_records.size());
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            m_error = errno;
            return !m_entries.empty(); // keep what was read of a directory that broke off
        }
        if (got == 0)
            return true;
        for (ssize_t at = 0; at < got;) {
            const auto* record = reinterpret_cast<const dirent64*>(m_records.data() + at);
            if (!IsDotOrDotDot(record->d_name))
                Add(record->d_name, record->d_type);
            // Records differ in length with their names, so each one tells where the next begins.
            at += record->d_reclen;
        }
    }
}

void DirectoryListing::Add(const char* name, unsigned char type)
{
    const std::size_t length = std::strlen(name);
    // Offsets stay right when m_names grows and moves, as pointers would not. After "a.c" and
    // "src" the entries start at 0 and 4, each name being followed by a zero byte.
    m_entries.push_back({static_cast<std::uint32_t>(m_names.size()),
                         static_cast<std::uint32_t>(length), TypeOfEntry(type)});
    m_names.append(name, length + 1);
}

std::string_view DirectoryListing::Name(std::size_t index) const
{
    const Entry& entry = m_entries[index];
    return std::string_view(m_names).substr(entry.offset, entry.length);
}

FileType DirectoryListing::TypeAsked(std::size_t index, bool followLink) const
{
    struct stat info {};
    // The name can be passed as a C string thanks to the zero byte Add stores. A file gone since
    // the reading, or a followed link without a target, gives Unknown.
    const int result = ::fstatat(m_fd, Name(index).data(), &info,
                                 followLink ? 0 : AT_SYMLINK_NOFOLLOW);
    return result == 0 ? TypeOfMode(info.st_mode) : FileType::Unknown;
}

FileType DirectoryListing::TargetType(std::size_t index) const
{
    const FileType type = Type(index);
    // Only links and unreported types cost a system call.
    return type == FileType::Link || type == FileType::Unknown ? TypeAsked(index, true) : type;
}

FileType TypeOfPath(const std::string& path, bool followLinks)
{
    // A path that cannot be reached gives Unknown, the same answer as for a missing file.
    const PathInFolder at(path);
    struct stat info {};
    return at.IsOpen()
            && ::fstatat(at.Folder(), at.Name(), &info, followLinks ? 0 : AT_SYMLINK_NOFOLLOW) == 0
        ? TypeOfMode(info.st_mode)
        : FileType::Unknown;
}

} // namespace platform
