#include "text/TextBuf.h"

#include <algorithm>
#include <utility>

namespace text {

// CTextBuf's line edits, the steps they leave for Undo and the change each reports to the
// buffer's listener.
bool CTextBuf::ReplaceLine(LineIndex index, std::string_view line)
{
    if (index < 0 || index >= m_lines.Count())
        return false;
    const std::string_view old = m_lines[index];
    if (EditStep* step = m_history.Recording(old.size()))
        step->NoteReplaced(index, old);
    m_lines.Replace(index, line);
    ReportChange(index, index, false);
    return true;
}

bool CTextBuf::InsertLines(LineIndex before, std::span<const std::string_view> lines)
{
    if (before < 0 || before > m_lines.Count())
        return false;
    if (!lines.empty()) {
        if (EditStep* step = m_history.Recording(0))
            step->NoteInserted(before, static_cast<LineIndex>(lines.size()));
        m_lines.Insert(before, lines);
        ReportChange(before, m_lines.Count() - 1, true);
    }
    return true;
}

bool CTextBuf::EraseLines(LineIndex first, LineIndex count)
{
    if (first < 0 || first > m_lines.Count() || count < 0)
        return false;
    count = std::min(count, m_lines.Count() - first);
    if (count > 0) {
        const std::span<const std::string_view> old(m_lines.At(first),
                                                    static_cast<std::size_t>(count));
        std::size_t bytes = 0;
        for (const std::string_view line : old)
            bytes += line.size() + sizeof(std::size_t);
        if (EditStep* step = m_history.Recording(bytes))
            step->NoteErased(first, old);
        m_lines.Erase(first, count);
        ReportChange(first, m_lines.Count() - 1, true);
    }
    return true;
}

void CTextBuf::NoteRewritten(LineIndex at, bool dropped, std::string_view old, bool& noted)
{
    EditStep* step = m_history.Recording(old.size());
    if (step == nullptr)
        return;
    if (!std::exchange(noted, true))
        step->StartRewrite();
    step->NoteRewritten(at, dropped, old);
}

// The changes of a group add up to one from the first line any of them touched; once lines
// were renumbered it reaches the buffer's end.
void CTextBuf::ReportChange(LineIndex first, LineIndex last, bool renumbered)
{
    ++m_revision;
    LineChange change{m_revision, first, last, renumbered};
    if (m_pendingChange) {
        change.first = std::min(change.first, m_pendingChange->first);
        change.last = std::max(change.last, m_pendingChange->last);
        change.renumbered = change.renumbered || m_pendingChange->renumbered;
    }
    if (change.renumbered)
        change.last = m_lines.Count() - 1;
    m_pendingChange = change;
    if (m_openGroups == 0)
        FinishEdit();
}

void CTextBuf::CloseEditGroup()
{
    if (--m_openGroups == 0)
        FinishEdit();
}

// The step is made before the listener hears of the change, so that it sees what can be
// undone and whether the lines are still the file's.
void CTextBuf::FinishEdit()
{
    m_history.EndStep();
    SendPendingChange();
}

void CTextBuf::SendPendingChange()
{
    if (!m_pendingChange)
        return;
    LineChange change = *m_pendingChange;
    m_pendingChange.reset();
    change.last = std::min(change.last, m_lines.Count() - 1);
    if (m_changeListener)
        m_changeListener(change);
}

} // namespace text
