/*
 * Writes found lines as text, with the file name and line number in front of each. StartFile sets
 * the name for the lines that follow, and AppendFound sends a file's matching and context lines
 * through one shared prefix writer in line order. That writer remembers the last line, to tell
 * where a group ends.
 */
#include "search/GroupedLines.h"

#include "search/AppendDecimal.h"

namespace search {

void GroupedLines::StartFile(std::string_view name)
{
    m_name.assign(name);
    m_newFile = true;
}

void GroupedLines::BeginLine(std::string& out, std::int64_t line, char mark)
{
    if (m_separate && m_any && (m_newFile || line != m_last + 1))
        out.append("--\n");
    m_any = true;
    m_newFile = false;
    m_last = line;
    if (!m_name.empty())
        out.append(m_name).push_back(mark);
    // Lines are counted from 0 and shown from 1.
    AppendDecimal(out, static_cast<std::uint64_t>(line) + 1);
    out.push_back(mark);
}

void GroupedLines::AppendMatch(std::string& out, std::int64_t line, std::size_t column,
                               std::string_view text)
{
    BeginLine(out, line, ':');
    AppendDecimal(out, column + 1);
    out.push_back(':');
    out.append(text).push_back('\n');
}

void GroupedLines::AppendContext(std::string& out, std::int64_t line, std::string_view text)
{
    BeginLine(out, line, '-');
    out.append(text).push_back('\n');
}

void GroupedLines::AppendFound(std::string& out, const FoundLines& found)
{
    const bool decoded = found.encoding.IsDecoded();
    found.VisitInLineOrder([&](bool isContext, std::size_t index) {
        const FoundLine& line = (isContext ? found.context : found.lines)[index];
        // The text is appended before m_printable is handed over again for the next line.
        const std::string_view text =
            decoded ? platform::PrintableText(found.Text(line), m_printable) : found.Text(line);
        if (isContext)
            AppendContext(out, line.line, text);
        else
            AppendMatch(out, line.line, line.column, text);
    });
}

} // namespace search
