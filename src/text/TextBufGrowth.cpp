// CTextBuf::FileGrowth: lines the loaded file gained on disk, taken in without an edit.
#include "text/TextBuf.h"

#include "text/LineEnds.h"

#include <utility>

namespace text {

CTextBuf::FileGrowth::FileGrowth(CTextBuf& buffer, std::string path)
    : m_buffer(buffer), m_path(std::move(path))
{
}

// The last line may have an end now, and a file that had no line its first.
CTextBuf::FileGrowth::~FileGrowth()
{
    if (!m_first)
        return;
    m_buffer.m_history.Clear();
    m_buffer.m_fileLineEnds = ReadLineEnds(m_path, m_buffer.m_encoding);
    m_buffer.ReportChange(*m_first, m_buffer.m_lines.Count() - 1, false);
}

void CTextBuf::FileGrowth::ReplaceLast(std::string_view line)
{
    LineStore& lines = m_buffer.m_lines;
    if (lines.Count() == 0) {
        Append(line);
        return;
    }
    Changed(lines.Count() - 1);
    lines.Replace(lines.Count() - 1, line);
}

void CTextBuf::FileGrowth::DropLast()
{
    LineStore& lines = m_buffer.m_lines;
    if (lines.Count() == 0)
        return;
    Changed(lines.Count() - 1);
    lines.Erase(lines.Count() - 1, 1);
}

void CTextBuf::FileGrowth::Append(std::string_view line)
{
    Changed(m_buffer.m_lines.Count());
    m_buffer.m_lines.AppendCopy(line);
}

void CTextBuf::FileGrowth::Changed(LineIndex line)
{
    if (!m_first)
        m_first = line;
}

} // namespace text
