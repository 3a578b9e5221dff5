#include "search/GroupedLines.h"

#include <charconv>

namespace search {
namespace {

void AppendNumber(std::string& out, std::uint64_t number)
{
    char digits[24];
    char* end = std::to_chars(digits, digits + sizeof digits, number).ptr;
    out.append(digits, end);
}

} // namespace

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
    AppendNumber(out, static_cast<std::uint64_t>(line) + 1);
    out.push_back(mark);
}

void GroupedLines::AppendMatch(std::string& out, std::int64_t line, std::size_t column,
                               std::string_view text)
{
    BeginLine(out, line, ':');
    AppendNumber(out, column + 1);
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
    found.VisitInLineOrder([&](bool isContext, std::size_t index) {
        const FoundLine& line = (isContext ? found.context : found.lines)[index];
        if (isContext)
            AppendContext(out, line.line, found.Text(line));
        else
            AppendMatch(out, line.line, line.column, found.Text(line));
    });
}

} // namespace search
