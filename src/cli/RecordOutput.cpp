/*
 * Turns gathered bytes into output and remembers why that failed. Open comes first, since it
 * starts the buffer with the mark; lines follow, and one call of Finish or Discard ends the
 * output. Flush empties the buffer through WriteOut, which picks the file or stdout and refuses
 * everything once m_reason is set.
 */
#include "cli/RecordOutput.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace cli {

RecordOutput::RecordOutput(std::string path, std::string_view lineEnd)
    : m_path(std::move(path)), m_lineEnd(lineEnd), m_chunk(new char[kRoom])
{
}

bool RecordOutput::Open(std::string_view mark)
{
    // The mark is gathered like a line, so it goes out even when no line follows; it must fit in
    // kRoom.
    std::copy(mark.begin(), mark.end(), m_chunk.get());
    m_used = mark.size();
    return !ToFile() || m_file.Open(m_path) || Fail(m_file.Error());
}

bool RecordOutput::Finish()
{
    if (!Flush())
        return false;
    if (ToFile())
        return m_file.Commit() || Fail(m_file.Error());
    // fwrite may have filled only stdio's buffer, so a full disk can show first here.
    return std::fflush(stdout) == 0 || Fail(std::strerror(errno));
}

void RecordOutput::Discard()
{
    if (ToFile()) {
        if (m_file.Direct())
            Flush(); // a target written straight into has had the lines before: so has this
        m_file.Discard();
        return;
    }
    Flush();
    std::fflush(stdout);
}

std::string RecordOutput::Error() const
{
    return "Cannot write " + (ToFile() ? m_path : std::string("the output")) + ": " + m_reason;
}

bool RecordOutput::Flush()
{
    if (!WriteOut({m_chunk.get(), m_used}))
        return false;
    m_used = 0;
    return true;
}

bool RecordOutput::WriteOut(std::string_view bytes)
{
    if (!m_reason.empty())
        return false;
    const bool written = ToFile()
                             ? m_file.Write(bytes)
                             : std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size();
    return written || Fail(ToFile() ? m_file.Error() : std::strerror(errno));
}

bool RecordOutput::Fail(std::string reason)
{
    // The first reason stays, as later failures may only follow from it.
    if (m_reason.empty())
        m_reason = std::move(reason);
    return false;
}

} // namespace cli
