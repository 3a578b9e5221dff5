/*
 * Carries progress between the threads of a search and the display that polls it. The status text
 * and the skip counts each sit behind a lock of their own, while the other numbers and flags are
 * atomics, so reading a count never waits for a status being written. A version number tells the
 * reader whether the text is new.
 */
#include "search/SearchProgress.h"

#include <utility>

namespace search {

void SearchProgress::SetCloseHook(std::function<void()> close)
{
    m_close = std::move(close);
}

void SearchProgress::SetWindowExists(bool exists)
{
    m_windowExists.store(exists);
}

void SearchProgress::Cancel()
{
    m_cancelled.store(true);
}

bool SearchProgress::TakeStatus(std::string& text)
{
    std::lock_guard lock(m_statusLock);
    // Set even when nothing is new: the reader has looked, so the next offer may go through.
    m_statusTaken.store(true, std::memory_order_relaxed);
    if (m_takenVersion == m_statusVersion)
        return false;
    m_takenVersion = m_statusVersion;
    text = m_status;
    return true;
}

std::size_t SearchProgress::FoundCount() const
{
    return m_foundCount.load(std::memory_order_relaxed);
}

void SearchProgress::SetFoundCount(std::size_t count)
{
    m_foundCount.store(count, std::memory_order_relaxed);
}

std::uint64_t SearchProgress::MatchCount() const
{
    return m_matchCount.load(std::memory_order_relaxed);
}

void SearchProgress::AddMatches(std::uint64_t matches)
{
    m_matchCount.fetch_add(matches, std::memory_order_relaxed);
}

void SearchProgress::SetStatus(std::string_view text)
{
    std::lock_guard lock(m_statusLock);
    m_status.assign(text);
    ++m_statusVersion;
}

void SearchProgress::OfferStatus(std::string_view text)
{
    // The load turns callers away without writing to the shared flag; of several that pass it, the
    // exchange lets one through.
    if (!m_statusTaken.load(std::memory_order_relaxed) ||
        !m_statusTaken.exchange(false, std::memory_order_relaxed))
        return;
    SetStatus(text);
}

bool SearchProgress::IsCancelled() const
{
    return m_cancelled.load(std::memory_order_relaxed);
}

bool SearchProgress::WindowExists() const
{
    return m_windowExists.load();
}

void SearchProgress::CloseWindow()
{
    if (m_close)
        m_close();
    m_windowExists.store(false);
}

SkipCounts SearchProgress::Counts() const
{
    std::lock_guard lock(m_countsLock);
    return m_counts;
}

void SearchProgress::AddCounts(const SkipCounts& counts)
{
    std::lock_guard lock(m_countsLock);
    m_counts += counts;
}

} // namespace search
