#pragma once

#include <cstdint>
#include <string>

namespace platform {

// One open directory. A walk keeps the directories it is inside open and opens each
// subdirectory by its name in its parent (openat), so that a tree of any depth is walked
// without ever handing the kernel a path longer than one name.
class DirectoryHandle {
public:
    DirectoryHandle() = default;
    ~DirectoryHandle();
    DirectoryHandle(DirectoryHandle&& other) noexcept;
    DirectoryHandle& operator=(DirectoryHandle&& other) noexcept;
    DirectoryHandle(const DirectoryHandle&) = delete;
    DirectoryHandle& operator=(const DirectoryHandle&) = delete;

    // Opens the directory at path, following a final symbolic link only with followLink.
    // False, with the system's reason in Error(), when it is no directory or cannot be opened.
    // The path is handed to the kernel as it stands, so it must be shorter than PATH_MAX.
    bool Open(const std::string& path, bool followLink);
    // Opens the subdirectory name of parent, following a link only with followLink (a walk that
    // follows links watches for cycles itself).
    bool OpenAt(const DirectoryHandle& parent, const std::string& name, bool followLink = false);
    // Opens this directory again, after a Close, as the parent of child; false (and closed,
    // with ESTALE in Error()) when the parent of child is no longer the directory this was,
    // because it or child was moved meanwhile.
    bool ReopenAsParentOf(const DirectoryHandle& child);
    // Opens this directory again, after a Close, by its path (links followed); false (and
    // closed, with ESTALE in Error()) when the path no longer names the directory this was.
    bool ReopenAt(const std::string& path);
    // Closes the directory; its identity stays for ReopenAsParentOf.
    void Close();

    bool IsOpen() const { return m_fd >= 0; }
    int Descriptor() const { return m_fd; }
    // Why the last Open, OpenAt or ReopenAsParentOf failed (an errno value).
    int Error() const { return m_error; }

    // The directory's identity (device and inode), to see that a directory opened again by its
    // name is still the one first met.
    bool IsSameDirectory(const DirectoryHandle& other) const;
    std::uint64_t Device() const { return m_device; }
    std::uint64_t Inode() const { return m_inode; }
    // Whether the directory of that identity is this open one or one above it, its parents
    // looked up one ".." at a time to the root; false when one cannot be opened.
    bool LiesWithin(std::uint64_t device, std::uint64_t inode) const;
    // True on one of the kernel's pseudo file systems (/proc, /sys, /dev), whose files can
    // block or never end.
    bool IsOnPseudoFileSystem() const;

private:
    bool OpenRelative(int parentFd, const char* name, bool followLink);
    bool StillIs(std::uint64_t device, std::uint64_t inode);

    int m_fd = -1;
    std::uint64_t m_device = 0;
    std::uint64_t m_inode = 0;
    int m_error = 0;
};

} // namespace platform
