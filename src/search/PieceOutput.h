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
// runs: after a directory's files when what was found has waited long enough, whenever enough
// has gathered, and at the end.
class PieceOutput final : public WalkOutput {
public:
    // withLines: the search finds the lines of its files, which are then kept with them.
    PieceOutput(ParallelWalk& walk, WalkPiece& piece, bool withLines)
        : m_walk(walk),
          m_piece(piece),
          m_withLines(withLines),
          m_published(std::chrono::steady_clock::now())
    {
    }
    PieceOutput(const PieceOutput&) = delete;
    PieceOutput& operator=(const PieceOutput&) = delete;

    void Found(const std::string& path, FoundLines& lines) override;
    void Problem(const std::string& path, int error) override;
    void HandedOver(std::shared_ptr<WalkPiece> piece) override;
    void DirectoryDone() override;
    // Publishes the rest as the piece's last.
    void Finish();

private:
    void Add(WalkItem item);
    void Publish(bool last);

    ParallelWalk& m_walk;
    WalkPiece& m_piece;
    const bool m_withLines;
    std::vector<WalkItem> m_items;
    std::size_t m_bytes = 0; // their size
    std::chrono::steady_clock::time_point m_published;
};

} // namespace search
