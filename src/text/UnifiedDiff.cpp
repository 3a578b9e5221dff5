#include "text/UnifiedDiff.h"

namespace text {

// "./NAME" is named NAME: git apply takes no "." in a path.
UnifiedDiff::UnifiedDiff(std::string path, std::function<void(std::string_view)> out)
    : m_path(std::move(path)), m_out(std::move(out))
{
    while (m_path.starts_with("./") && m_path.size() > 2)
        m_path.erase(0, 2);
}

bool UnifiedDiff::Keep(std::string_view bytes)
{
    while (!bytes.empty()) {
        const std::size_t end = bytes.find('\n');
        const std::string_view piece = bytes.substr(0, end == std::string_view::npos ? end : end + 1);
        m_old.append(piece);
        m_new.append(piece);
        bytes.remove_prefix(piece.size());
        if (end != std::string_view::npos)
            EndLine();
    }
    return true;
}

bool UnifiedDiff::Change(const ChangedLine& line)
{
    m_old.append(line.oldBytes);
    m_new.append(line.newBytes);
    m_changed = m_changed || line.oldBytes != line.newBytes;
    return true;
}

void UnifiedDiff::Finish()
{
    if (!m_old.empty() || !m_new.empty())
        EndLine();
    CloseHunk();
}

void UnifiedDiff::EndLine()
{
    if (m_changed)
        ChangedLines(m_old, m_new);
    else
        UnchangedLine(m_old);
    m_old.clear();
    m_new.clear();
    m_changed = false;
}

// The new side of a run of changed lines follows its old side, as diff writes them.
void UnifiedDiff::FlushAdded()
{
    AddLines('+', m_added, m_newCount, m_newNumber);
    m_added.clear();
}

void UnifiedDiff::UnchangedLine(std::string line)
{
    FlushAdded();
    ++m_oldNumber;
    ++m_newNumber;
    if (!m_open) {
        m_before.push_back(std::move(line));
        if (m_before.size() > kContext)
            m_before.pop_front();
        return;
    }
    if (m_after < kContext) {
        AddLine(' ', line);
        ++m_oldCount;
        ++m_newCount;
        ++m_after;
        return;
    }
    m_gap.push_back(std::move(line));
    if (m_gap.size() > kContext) {
        std::vector<std::string> gap = std::move(m_gap);
        CloseHunk();
        for (std::size_t i = gap.size() - kContext; i < gap.size(); ++i)
            m_before.push_back(std::move(gap[i]));
    }
}

void UnifiedDiff::ChangedLines(std::string_view before, std::string_view after)
{
    if (!m_open) {
        m_open = true;
        m_hunk.clear();
        m_oldStart = m_oldNumber - static_cast<std::int64_t>(m_before.size());
        m_newStart = m_newNumber - static_cast<std::int64_t>(m_before.size());
        for (const std::string& line : m_before)
            AddLine(' ', line);
        m_oldCount = m_newCount = static_cast<std::int64_t>(m_before.size());
        m_before.clear();
    }
    for (const std::string& line : m_gap)
        AddLine(' ', line);
    m_oldCount += static_cast<std::int64_t>(m_gap.size());
    m_newCount += static_cast<std::int64_t>(m_gap.size());
    m_gap.clear();
    m_after = 0;
    AddLines('-', before, m_oldCount, m_oldNumber);
    m_added.append(after);
}

// Each LF-ended piece of text as one line; the rest, when there is any, as a last line
// without its LF.
void UnifiedDiff::AddLines(char mark, std::string_view text, std::int64_t& count,
                           std::int64_t& number)
{
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end == std::string_view::npos ? end : end + 1);
        AddLine(mark, line);
        ++count;
        ++number;
        text.remove_prefix(line.size());
    }
}

void UnifiedDiff::AddLine(char mark, std::string_view line)
{
    m_hunk += mark;
    m_hunk.append(line);
    if (!line.ends_with('\n'))
        m_hunk += "\n\\ No newline at end of file\n";
}

void UnifiedDiff::CloseHunk()
{
    if (!m_open)
        return;
    FlushAdded();
    m_open = false;
    if (!m_headerDone) {
        m_headerDone = true;
        // A tab ends each name, as diff writes it, so that a name with spaces reads whole.
        m_out("--- " + m_path + "\t\n+++ " + m_path + "\t\n");
    }
    // A side without lines is named by the line before it, as diff does.
    const auto range = [](std::int64_t start, std::int64_t count) {
        return std::to_string(count == 0 ? start - 1 : start) + "," + std::to_string(count);
    };
    m_out("@@ -" + range(m_oldStart, m_oldCount) + " +" + range(m_newStart, m_newCount) + " @@\n");
    m_out(m_hunk);
    m_hunk.clear();
    m_gap.clear();
    m_after = 0;
}

} // namespace text
