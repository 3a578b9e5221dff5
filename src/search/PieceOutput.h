#pragma once

#include "search/WalkOutput.h"
#include "search/WalkPiece.h"

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace search {

class ParallelWalk;

// What the walk of one piece meets, gathered on its thread and published to the search in
// batches as the walk goes: once what was found has waited long enough, before a step that may
// take long, whenever enough has gathered, and at the end. So the search commits each file soon
// after it and all before it are decided, however large the piece.
class PieceOutput final : public WalkOutput {
public:
    // withLines: the search finds the lines of its files, which are then kept with them.
    // committing: the search's own thread walks the piece, and commits what is ready (this
    // piece's results and those of the pieces it handed over) whenever it publishes.
    PieceOutput(ParallelWalk& walk, WalkPiece& piece, bool withLines, bool committing)
        : m_walk(walk),
          m_piece(piece),
          m_withLines(withLines),
          m_committing(committing),
          m_published(std::chrono::steady_clock::now())
    {
    }
    PieceOutput(const PieceOutput&) = delete;
    PieceOutput& operator=(const PieceOutput&) = delete;

    void Found(const std::string& path, FoundLines& lines) override;
    void Problem(const std::string& path, int error) override;
    void HandedOver(std::shared_ptr<WalkPiece> piece) override;
    void Skipped(const std::string& path, std::string reason) override;
    void Checkpoint() override;
    void BeforeLongStep() override;
    bool FoundComesNext() override;
    // Publishes the rest as the piece's last; whole: the walk reached the piece's end.
    void Finish(bool whole);

private:
    void Add(WalkItem item);
    void Publish();

    ParallelWalk& m_walk;
    WalkPiece& m_piece;
    const bool m_withLines;
    const bool m_committing;
    std::vector<WalkItem> m_items;
    std::size_t m_bytes = 0; // their size
    std::chrono::steady_clock::time_point m_published;
};

} // namespace search
