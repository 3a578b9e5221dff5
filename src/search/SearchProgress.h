#pragma once

#include "search/SkipCounts.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>

namespace search {

// The seam between one running search and whatever shows its progress (the progress window of
// the program, the status line of trawlix-cli, nothing in a test). It is owned by the search
// (CSearchThd::Progress) and outlives its thread, so the window may keep a reference for as
// long as it exists.
//
// The window's side, on the interface thread:
//   - create the window, then SetWindowExists(true), before the search is started; a search
//     whose window never said it exists walks nothing and only reports its end;
//   - read the status line on a short timer with TakeStatus (the walk publishes every
//     directory and file; the window shows only the latest, never one event per file), and
//     FoundCount, the number of matching files so far, and MatchCount, their matches when the
//     search finds their lines;
//   - Cancel from the Cancel button (and Escape): the walk stops at its next check; the file
//     being scanned is finished first;
//   - SetCloseHook: what the search thread runs once the walk has ended, to get the window
//     destroyed. When the hook returns the window must be gone, or its destruction queued on
//     the interface thread ahead of the done report that follows (a blocking invoke or a
//     posted event both do). The window is not to call SetWindowExists(false) after the hook.
//
// The walk's side, on the search thread: SetStatus, SetFoundCount, AddMatches, IsCancelled,
// WindowExists,
// and CloseWindow at the end. Every member is safe to call from either thread.
class SearchProgress {
public:
    // Window's side.
    void SetCloseHook(std::function<void()> close);
    void SetWindowExists(bool exists);
    void Cancel();
    // Copies the latest status line into text if it changed since the last call; false, with
    // text untouched, if it did not.
    bool TakeStatus(std::string& text);
    std::size_t FoundCount() const;
    std::uint64_t MatchCount() const;
    // What the walk has done with the entries it read so far (every entry once; see SkipCounts).
    SkipCounts Counts() const;

    // Walk's side.
    void SetStatus(std::string_view text);
    // The same, but only when the status was taken since it was last offered: for the many
    // threads of one search, which would otherwise all contend for the status at every file.
    void OfferStatus(std::string_view text);
    void SetFoundCount(std::size_t count);
    void AddMatches(std::uint64_t matches);
    void AddCounts(const SkipCounts& counts);
    bool IsCancelled() const;
    bool WindowExists() const;
    // Runs the close hook (if any); from then on the window counts as gone.
    void CloseWindow();

private:
    std::mutex m_statusLock;
    std::string m_status;
    std::uint64_t m_statusVersion = 0; // both under m_statusLock
    std::uint64_t m_takenVersion = 0;
    std::atomic<bool> m_statusTaken{true}; // since the last OfferStatus
    std::atomic<std::size_t> m_foundCount{0};
    std::atomic<std::uint64_t> m_matchCount{0};
    mutable std::mutex m_countsLock; // taken once per folder by each thread of the walk
    SkipCounts m_counts;
    // Read by every thread of the search for each file: kept off the line of the count, which
    // changes with each file found.
    alignas(64) std::atomic<bool> m_cancelled{false};
    std::atomic<bool> m_windowExists{false};
    std::function<void()> m_close; // set before the thread starts, run on it at the end
};

} // namespace search
