#pragma once

#include "text/LineStore.h"

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace text {

// What putting back one undoable step of edits takes: for each edit of the step a round of
// runs, each run a place where the lines as they stand give way to the lines of before. A step
// holds copies of the lines its edits replaced or removed and nothing of the lines they left
// alone, so a Replace All that changes a few lines of a large file keeps those lines only.
//
// Rounds are put back last first. Within a round the runs stand in ascending order, do not
// overlap and are numbered as the lines stand when the round is put back.
class EditStep {
public:
    using Index = LineStore::Index;
    using Run = LineStore::Run;

    // One edit's runs and the lines they put back, back to back in `bytes`.
    struct Round {
        std::vector<Run> runs;
        std::string bytes;
        std::vector<std::size_t> ends; // where each line ends in bytes
        // Every run puts back as many lines as it takes away: the line numbers stay.
        bool inPlace = true;

        std::vector<std::string_view> Lines() const;
    };

    // Line `index` is about to be replaced by an edit; `old` is its text. Replacements of lines
    // in ascending order add up to one round; a line already noted keeps its older text.
    void NoteReplaced(Index index, std::string_view old);
    // `count` lines were inserted before line `before`.
    void NoteInserted(Index before, Index count);
    // The lines from line `first` on are about to be removed.
    void NoteErased(Index first, std::span<const std::string_view> old);

    // A rewrite of every line in one pass: StartRewrite, then for each line that is replaced or
    // dropped NoteRewritten with the index the rewritten table gives it (the number of lines kept
    // before it) and its old text.
    void StartRewrite();
    void NoteRewritten(Index at, bool dropped, std::string_view old);

    // A round made by putting one back, to be kept as the first round of the step that puts
    // the change back again.
    void AddRound(Round round);

    // Gives back the room the rounds grew into beyond their lines, once the step is made.
    void Shrink();

    bool IsEmpty() const { return m_rounds.empty(); }
    std::span<const Round> Rounds() const { return m_rounds; }
    // The memory the step holds.
    std::size_t Bytes() const { return m_bytes; }

private:
    Round& NewRound(bool inPlace);
    // Adds a run to the last round, joined to its last run when they meet.
    void AddRun(Run run, std::span<const std::string_view> lines);
    static std::size_t BytesOf(const Round& round);

    std::vector<Round> m_rounds;
    std::size_t m_bytes = 0;
};

} // namespace text
