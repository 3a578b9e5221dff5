#pragma once

#include <string>

namespace platform {

// A path of any length made fit for the kernel, which refuses one of PATH_MAX (4096) bytes or
// more ("File name too long") even when each name in it is short, as in a deep tree. Such a
// path's folder is opened a piece at a time, each piece shorter than PATH_MAX and opened by its
// names in the folder before it (openat), as a walk reaches its files; the path's last name is
// then used in that folder with the *at calls. A shorter path is handed over whole, so nothing
// changes for it. Links and ".." in the path are followed as the kernel follows them.
class PathInFolder {
public:
    // The path must outlive this object (Name() points into it).
    explicit PathInFolder(const std::string& path);
    ~PathInFolder();
    PathInFolder(const PathInFolder&) = delete;
    PathInFolder& operator=(const PathInFolder&) = delete;

    // False when the folder could not be opened; Error() then says why (an errno value).
    bool IsOpen() const { return m_error == 0; }
    int Error() const { return m_error; }
    // The folder for the *at calls (AT_FDCWD for a path handed over whole) and the name in it:
    // "." for a path that ends in a slash.
    int Folder() const { return m_folder; }
    const char* Name() const { return m_name; }

private:
    bool OpenFolder(const std::string& path, std::size_t end);

    int m_folder;
    bool m_ownsFolder = false;
    const char* m_name;
    int m_error = 0;
};

} // namespace platform
