/*
 * Makes scratch folders for tests, fills them and reads files back. The constructor creates the
 * folder whose path the other members build on, and the destructor removes the tree. FolderNames
 * and FileBytes stand apart and take any path.
 */
#include "support/TempDir.h"

#include "support/RunCommand.h"

#include <algorithm>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace testsupport {

TempDir::TempDir()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "trawlix-test-XXXXXX").string();
    // mkdtemp replaces the X's in place, so pattern must be writable and afterwards holds the
    // folder's real name.
    if (::mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot make a temporary folder");
    m_path = pattern;
}

TempDir::~TempDir()
{
    // With an error_code, remove_all reports a failure to delete without a filesystem exception,
    // which must not leave a destructor.
    std::error_code error;
    std::filesystem::remove_all(m_path, error);
    // RunCommand makes a TempDir of its own for captured output, so this destructor runs again
    // within the call, on a folder with just those files.
    if (error) // a tree deeper than a path can name: rm walks it relative to open folders
        RunCommand("/bin/rm", {"-rf", "--", m_path});
}

std::string TempDir::Join(std::string_view name) const
{
    return m_path + "/" + std::string(name);
}

std::string TempDir::MakeDeepTree(std::string_view name, int levels) const
{
    int fd = ::open(m_path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    std::string path = m_path;
    const std::string component(name);
    for (int level = 0; level < levels && fd >= 0; ++level) {
        if (::mkdirat(fd, component.c_str(), 0755) != 0)
            throw std::runtime_error("cannot make a deep tree");
        const int child = ::openat(fd, component.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ::close(fd);
        // The parent is closed once its child is open, so at most two folders are open at a time,
        // however deep the tree. A failed openat leaves -1 here, which ends the loop and throws
        // below.
        fd = child;
        // The path is only put together as text: name "d" and 3 levels give d/d/d/deep.txt under
        // the folder.
        path.append("/").append(component);
    }
    if (fd < 0)
        throw std::runtime_error("cannot make a deep tree");
    const int file = ::openat(fd, "deep.txt", O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    const bool written = file >= 0 && ::write(file, "bottom\n", 7) == 7;
    if (file >= 0)
        ::close(file);
    ::close(fd);
    if (!written)
        throw std::runtime_error("cannot make a deep tree");
    return path + "/deep.txt";
}

std::string TempDir::Write(std::string_view name, std::string_view bytes) const
{
    const std::string path = Join(name);
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // The stream closes as the function returns, which flushes it, so the caller finds the bytes
    // in the file.
    return path;
}

std::vector<std::string> FolderNames(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // directory_iterator promises no order, so sorting makes the result comparable.
    std::sort(names.begin(), names.end());
    return names;
}

std::string FileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace testsupport
