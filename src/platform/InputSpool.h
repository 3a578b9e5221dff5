#pragma once

#include <string>

namespace platform {

// What can only be read once (standard input, a pipe, a FIFO, a terminal) copied into a file
// without a name in the temporary folder, so that it can be read as a regular file, by path,
// as often as needed: Path() names it ("/proc/self/fd/N") until the spool is dropped, and
// nothing is left behind however the process ends.
class InputSpool {
public:
    InputSpool() = default;
    ~InputSpool();
    InputSpool(const InputSpool&) = delete;
    InputSpool& operator=(const InputSpool&) = delete;

    // Copies standard input to its end; false with Error() set when it cannot be read or the
    // copy cannot be written.
    bool TakeStandardInput();
    // The same for what the path names (opened for reading, which waits for a FIFO's writer).
    bool Take(const std::string& path);

    const std::string& Path() const { return m_path; }
    const std::string& Error() const { return m_error; }

private:
    bool CopyFrom(int source);
    bool Fail(int error);

    int m_fd = -1;
    std::string m_path;
    std::string m_error;
};

// Whether the path names something that can only be read once as it comes (a FIFO, a socket,
// a character device such as a terminal or /dev/stdin on a pipe), links followed.
bool IsStreamPath(const std::string& path);
// Whether standard input is such a stream or a regular file rather than a terminal: what a
// command without operands reads, as grep does with a pipe.
bool StandardInputIsPiped();

} // namespace platform
