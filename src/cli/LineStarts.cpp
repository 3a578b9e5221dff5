#include "cli/LineStarts.h"

namespace cli {

LineStarts::LineStarts(const std::string& path) : m_open(m_file.Open(path)) {}

bool LineStarts::NextByte(char& byte)
{
    if (m_offset >= m_blockStart + m_blockLength) {
        m_blockStart = m_offset;
        m_blockLength = m_file.ReadAt(m_offset, m_block, sizeof m_block);
        if (m_blockLength == 0)
            return false;
    }
    byte = m_block[m_offset - m_blockStart];
    return true;
}

std::optional<std::uint64_t> LineStarts::Of(std::int64_t line)
{
    if (!m_open || line < m_line)
        return std::nullopt;
    char byte = 0;
    while (m_line < line) {
        if (!NextByte(byte))
            return std::nullopt;
        ++m_offset;
        if (byte == '\n') {
            ++m_line;
        } else if (byte == '\r') {
            ++m_line;
            if (NextByte(byte) && byte == '\n')
                ++m_offset;
        }
    }
    return m_offset;
}

} // namespace cli
