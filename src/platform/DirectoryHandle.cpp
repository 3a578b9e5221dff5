/*
 * Opens directories by descriptor and remembers each one's device and inode, so that it can be
 * closed to save descriptors and later opened again with proof that it is the same one. The ways
 * to open all end in OpenRelative, which closes what was open, opens one name and records the
 * identity. The reopening calls then compare that identity with the one held before. A handle owns
 * its descriptor, and closing it clears neither identity nor error.
 */
#include "platform/DirectoryHandle.h"

#include "platform/PathInFolder.h"

#include <array>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace platform {
namespace {

// The devices of /proc, /sys and /dev, where each is a file system of its own (in a container
// /dev may be a plain folder of the root file system, which must not be skipped).
struct PseudoDevices {
    std::array<dev_t, 3> devices{};
    std::size_t count = 0;

    bool Holds(std::uint64_t device) const
    {
        // Slots from count on hold 0 and must not be compared, or a device numbered 0 would match
        // them.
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
    // Without the root's device a mount cannot be told from a plain folder, so the set stays empty
    // and no directory counts as pseudo.
    if (::stat("/", &root) != 0)
        return found;
    for (const char* path : {"/proc", "/sys", "/dev"}) {
        struct stat info {};
        if (::stat(path, &info) == 0 && info.st_dev != root.st_dev)
            found.devices[found.count++] = info.st_dev;
    }
    return found;
}

} // namespace

DirectoryHandle::~DirectoryHandle()
{
    Close();
}

// Leaves other closed, so that just one of the two closes the descriptor.
DirectoryHandle::DirectoryHandle(DirectoryHandle&& other) noexcept
    : m_fd(std::exchange(other.m_fd, -1)),
      m_device(other.m_device),
      m_inode(other.m_inode),
      m_error(other.m_error)
{
}

DirectoryHandle& DirectoryHandle::operator=(DirectoryHandle&& other) noexcept
{
    if (this != &other) {
        Close();
        m_fd = std::exchange(other.m_fd, -1);
        m_device = other.m_device;
        m_inode = other.m_inode;
        m_error = other.m_error;
    }
    return *this;
}

bool DirectoryHandle::Open(const std::string& path, bool followLink)
{
    const PathInFolder at(path);
    if (!at.IsOpen()) {
        Close();
        m_error = at.Error();
        return false;
    }
    return OpenRelative(at.Folder(), at.Name(), followLink);
}

bool DirectoryHandle::OpenAt(const DirectoryHandle& parent, const std::string& name,
                             bool followLink)
{
    // parent must be another handle than this one, because OpenRelative closes this one before it
    // looks up the name.
    return OpenRelative(parent.m_fd, name.c_str(), followLink);
}

bool DirectoryHandle::ReopenAsParentOf(const DirectoryHandle& child)
{
    // Kept aside because a successful open overwrites both members with what it found.
    const std::uint64_t device = m_device;
    const std::uint64_t inode = m_inode;
    return OpenRelative(child.m_fd, "..", false) && StillIs(device, inode);
}

bool DirectoryHandle::ReopenAt(const std::string& path)
{
    const std::uint64_t device = m_device;
    const std::uint64_t inode = m_inode;
    return Open(path, true) && StillIs(device, inode);
}

// Just opened again: whether it is the directory it was; closed, with ESTALE, when not.
bool DirectoryHandle::StillIs(std::uint64_t device, std::uint64_t inode)
{
    if (m_device == device && m_inode == inode)
        return true;
    Close();
    // The identity sought replaces the one found, so a later attempt still compares with the first
    // directory.
    m_device = device;
    m_inode = inode;
    m_error = ESTALE;
    return false;
}

bool DirectoryHandle::OpenRelative(int parentFd, const char* name, bool followLink)
{
    Close();
    m_error = 0;
    // O_NONBLOCK: should the name be swapped for a FIFO meanwhile, the open must not wait.
    const int flags =
        O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NONBLOCK | (followLink ? 0 : O_NOFOLLOW);
    int fd;
    do {
        fd = ::openat(parentFd, name, flags);
    } while (fd < 0 && errno == EINTR);
    // Asking the descriptor and not the name gives the identity of what was opened, even if the
    // name is replaced in between.
    struct stat info {};
    if (fd < 0 || ::fstat(fd, &info) != 0) {
        // Saved before the close, which may change errno.
        m_error = errno;
        if (fd >= 0)
            ::close(fd);
        return false;
    }
    m_fd = fd;
    m_device = info.st_dev;
    m_inode = info.st_ino;
    return true;
}

void DirectoryHandle::Close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

bool DirectoryHandle::LiesWithin(std::uint64_t device, std::uint64_t inode) const
{
    if (m_fd < 0)
        return false;
    // The climb starts with this directory itself: from /a/b/c, the identity of /a is met at the
    // third comparison.
    DirectoryHandle folder;
    int fd = m_fd;
    std::uint64_t atDevice = m_device;
    std::uint64_t atInode = m_inode;
    for (;;) {
        if (atDevice == device && atInode == inode)
            return true;
        DirectoryHandle parent;
        // The root is its own parent.
        if (!parent.OpenRelative(fd, "..", false)
            || (parent.m_device == atDevice && parent.m_inode == atInode))
            return false;
        // The assignment closes the level below, so a deep climb holds two extra descriptors at
        // most. The first fd is borrowed from m_fd and stays open.
        folder = std::move(parent);
        fd = folder.m_fd;
        atDevice = folder.m_device;
        atInode = folder.m_inode;
    }
}

bool DirectoryHandle::IsSameDirectory(const DirectoryHandle& other) const
{
    return m_device == other.m_device && m_inode == other.m_inode;
}

bool DirectoryHandle::IsOnPseudoFileSystem() const
{
    // Looked up once, at the first call; a file system mounted later is not noticed.
    static const PseudoDevices pseudo = FindPseudoDevices();
    return IsOpen() && pseudo.Holds(m_device);
}

} // namespace platform
