// CTextBuf's Undo and Redo: a step's rounds are put back last first, each through the line
// store in one pass, and what each takes away becomes the step that brings the change back.
#include "text/TextBuf.h"

#include <algorithm>

namespace text {

std::optional<LineChange> CTextBuf::TakeStep(EditHistory::Way way)
{
    if (!m_history.CanTake(way))
        return std::nullopt;
    EditStep inverse;
    LineChange change = PutBack(m_history.Take(way), inverse);
    m_history.Taken(way, std::move(inverse));
    ReportChange(change.first, change.last, change.renumbered);
    change.revision = m_revision;
    return change;
}

// The runs of the inverse round stand where each run's lines now are: shifted by what the runs
// before it added or took away. The lines that may differ come back for the change's report.
LineChange CTextBuf::PutBack(const EditStep& step, EditStep& inverse)
{
    LineIndex first = m_lines.Count();
    LineIndex last = -1;
    bool renumbered = false;
    const std::span<const EditStep::Round> rounds = step.Rounds();
    for (auto round = rounds.rbegin(); round != rounds.rend(); ++round) {
        EditStep::Round back;
        back.inPlace = round->inPlace;
        LineIndex shift = 0;
        for (const EditStep::Run& run : round->runs) {
            back.runs.push_back({run.at + shift, run.count, run.removed});
            shift += run.count - run.removed;
            first = std::min(first, run.at);
            last = std::max(last, run.at + shift + run.removed - 1);
        }
        m_lines.Splice(round->runs, round->Lines(), [&back](std::string_view removed) {
            back.bytes.append(removed);
            back.ends.push_back(back.bytes.size());
        });
        renumbered = renumbered || !round->inPlace;
        inverse.AddRound(std::move(back));
    }
    return {0, std::min(first, std::max<LineIndex>(m_lines.Count() - 1, 0)), last, renumbered};
}

} // namespace text
