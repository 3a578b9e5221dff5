#pragma once

#include "platform/WorkerPool.h"
#include "search/FoundLines.h"
#include "search/SearchProblem.h"
#include "search/WalkOutput.h"
#include "search/WalkPiece.h"
#include "search/WalkRules.h"

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace search {

// One search's walk on a pool of workers, with its results committed in the order a walk on
// one thread gives. The walk starts as one piece, the listed paths; whichever thread walks a
// piece hands over the later half of what it has left whenever a worker is idle (TreeWalk), and
// publishes what it finds, with the pieces it handed over in their places, in batches as it goes
// (PieceOutput). The search's own thread reads the pieces in that order and commits their
// results as soon as they are published: the matching paths (with their lines) reach the commit
// function, what could not be searched reaches problems. So a file is committed soon after it
// and every file before it in the order are decided, as on one thread. When the piece whose
// results come next has not been started by a worker, the search's thread walks it itself, so
// the search goes on however busy the pool is, and meanwhile commits what the pieces it handed
// over publish.
//
// A piece that runs far ahead of the commits (the search's thread is held up by a large file
// early in the order, say) waits once what is published and not yet committed passes a
// budget, so that memory stays bounded whatever order the pieces end in; the piece being
// committed never waits.
//
// Once the search is cancelled the pieces stop at their next file and those not started are
// dropped; what was decided before the first file left undecided is still committed, so what
// the search lists is a prefix of the full result, as a cancelled walk on one thread leaves.
class ParallelWalk final : private WalkPieces {
public:
    // Takes the path over.
    using Commit = std::function<void(std::string&& path, FoundLines& lines)>;

    // The bytes of results published and not yet committed past which a piece waits.
    static constexpr std::size_t kMostHeld = std::size_t{64} << 20;

    // threads: most pieces walked at once on the pool (0: as many as it has threads).
    ParallelWalk(platform::WorkerPool& pool, unsigned threads, const WalkRules& rules,
                 Commit commit, std::vector<SearchProblem>& problems,
                 std::size_t mostHeld = kMostHeld);
    ~ParallelWalk();
    ParallelWalk(const ParallelWalk&) = delete;
    ParallelWalk& operator=(const ParallelWalk&) = delete;

    // Takes each entry left out with its reason, in the walk's order, when the rules ask for them.
    using SkipSink = std::function<void(std::string&& path, std::string&& reason)>;
    void SetSkipSink(SkipSink sink) { m_skipSink = std::move(sink); }

    // Walks the listed paths and commits what they hold; returns once all is committed or the
    // search is cancelled, with no piece of it still running.
    void Run(const std::vector<std::string>& paths);

    // The most bytes a piece gathers before it publishes them.
    std::size_t MostGathered() const { return m_mostHeld / 16; }
    // From the thread walking a piece: what its walk found since it last published (bytes:
    // their size). With mayWait (a worker) it may wait here for the commits to catch up.
    void Publish(WalkPiece& piece, std::vector<WalkItem>& items, std::size_t bytes, bool mayWait);
    // The same with the piece's end; whole: the walk reached it, not stopped by a cancel.
    void End(WalkPiece& piece, std::vector<WalkItem>& items, std::size_t bytes, bool whole);
    // On the search's thread: commits in order what is ready. With mayWait, waits for what
    // workers walk and walks here what no worker has started, until all is committed; without
    // (the search's thread is walking a piece itself), returns at the first item not yet ready.
    void CommitReady(bool mayWait);
    // On the search's thread, walking the piece: whether all before what the piece finds next
    // is committed.
    bool ComesNext(WalkPiece& piece);

private:
    // Where the search's thread stands in one piece: the items it took from it and the next
    // one to commit.
    struct Place {
        std::shared_ptr<WalkPiece> piece;
        std::vector<WalkItem> taken;
        std::size_t next = 0;
    };

    // What the search's thread does next with the piece it stands in.
    enum class Next { Commit, Leave, WalkHere, Later, Stop };

    bool WantsPiece() const override;
    void Post(std::shared_ptr<WalkPiece> piece) override;
    void WalkPieceHere(WalkPiece& piece, bool committing);
    void AddToPiece(WalkPiece& piece, std::vector<WalkItem>& items, std::size_t bytes);
    Next TakeMore(Place& place, bool mayWait);
    void WaitForCommits(std::unique_lock<std::mutex>& lock, const WalkPiece& piece);
    void TellWaitingPieces();
    void CommitItem(WalkItem& item);

    const WalkRules& m_rules;
    Commit m_commit;
    SkipSink m_skipSink;
    std::vector<SearchProblem>& m_problems;
    // Where the search's thread stands: the pieces it is inside, the innermost last. Its own.
    std::vector<Place> m_places;
    std::mutex m_lock;
    std::condition_variable m_published;
    const std::size_t m_mostHeld;
    // All under m_lock: the piece the search's thread awaits, the one it commits, the bytes
    // published and not yet taken, whether it has stopped, and the pieces waiting for it.
    const WalkPiece* m_waitingFor = nullptr;
    std::shared_ptr<const WalkPiece> m_reading;
    std::size_t m_held = 0;
    bool m_stopped = false;
    unsigned m_piecesWaiting = 0;
    std::condition_variable m_taken;
    // Last, so that it is destroyed first: no piece runs once the rest goes.
    platform::TaskGroup m_group;
};

} // namespace search
