#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

// A file opened read-only for one load or one scan. Reads are positioned (pread), so a file
// that shrinks, grows or vanishes while it is read is simply read as far as it exists: a read
// past the current end returns fewer bytes, never a signal.
//
// A file whose size says 0 may still hold bytes: the kernel's files (/proc) are made as they
// are read. Such a file is read to its end when it is opened, at most kMostUnsized bytes, and
// is then served from memory, with that size.
class FileReader {
public:
    static constexpr std::size_t kMostUnsized = 16 << 20;

    FileReader() = default;
    ~FileReader();
    FileReader(const FileReader&) = delete;
    FileReader& operator=(const FileReader&) = delete;

    // Opens an existing file for reading and takes its size. Fails for a missing or unreadable
    // file and for anything that is not a regular file, which it does not even open (a FIFO
    // could block forever, opening a device can act on it).
    bool Open(const std::string& path);
    // The same for a name inside an open directory (a descriptor from DirectoryListing), which
    // spares the kernel looking up every component of a full path again. The caller has seen
    // that the name is a regular file (or a link to one); a special file put in its place
    // meanwhile is opened without waiting and refused.
    bool OpenAt(int directoryFd, const char* name);
    // The same without asking the file's size (nor its type) yet: ReadStart tells it. For a
    // scan of many small files, each of which a single read takes whole.
    bool OpenAtUnsized(int directoryFd, const char* name);
    // Serves bytes already in memory as an open file's (text decoded from inside an archive).
    void OpenBytes(std::string bytes);
    void Close();
    bool IsOpen() const { return m_fd >= 0 || m_fromMemory; }
    // Why the last Open or OpenAt failed (an errno value); 0 after a success and for a file
    // refused because it is not a regular file.
    int Error() const { return m_error; }
    // The same as text for a message: the system's reason, or "not a regular file".
    std::string ErrorText() const;

    // Size when the file was opened (after OpenAtUnsized: once ReadStart has run).
    std::uint64_t Size() const { return m_size; }

    // Reads up to length bytes from the file's start; returns how many were read. After
    // OpenAtUnsized it reads once: fewer bytes than asked were the whole file, which is then
    // that long; a full read is followed by a look at the file's size and type, and a file
    // that turned out not to be a regular one reads as empty.
    std::size_t ReadStart(char* target, std::size_t length);

    // Reads up to length bytes at offset; returns how many were read (0 at or past the end, or
    // when the file went away).
    std::size_t ReadAt(std::uint64_t offset, char* target, std::size_t length) const;

private:
    bool TakeSize();
    void ReadUnsized();

    int m_fd = -1;
    std::uint64_t m_size = 0;
    int m_error = 0;
    std::string m_unsized; // what a file whose size said 0 held, when it held anything
    bool m_fromMemory = false;
    bool m_sizeKnown = false;
};

} // namespace platform
