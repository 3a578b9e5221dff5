#include "search/PieceOutput.h"

#include "search/ParallelWalk.h"

#include <chrono>
#include <utility>

namespace search {
namespace {

// How long what a piece found may wait to be published, so that the count of files found
// keeps moving while a large piece is walked. Publishing less often spares the search's thread
// a wake-up per directory.
constexpr std::chrono::milliseconds kMostHeld{50};

} // namespace

void PieceOutput::Found(const std::string& path, FoundLines& lines)
{
    const bool looked = lines.loaded || !lines.notice.empty() || !lines.lines.empty();
    m_items.push_back({WalkItem::Kind::Found, path, 0,
                       looked ? std::make_unique<FoundLines>(std::move(lines)) : nullptr,
                       nullptr});
}

void PieceOutput::Problem(const std::string& path, int error)
{
    m_items.push_back({WalkItem::Kind::Problem, path, error, nullptr, nullptr});
}

void PieceOutput::HandedOver(std::shared_ptr<WalkPiece> piece)
{
    m_items.push_back({WalkItem::Kind::Piece, {}, 0, nullptr, std::move(piece)});
}

void PieceOutput::DirectoryDone()
{
    if (m_items.empty())
        return;
    const auto now = std::chrono::steady_clock::now();
    if (now - m_published < kMostHeld)
        return;
    m_walk.Publish(m_piece, m_items, false);
    m_published = now;
}

void PieceOutput::Finish()
{
    m_walk.Publish(m_piece, m_items, true);
}

} // namespace search
