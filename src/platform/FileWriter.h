#pragma once

#include <string>
#include <string_view>

namespace platform {

// Writes a new version of a file without ever leaving a half-written file in its place: the
// bytes go to a temporary file in the target's folder, which replaces the target in one rename
// only when Commit succeeds. A writer dropped without Commit removes its temporary file and
// leaves the target as it was.
//
// An existing target keeps its permission bits (and, where the system allows, its owner); a
// symbolic link is written through, so the link stays and the file it names is replaced. A
// target that exists and is not a regular file (a device, a FIFO, a folder), or that the user
// may not write, is refused.
class FileWriter {
public:
    FileWriter() = default;
    ~FileWriter();
    FileWriter(const FileWriter&) = delete;
    FileWriter& operator=(const FileWriter&) = delete;

    // Makes the temporary file; false with Error() set when the target cannot be written.
    bool Open(const std::string& path);
    // Buffered; false once any write has failed.
    bool Write(std::string_view bytes);
    // Flushes, syncs and renames the temporary file over the target.
    bool Commit();
    // Removes the temporary file; the target stays as it was.
    void Discard();

    // The system's reason for the first failure, e.g. "Permission denied".
    const std::string& Error() const { return m_error; }

private:
    bool Flush();
    bool WriteAll(std::string_view bytes);
    bool Fail(int error);

    std::string m_target;
    std::string m_temporary;
    std::string m_buffer;
    std::string m_error;
    int m_fd = -1;
};

} // namespace platform
