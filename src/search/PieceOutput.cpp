#include "search/PieceOutput.h"

#include "search/ParallelWalk.h"

#include <chrono>
#include <utility>

namespace search {
namespace {

// How long what a piece found may wait to be published, so that the count of files found
// keeps moving while a large piece is walked. Publishing less often spares the search's thread
// a wake-up per directory.
constexpr std::chrono::milliseconds kLongestHeld{50};

} // namespace

// What an item holds, roughly, in bytes.
std::size_t SizeOf(const WalkItem& item)
{
    std::size_t size = sizeof item + item.path.capacity();
    if (item.lines)
        size += sizeof(FoundLines) + item.lines->texts.capacity() + item.lines->notice.capacity() +
                item.lines->lines.capacity() * sizeof(FoundLine) +
                item.lines->spans.capacity() * sizeof(MatchSpan);
    return size;
}

void PieceOutput::Found(const std::string& path, FoundLines& lines)
{
    Add({WalkItem::Kind::Found, path, 0,
         m_withLines ? std::make_unique<FoundLines>(std::move(lines)) : nullptr, nullptr});
}

void PieceOutput::Problem(const std::string& path, int error)
{
    Add({WalkItem::Kind::Problem, path, error, nullptr, nullptr});
}

void PieceOutput::HandedOver(std::shared_ptr<WalkPiece> piece)
{
    Add({WalkItem::Kind::Piece, {}, 0, nullptr, std::move(piece)});
}

void PieceOutput::Add(WalkItem item)
{
    m_bytes += SizeOf(item);
    m_items.push_back(std::move(item));
    if (m_bytes >= m_walk.MostGathered())
        Publish(false);
}

void PieceOutput::DirectoryDone()
{
    if (!m_items.empty() && std::chrono::steady_clock::now() - m_published >= kLongestHeld)
        Publish(false);
}

void PieceOutput::Finish()
{
    Publish(true);
}

void PieceOutput::Publish(bool last)
{
    const std::size_t bytes = std::exchange(m_bytes, 0);
    m_walk.Publish(m_piece, m_items, bytes, last);
    m_published = std::chrono::steady_clock::now();
}

} // namespace search
