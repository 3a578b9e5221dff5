#include "text/LineStore.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <new>

namespace text {
namespace {

constexpr std::size_t kChunkBytes = 1 << 20;

} // namespace

void LineStore::AdoptBlock(std::unique_ptr<char[]> block, std::size_t size)
{
    m_block = std::move(block);
    m_heldBytes += size;
}

std::span<char> LineStore::ReserveSlots(Index count)
{
    const std::size_t first = m_lines.size();
    m_lines.reserve(first + static_cast<std::size_t>(count));
    return {reinterpret_cast<char*>(m_lines.data() + first),
            (m_lines.capacity() - first) * sizeof(std::string_view)};
}

std::string_view* LineStore::AppendSlots(Index count)
{
    const std::size_t first = m_lines.size();
    m_lines.resize(first + static_cast<std::size_t>(count));
    return m_lines.data() + first;
}

// The other store's chunks go before this one's, so that its current chunk stays the one that
// new copies go to; the free tail of the other's current chunk stays held.
void LineStore::AdoptCopies(LineStore&& other)
{
    m_heldBytes += other.m_heldBytes + (other.m_chunkSize - other.m_chunkUsed);
    m_liveBytes += other.m_liveBytes;
    m_chunks.insert(m_chunks.begin(), std::make_move_iterator(other.m_chunks.begin()),
                    std::make_move_iterator(other.m_chunks.end()));
    other = LineStore();
}

void LineStore::AppendCopy(std::string_view line)
{
    m_lines.push_back(Keep(line));
}

void LineStore::Replace(Index index, std::string_view line)
{
    const std::string_view old = m_lines[index];
    m_lines[index] = Keep(line);
    Forget(old);
    RepackWhenMostlyDead();
}

void LineStore::Compact()
{
    if (m_lines.capacity() > m_lines.size() + m_lines.size() / 4)
        m_lines.shrink_to_fit();
}

void LineStore::Insert(Index before, std::span<const std::string_view> lines)
{
    std::vector<std::string_view> kept;
    kept.reserve(lines.size());
    for (std::string_view line : lines)
        kept.push_back(Keep(line));
    m_lines.insert(m_lines.begin() + before, kept.begin(), kept.end());
}

void LineStore::Erase(Index first, Index count)
{
    const auto begin = m_lines.begin() + first;
    const auto end = begin + count;
    std::for_each(begin, end, [this](std::string_view line) { Forget(line); });
    m_lines.erase(begin, end);
    RepackWhenMostlyDead();
}

// Copies the line into the current chunk, or into a new one when it does not fit; the rest of
// the chunk left behind stays held. A line longer than a chunk gets a chunk of its own.
std::string_view LineStore::Keep(std::string_view line)
{
    if (line.empty())
        return {};
    if (m_chunks.empty() || m_chunkSize - m_chunkUsed < line.size()) {
        m_heldBytes += m_chunkSize - m_chunkUsed;
        m_chunkSize = std::max(kChunkBytes, line.size());
        m_chunks.push_back(std::make_unique_for_overwrite<char[]>(m_chunkSize));
        m_chunkUsed = 0;
    }
    char* target = m_chunks.back().get() + m_chunkUsed;
    std::memcpy(target, line.data(), line.size());
    m_chunkUsed += line.size();
    m_heldBytes += line.size();
    m_liveBytes += line.size();
    return {target, line.size()};
}

void LineStore::RepackWhenMostlyDead()
{
    const std::size_t dead = m_heldBytes - m_liveBytes;
    if (dead > m_liveBytes && dead >= kChunkBytes)
        Repack();
}

// Packs the live lines into one chunk of their size and frees everything else. The repack only
// gives memory back; without memory for the new chunk the store stays as it is.
void LineStore::Repack()
{
    std::unique_ptr<char[]> packed;
    if (m_liveBytes > 0) {
        packed.reset(new (std::nothrow) char[m_liveBytes]);
        if (!packed)
            return;
    }
    char* target = packed.get();
    for (std::string_view& line : m_lines) {
        if (line.empty())
            continue;
        std::memcpy(target, line.data(), line.size());
        line = {target, line.size()};
        target += line.size();
    }
    m_block.reset();
    m_chunks.clear();
    if (packed)
        m_chunks.push_back(std::move(packed));
    m_chunkSize = m_chunkUsed = m_liveBytes;
    m_heldBytes = m_liveBytes;
    if (m_lines.capacity() > 2 * m_lines.size())
        m_lines.shrink_to_fit();
}

} // namespace text
