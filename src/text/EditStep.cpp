/*
 * Records what putting back one step takes, as rounds of runs with copies of the old lines. The
 * Note methods open a round or extend the last one, while AddRound takes a finished one. m_bytes
 * is kept in step with the rounds' capacities throughout, so Bytes costs no walk.
 */
#include "text/EditStep.h"

namespace text {

// The views point into bytes and last only while it is unchanged. Ends of 3, 3 and 7 give lines of
// 3, 0 and 4 bytes.
std::vector<std::string_view> EditStep::Round::Lines() const
{
    std::vector<std::string_view> lines;
    lines.reserve(ends.size());
    std::size_t begin = 0;
    for (const std::size_t end : ends) {
        lines.emplace_back(bytes.data() + begin, end - begin);
        begin = end;
    }
    return lines;
}

// Replace All replaces line after line, some lines more than once: those add up to one round
// in which each line keeps the text it had before the first replacement.
void EditStep::NoteReplaced(Index index, std::string_view old)
{
    if (!m_rounds.empty() && m_rounds.back().inPlace && !m_rounds.back().runs.empty()) {
        const Run& last = m_rounds.back().runs.back();
        if (index >= last.at && index < last.at + last.removed)
            return;
        if (index >= last.at + last.removed) {
            AddRun({index, 1, 1}, {&old, 1});
            return;
        }
    }
    NewRound(true);
    AddRun({index, 1, 1}, {&old, 1});
}

void EditStep::NoteInserted(Index before, Index count)
{
    NewRound(false);
    AddRun({before, count, 0}, {});
}

void EditStep::NoteErased(Index first, std::span<const std::string_view> old)
{
    NewRound(false);
    AddRun({first, 0, static_cast<Index>(old.size())}, old);
}

void EditStep::StartRewrite()
{
    NewRound(true);
}

void EditStep::NoteRewritten(Index at, bool dropped, std::string_view old)
{
    if (dropped)
        m_rounds.back().inPlace = false;
    AddRun({at, dropped ? 0 : 1, 1}, {&old, 1});
}

void EditStep::AddRound(Round round)
{
    m_bytes += BytesOf(round);
    m_rounds.push_back(std::move(round));
}

EditStep::Round& EditStep::NewRound(bool inPlace)
{
    Round& round = m_rounds.emplace_back();
    round.inPlace = inPlace;
    m_bytes += BytesOf(round);
    return round;
}

void EditStep::AddRun(Run run, std::span<const std::string_view> lines)
{
    Round& round = m_rounds.back();
    // The old size comes off before anything grows, since appending can raise the capacities by
    // more than the text added.
    m_bytes -= BytesOf(round);
    if (!round.runs.empty() && round.runs.back().at + round.runs.back().removed == run.at) {
        round.runs.back().removed += run.removed;
        round.runs.back().count += run.count;
    } else {
        round.runs.push_back(run);
    }
    for (const std::string_view line : lines) {
        round.bytes.append(line);
        round.ends.push_back(round.bytes.size());
    }
    m_bytes += BytesOf(round);
}

void EditStep::Shrink()
{
    m_rounds.shrink_to_fit();
    // Summed afresh from the capacities left, as shrink_to_fit is only a request.
    m_bytes = 0;
    for (Round& round : m_rounds) {
        round.runs.shrink_to_fit();
        round.bytes.shrink_to_fit();
        round.ends.shrink_to_fit();
        m_bytes += BytesOf(round);
    }
}

std::size_t EditStep::BytesOf(const Round& round)
{
    return sizeof(Round) + round.runs.capacity() * sizeof(Run) + round.bytes.capacity()
        + round.ends.capacity() * sizeof(std::size_t);
}

} // namespace text
