#pragma once

#include "text/TextBuf.h"

#include <algorithm>

namespace viewer {

using text::LineIndex;

// The view's selection of whole lines: the lines between a fixed anchor and a moving end, which
// may lie before or after it, and a flag that says whether a selection is marked at all. The
// ends are not limited to the file: a drag beyond the first or the last line moves the end below
// 0 or past the last line, and the commands that take the selection check it against the file
// (IsWithin).
//
// While no selection is marked both ends are 0, and no line counts as selected (Covers): the
// ends of an unmarked selection are only where the next Shift+movement key extends from.
class LineSelection {
public:
    bool IsMarked() const { return m_marked; }
    LineIndex Anchor() const { return m_anchor; }
    LineIndex End() const { return m_end; }
    // The first and the last selected line.
    LineIndex Low() const { return std::min(m_anchor, m_end); }
    LineIndex High() const { return std::max(m_anchor, m_end); }
    // The line shows as selected: a selection is marked and the line lies between its ends.
    bool Covers(LineIndex line) const { return m_marked && Low() <= line && line <= High(); }
    // A selection is marked and every line of it is one of the file's lineCount lines.
    bool IsWithin(LineIndex lineCount) const
    {
        return m_marked && Low() >= 0 && High() < lineCount;
    }

    // None marked, both ends 0.
    void Clear() { *this = LineSelection(); }
    // The one line selected, as a click or Space marks it.
    void StartAt(LineIndex line)
    {
        m_marked = true;
        m_anchor = m_end = line;
    }
    void MoveEndTo(LineIndex line)
    {
        m_marked = true;
        m_end = line;
    }
    void MoveEndBy(LineIndex lines) { MoveEndTo(m_end + lines); }
    // Shift+End: from the upper end down to the last line.
    void ExtendToLast(LineIndex lastLine)
    {
        m_marked = true;
        m_anchor = Low();
        m_end = lastLine;
    }
    // Shift+Home: from the lower end up to line 0; nothing when the anchor is line 0 already.
    void ExtendToFirst()
    {
        if (m_anchor <= 0)
            return;
        m_marked = true;
        m_end = High();
        m_anchor = 0;
    }
    // A drag released outside the view: both ends go to line 0, and the flag stays as it was.
    void CollapseToFirstLine() { m_anchor = m_end = 0; }

    bool operator==(const LineSelection&) const = default;

private:
    bool m_marked = false;
    LineIndex m_anchor = 0;
    LineIndex m_end = 0;
};

} // namespace viewer
