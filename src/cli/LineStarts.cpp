/*
 * Finds line offsets by walking the file forward, one block in memory at a time. Of passes lines
 * until it reaches the one asked; m_offset and m_line move on together and never go back.
 */
#include "cli/LineStarts.h"

#include <cstring>

namespace cli {

LineStarts::LineStarts(const std::string& path) : m_open(m_file.Open(path)) {}

bool LineStarts::NextByte(char& byte)
{
    if (m_offset >= m_blockStart + m_blockLength && !Refill())
        return false;
    byte = m_block[m_offset - m_blockStart];
    return true;
}

bool LineStarts::Refill()
{
    m_blockStart = m_offset;
    m_blockLength = m_file.ReadAt(m_offset, m_block, sizeof m_block);
    return m_blockLength != 0;
}

// Passes the bytes up to the next line end, a block at a time; false at the file's end.
bool LineStarts::PassLine()
{
    for (;;) {
        if (m_offset >= m_blockStart + m_blockLength && !Refill())
            return false;
        const char* from = m_block + (m_offset - m_blockStart);
        const std::size_t left = m_blockLength - (m_offset - m_blockStart);
        const void* feed = std::memchr(from, '\n', left);
        // Looks for a CR only before the LF found, so the nearer of the two ends the line.
        const void* cr = std::memchr(from, '\r', feed != nullptr
                                                     ? static_cast<const char*>(feed) - from
                                                     : left);
        const char* end = static_cast<const char*>(cr != nullptr ? cr : feed);
        if (end == nullptr) {
            m_offset += left;
            continue;
        }
        m_offset += static_cast<std::uint64_t>(end - from) + 1;
        char next = 0;
        // The end is read before NextByte, whose refill may overwrite the block it points into
        // when CR and LF fall in different blocks.
        if (*end == '\r' && NextByte(next) && next == '\n')
            ++m_offset; // CR LF is one line end
        return true;
    }
}

std::optional<std::uint64_t> LineStarts::Of(std::int64_t line)
{
    if (!m_open || line < m_line)
        return std::nullopt;
    for (; m_line < line; ++m_line)
        if (!PassLine())
            return std::nullopt;
    return m_offset;
}

} // namespace cli
