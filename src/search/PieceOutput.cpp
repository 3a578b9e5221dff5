#include "search/PieceOutput.h"

#include "search/ParallelWalk.h"

#include <chrono>
#include <utility>

namespace search {
namespace {

// How long what a piece found may wait to be published: well inside the tenth of a second in
// which a found file is to reach the search's list, and long enough that a piece full of found
// files takes the search's lock a few dozen times a second, not once a file.
constexpr std::chrono::milliseconds kLongestHeld{20};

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
    // A binary file's lines go with it even when none were looked for: they say it is binary.
    Add({WalkItem::Kind::Found, path, 0,
         m_withLines || lines.binary ? std::make_unique<FoundLines>(std::move(lines)) : nullptr,
         nullptr});
}

void PieceOutput::Problem(const std::string& path, int error)
{
    Add({WalkItem::Kind::Problem, path, error, nullptr, nullptr});
}

void PieceOutput::HandedOver(std::shared_ptr<WalkPiece> piece)
{
    Add({WalkItem::Kind::Piece, {}, 0, nullptr, std::move(piece)});
}

void PieceOutput::Skipped(const std::string& path, std::string reason)
{
    auto said = std::make_unique<FoundLines>();
    said->notice = std::move(reason);
    Add({WalkItem::Kind::Skipped, path, 0, std::move(said), nullptr});
}

void PieceOutput::Add(WalkItem item)
{
    m_bytes += SizeOf(item);
    m_items.push_back(std::move(item));
    if (m_bytes >= m_walk.MostGathered())
        Publish();
}

void PieceOutput::Checkpoint()
{
    if (std::chrono::steady_clock::now() - m_published >= kLongestHeld)
        Publish();
}

void PieceOutput::BeforeLongStep()
{
    Publish();
}

// Only the search's own thread commits, so only a piece it walks can have its file come next.
bool PieceOutput::FoundComesNext()
{
    return m_committing && m_items.empty() && m_walk.ComesNext(m_piece);
}

void PieceOutput::Finish(bool whole)
{
    m_walk.End(m_piece, m_items, std::exchange(m_bytes, 0), whole);
}

// The search's own thread also commits meanwhile what the pieces handed over have published.
void PieceOutput::Publish()
{
    if (!m_items.empty())
        m_walk.Publish(m_piece, m_items, std::exchange(m_bytes, 0), !m_committing);
    if (m_committing)
        m_walk.CommitReady(false);
    m_published = std::chrono::steady_clock::now();
}

} // namespace search
