#include "text/EditHistory.h"

#include <utility>

namespace text {

void EditHistory::SetLimit(std::size_t bytes)
{
    m_limit = bytes;
    MakeRoom(0);
}

void EditHistory::Clear()
{
    m_undo.clear();
    m_redo.clear();
    m_step.reset();
    m_stepChanged = m_stepGivenUp = false;
    m_cleanDepth = 0;
    m_bytes = 0;
}

EditStep* EditHistory::Recording(std::size_t bytes)
{
    if (!m_stepChanged)
        StartStep();
    m_stepChanged = true;
    if (m_stepGivenUp)
        return nullptr;
    // Room for the lines, their ends and a run.
    const std::size_t more = m_step->Bytes() + bytes + sizeof(std::size_t) + sizeof(EditStep::Run);
    if (!MakeRoom(more)) {
        GiveUpStep();
        return nullptr;
    }
    return &*m_step;
}

// A change made after an Undo leaves the lines of the Redo steps behind for good; when the
// file's lines were among them, they cannot be reached again.
void EditHistory::StartStep()
{
    if (m_cleanDepth && *m_cleanDepth > m_undo.size())
        m_cleanDepth.reset();
    m_redo.clear();
    m_bytes = 0;
    for (const EditStep& step : m_undo)
        m_bytes += step.Bytes();
    m_step.emplace();
}

void EditHistory::GiveUpStep()
{
    m_stepGivenUp = true;
    m_step.reset();
    m_undo.clear();
    m_bytes = 0;
    m_cleanDepth.reset();
}

void EditHistory::EndStep()
{
    if (!m_stepChanged)
        return;
    m_stepChanged = false;
    if (std::exchange(m_stepGivenUp, false))
        return;
    EditStep step = std::move(*m_step);
    m_step.reset();
    step.Shrink();
    Push(m_undo, std::move(step));
    MakeRoom(0);
}

EditStep EditHistory::Take(Way way)
{
    std::deque<EditStep>& steps = Steps(way);
    EditStep step = std::move(steps.back());
    steps.pop_back();
    m_bytes -= step.Bytes();
    return step;
}

// The step Undo leaves goes to the Redo steps, and the other way round.
void EditHistory::Taken(Way way, EditStep inverse)
{
    inverse.Shrink();
    Push(Steps(way == Way::Back ? Way::Forth : Way::Back), std::move(inverse));
    MakeRoom(0);
}

void EditHistory::Push(std::deque<EditStep>& steps, EditStep step)
{
    m_bytes += step.Bytes();
    steps.push_back(std::move(step));
}

bool EditHistory::MakeRoom(std::size_t more)
{
    while (m_bytes + more > m_limit && !m_undo.empty())
        DropOldestUndo();
    while (m_bytes + more > m_limit && !m_redo.empty())
        DropFarthestRedo();
    return m_bytes + more <= m_limit;
}

void EditHistory::DropOldestUndo()
{
    m_bytes -= m_undo.front().Bytes();
    m_undo.pop_front();
    if (m_cleanDepth && *m_cleanDepth == 0)
        m_cleanDepth.reset();
    else if (m_cleanDepth)
        --*m_cleanDepth;
}

void EditHistory::DropFarthestRedo()
{
    m_bytes -= m_redo.front().Bytes();
    m_redo.pop_front();
    if (m_cleanDepth && *m_cleanDepth > m_undo.size() + m_redo.size())
        m_cleanDepth.reset();
}

} // namespace text
