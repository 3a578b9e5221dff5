/*
 * Backs each object with one anonymous in-memory file, reachable by path while its descriptor
 * stays open.
 */
#include "MemoryFile.h"

#include <cstdlib>
#include <sys/mman.h>
#include <unistd.h>

MemoryFile::MemoryFile() : m_fd(::memfd_create("fuzz-input", MFD_CLOEXEC))
{
    if (m_fd < 0)
        std::abort();
    m_path = "/proc/self/fd/" + std::to_string(m_fd);
}

MemoryFile::~MemoryFile()
{
    ::close(m_fd);
}

void MemoryFile::Assign(std::string_view bytes)
{
    // Truncating first drops old bytes: writing 4 over 10 would otherwise leave 6 stale ones.
    if (::ftruncate(m_fd, 0) != 0 || ::pwrite(m_fd, bytes.data(), bytes.size(), 0)
                                         != static_cast<ssize_t>(bytes.size()))
        std::abort();
}
