#include "search/ParallelWalk.h"

#include "search/FileScanner.h"
#include "search/PieceOutput.h"
#include "search/SearchProgress.h"
#include "search/TreeWalk.h"

#include <utility>

namespace search {

ParallelWalk::ParallelWalk(platform::WorkerPool& pool, unsigned threads, const WalkRules& rules,
                           Commit commit, std::vector<SearchProblem>& problems,
                           std::size_t mostHeld)
    : m_rules(rules),
      m_commit(std::move(commit)),
      m_problems(problems),
      m_mostHeld(mostHeld),
      m_group(pool, threads)
{
}

ParallelWalk::~ParallelWalk()
{
    m_group.DropPending();
    m_group.Wait();
}

void ParallelWalk::Run(const std::vector<std::string>& paths)
{
    auto root = std::make_shared<WalkPiece>();
    root->paths = paths;
    Post(root);
    CommitInOrder(std::move(root));
    {
        std::lock_guard lock(m_lock);
        m_stopped = true;
        m_reading.reset();
    }
    m_taken.notify_all();
    // Pieces the search's thread walked itself are still posted; those left after a cancel
    // are never walked.
    m_group.DropPending();
    m_group.Wait();
}

bool ParallelWalk::WantsPiece() const
{
    return m_group.WouldStartAtOnce();
}

void ParallelWalk::Post(std::shared_ptr<WalkPiece> piece)
{
    m_group.Post([this, piece = std::move(piece)] {
        {
            std::lock_guard lock(m_lock);
            if (piece->started)
                return;
            piece->started = true;
        }
        WalkPieceHere(*piece);
    });
}

// Walks a started piece on this thread. The workers' scanner does not yield between windows:
// these threads have no window to keep alive.
void ParallelWalk::WalkPieceHere(WalkPiece& piece)
{
    thread_local FileScanner scanner({}, false);
    thread_local std::shared_ptr<platform::DirectoryListing> listing;
    PieceOutput output(*this, piece, static_cast<bool>(m_rules.lineFinder));
    {
        TreeWalk walk(m_rules, scanner, listing, output, this);
        walk.Walk(piece);
    }
    // What the piece was to walk is let go before it ends: a directory it held stays open no
    // longer than needed.
    piece.paths = {};
    piece.directory.reset();
    piece.listing.reset();
    output.Finish();
}

void ParallelWalk::Publish(WalkPiece& piece, std::vector<WalkItem>& items, std::size_t bytes,
                           bool last)
{
    std::unique_lock lock(m_lock);
    if (piece.items.empty())
        piece.items.swap(items);
    else
        piece.items.insert(piece.items.end(), std::make_move_iterator(items.begin()),
                           std::make_move_iterator(items.end()));
    items.clear();
    piece.heldBytes += bytes;
    m_held += bytes;
    piece.done = last;
    // Notified under the lock: the search's thread may end the walk as soon as it sees the
    // last piece done.
    if (m_waitingFor == &piece)
        m_published.notify_one();
    if (!last)
        WaitForCommits(lock, piece);
}

void ParallelWalk::WaitForCommits(std::unique_lock<std::mutex>& lock, const WalkPiece& piece)
{
    ++m_piecesWaiting;
    m_taken.wait(lock,
                 [&] { return m_held <= m_mostHeld || m_reading.get() == &piece || m_stopped; });
    --m_piecesWaiting;
}

// Under the lock, once the search's thread has taken items or moved to another piece.
void ParallelWalk::TellWaitingPieces()
{
    if (m_piecesWaiting > 0)
        m_taken.notify_all();
}

// Reads the pieces depth first, each piece's items in order and a piece handed over where it
// stands among them.
void ParallelWalk::CommitInOrder(std::shared_ptr<WalkPiece> root)
{
    std::vector<Place> places;
    places.push_back({std::move(root), {}, 0});
    while (!places.empty() && !m_rules.progress.IsCancelled()) {
        Place& place = places.back();
        if (place.next == place.taken.size()) {
            if (!TakeMore(place))
                places.pop_back();
            continue;
        }
        WalkItem& item = place.taken[place.next++];
        if (item.kind == WalkItem::Kind::Piece)
            places.push_back({std::move(item.piece), {}, 0});
        else
            CommitItem(item);
    }
}

// Takes what the place's piece has published since; false once it is done and all taken.
// Walks the piece here when no worker has started it.
bool ParallelWalk::TakeMore(Place& place)
{
    place.taken.clear();
    place.next = 0;
    WalkPiece& piece = *place.piece;
    std::unique_lock lock(m_lock);
    if (m_reading != place.piece) {
        m_reading = place.piece;
        TellWaitingPieces();
    }
    for (;;) {
        if (!piece.items.empty()) {
            place.taken.swap(piece.items);
            m_held -= piece.heldBytes;
            piece.heldBytes = 0;
            TellWaitingPieces();
            return true;
        }
        if (piece.done)
            return false;
        if (!piece.started) {
            piece.started = true;
            lock.unlock();
            WalkPieceHere(piece);
            lock.lock();
            continue;
        }
        m_waitingFor = &piece;
        m_published.wait(lock);
        m_waitingFor = nullptr;
    }
}

void ParallelWalk::CommitItem(WalkItem& item)
{
    FoundLines none;
    if (item.kind == WalkItem::Kind::Found)
        m_commit(std::move(item.path), item.lines ? *item.lines : none);
    else
        m_problems.push_back({std::move(item.path), item.error});
}

} // namespace search
