#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace testsupport {

// A fresh folder under the system's temporary folder, removed with everything in it when the
// object goes.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& Path() const { return m_path; }
    // Full path of a name inside the folder.
    std::string Join(std::string_view name) const;
    // Writes the bytes to a file in the folder (subfolders made as needed); returns its path.
    std::string Write(std::string_view name, std::string_view bytes) const;
    // Makes levels nested folders all called name, each made inside the one above it (so no
    // path is handed to the system), with deep.txt holding "bottom" in the last; returns the
    // file's full path, which can be longer than any path the system takes.
    std::string MakeDeepTree(std::string_view name, int levels) const;

private:
    std::string m_path;
};

// The names in a folder, sorted.
std::vector<std::string> FolderNames(const std::string& folder);
// A file's bytes, whole (none when it cannot be read).
std::string FileBytes(const std::string& path);

} // namespace testsupport
