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
    m_places.push_back({std::move(root), {}, 0});
    CommitReady(true);
    m_places.clear();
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
        WalkPieceHere(*piece, false);
    });
}

// Walks a started piece on this thread. The workers' scanner does not yield between windows:
// these threads have no window to keep alive. Between windows it gives the piece's output a
// checkpoint, so that a long file does not hold back what was found before it.
void ParallelWalk::WalkPieceHere(WalkPiece& piece, bool committing)
{
    thread_local FileScanner scanner({}, false);
    thread_local std::shared_ptr<platform::DirectoryListing> listing;
    PieceOutput output(*this, piece, static_cast<bool>(m_rules.lineFinder), committing);
    scanner.SetPump([&output] { output.Checkpoint(); });
    bool whole = false;
    {
        TreeWalk walk(m_rules, scanner, listing, output, this);
        whole = walk.Walk(piece);
    }
    scanner.SetPump({});
    // What the piece was to walk is let go before it ends: a directory it held stays open no
    // longer than needed.
    piece.paths = {};
    piece.directory.reset();
    piece.listing.reset();
    output.Finish(whole);
}

void ParallelWalk::Publish(WalkPiece& piece, std::vector<WalkItem>& items, std::size_t bytes,
                           bool mayWait)
{
    std::unique_lock lock(m_lock);
    AddToPiece(piece, items, bytes);
    if (m_waitingFor == &piece)
        m_published.notify_one();
    if (mayWait)
        WaitForCommits(lock, piece);
}

void ParallelWalk::End(WalkPiece& piece, std::vector<WalkItem>& items, std::size_t bytes,
                       bool whole)
{
    std::lock_guard lock(m_lock);
    AddToPiece(piece, items, bytes);
    piece.done = true;
    piece.whole = whole;
    // Notified under the lock: the search's thread may end the walk as soon as it sees the
    // last piece done.
    if (m_waitingFor == &piece)
        m_published.notify_one();
}

// Under the lock.
void ParallelWalk::AddToPiece(WalkPiece& piece, std::vector<WalkItem>& items, std::size_t bytes)
{
    if (piece.items.empty())
        piece.items.swap(items);
    else
        piece.items.insert(piece.items.end(), std::make_move_iterator(items.begin()),
                           std::make_move_iterator(items.end()));
    items.clear();
    piece.heldBytes += bytes;
    m_held += bytes;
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

bool ParallelWalk::ComesNext(WalkPiece& piece)
{
    if (m_places.empty())
        return false;
    const Place& place = m_places.back();
    if (place.piece.get() != &piece || place.next < place.taken.size())
        return false;
    std::lock_guard lock(m_lock);
    return piece.items.empty();
}

// Reads the pieces depth first, each piece's items in order and a piece handed over where it
// stands among them. No reference into m_places is held across a walk here, which commits too.
void ParallelWalk::CommitReady(bool mayWait)
{
    while (!m_places.empty()) {
        Place& place = m_places.back();
        if (place.next < place.taken.size()) {
            WalkItem& item = place.taken[place.next++];
            if (item.kind == WalkItem::Kind::Piece)
                m_places.push_back({std::move(item.piece), {}, 0});
            else
                CommitItem(item);
            continue;
        }
        switch (TakeMore(place, mayWait)) {
        case Next::Commit:
            break;
        case Next::Leave:
            m_places.pop_back();
            break;
        case Next::WalkHere: {
            const std::shared_ptr<WalkPiece> piece = place.piece;
            WalkPieceHere(*piece, true);
            break;
        }
        case Next::Later:
            return;
        case Next::Stop:
            // Nothing after a piece left unwalked or cut short is decided.
            m_places.clear();
            return;
        }
    }
}

// Takes what the place's piece has published since.
ParallelWalk::Next ParallelWalk::TakeMore(Place& place, bool mayWait)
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
            return Next::Commit;
        }
        if (piece.done)
            return piece.whole ? Next::Leave : Next::Stop;
        if (!piece.started) {
            if (m_rules.progress.IsCancelled())
                return Next::Stop;
            if (!mayWait)
                return Next::Later;
            piece.started = true;
            return Next::WalkHere;
        }
        if (!mayWait)
            return Next::Later;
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
    else if (item.kind == WalkItem::Kind::Skipped) {
        if (m_skipSink)
            m_skipSink(std::move(item.path), std::move(item.lines->notice));
    } else
        m_problems.push_back({std::move(item.path), item.error});
}

} // namespace search
