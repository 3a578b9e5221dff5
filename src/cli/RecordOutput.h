#pragma once

#include "platform/FileWriter.h"

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>

namespace cli {

// Where a record command's lines go: standard output, or a file written as Save As writes it (a
// temporary file beside it, renamed into place by Finish, so that a failure leaves the old file
// as it was). Each line is followed by the line end. The lines gather in one large buffer of
// our own: a call into stdio or the system per line would cost more than the record tool itself
// on a file of short records.
class RecordOutput {
public:
    // An empty path: standard output.
    RecordOutput(std::string path, std::string_view lineEnd);

    // Makes the temporary file of an output file; false with Error() set when it cannot. The
    // mark (a byte-order mark, or nothing) goes in front of the lines.
    bool Open(std::string_view mark = {});
    // False once a write has failed (Error() says why); nothing more is written then.
    bool Write(std::string_view line)
    {
        if (m_used + line.size() + m_lineEnd.size() > kRoom && !Flush())
            return false;
        if (line.size() + m_lineEnd.size() > kRoom)
            return WriteOut(line) && WriteOut(m_lineEnd);
        std::copy(line.begin(), line.end(), m_chunk.get() + m_used);
        m_used += line.size();
        std::copy(m_lineEnd.begin(), m_lineEnd.end(), m_chunk.get() + m_used);
        m_used += m_lineEnd.size();
        return true;
    }
    // Writes out what is gathered; an output file then replaces its target.
    bool Finish();
    // Gives up an output file, leaving its target as it was; standard output gets what is
    // gathered, as it got the lines before.
    void Discard();

    bool ToFile() const { return !m_path.empty(); }
    // Whether the output replaces its target only when it is whole (a regular file), rather
    // than going straight out as written (standard output, a device, a FIFO).
    bool Replaces() const { return ToFile() && !m_file.Direct(); }
    // "Cannot write OUT: REASON", or "Cannot write the output: REASON" for standard output, as
    // the string translation and the window say it.
    std::string Error() const;

private:
    static constexpr std::size_t kRoom = 1 << 20;

    bool Flush();
    bool WriteOut(std::string_view bytes);
    bool Fail(std::string reason);

    std::string m_path;
    std::string_view m_lineEnd;
    std::unique_ptr<char[]> m_chunk;
    std::size_t m_used = 0;
    platform::FileWriter m_file;
    std::string m_reason;
};

} // namespace cli
