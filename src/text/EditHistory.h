#pragma once

#include "text/EditStep.h"

#include <cstddef>
#include <deque>
#include <optional>

namespace text {

// The steps that Undo and Redo of one buffer's edits take, and whether the lines are the ones
// of the file. An edit (or a group of edits) is recorded into the step being made, which ends
// when the edit is done; a new step ends every Redo.
//
// The steps hold at most the limit's bytes together: the oldest go first. A step that outgrows
// the limit while it is made is given up at once, and with it every step before it, since
// they cannot be reached past it; the lines are then changed for good.
class EditHistory {
public:
    // 0 keeps no step: nothing can be undone.
    void SetLimit(std::size_t bytes);
    // No steps, and the lines are the file's: a buffer loaded anew.
    void Clear();

    // The step being made, for an edit about to change lines and to note `bytes` of their
    // text; null when the step is not kept (no room for it). Either way the lines count as
    // changed. The first edit of a step ends every Redo; older steps go to make room.
    EditStep* Recording(std::size_t bytes);
    // Ends the step being made, if an edit noted something.
    void EndStep();

    // Undo goes back, Redo forth.
    enum class Way { Back, Forth };
    bool CanTake(Way way) const { return !Steps(way).empty(); }
    // The step to put back for Undo (Redo); the caller puts it back and hands in, with Taken,
    // the step that brings the change again.
    EditStep Take(Way way);
    void Taken(Way way, EditStep inverse);

    // Whether the lines differ from those last marked as the file's (a fresh history's lines
    // are): Undo back to them makes them the same again.
    bool IsModified() const { return !m_cleanDepth || *m_cleanDepth != m_undo.size(); }
    void MarkClean() { m_cleanDepth = m_undo.size(); }

    // The memory the steps hold, the one being made too.
    std::size_t Bytes() const { return m_bytes + (m_step ? m_step->Bytes() : 0); }

private:
    const std::deque<EditStep>& Steps(Way way) const { return way == Way::Back ? m_undo : m_redo; }
    std::deque<EditStep>& Steps(Way way) { return way == Way::Back ? m_undo : m_redo; }
    void Push(std::deque<EditStep>& steps, EditStep step);
    void StartStep();
    void GiveUpStep();
    // Drops the oldest undo steps, then the farthest redo steps, until the steps and
    // `more` bytes fit the limit; false when even none would leave room.
    bool MakeRoom(std::size_t more);
    void DropOldestUndo();
    void DropFarthestRedo();

    std::deque<EditStep> m_undo; // the newest at the back
    std::deque<EditStep> m_redo; // the next to redo at the back
    std::optional<EditStep> m_step;
    bool m_stepChanged = false; // an edit of the step being made changed lines
    bool m_stepGivenUp = false; // that step outgrew the limit
    std::optional<std::size_t> m_cleanDepth = 0; // undo steps behind the file's lines
    std::size_t m_limit = 0;
    std::size_t m_bytes = 0;
};

} // namespace text
