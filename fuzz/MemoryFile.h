#pragma once

#include <string>
#include <string_view>

// A regular file in memory (memfd) that the engine opens by path like any other, so a fuzz
// input is read through the same code as a file on disk, without touching the disk.
class MemoryFile {
public:
    MemoryFile();
    ~MemoryFile();
    MemoryFile(const MemoryFile&) = delete;
    MemoryFile& operator=(const MemoryFile&) = delete;

    // Replaces the file's bytes.
    void Assign(std::string_view bytes);
    const std::string& Path() const { return m_path; }

private:
    int m_fd = -1;
    std::string m_path;
};
