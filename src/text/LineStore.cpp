#include "text/LineStore.h"

#include <algorithm>
#include <cstring>

namespace text {
namespace {

constexpr std::size_t kChunkBytes = 1 << 20;

} // namespace

void LineStore::AdoptBlock(std::unique_ptr<char[]> block)
{
    m_block = std::move(block);
}

void LineStore::Compact()
{
    if (m_lines.capacity() > m_lines.size() + m_lines.size() / 4)
        m_lines.shrink_to_fit();
}

void LineStore::Insert(Index before, const std::vector<std::string_view>& lines)
{
    std::vector<std::string_view> kept;
    kept.reserve(lines.size());
    for (std::string_view line : lines)
        kept.push_back(Keep(line));
    m_lines.insert(m_lines.begin() + before, kept.begin(), kept.end());
}

void LineStore::Erase(Index first, Index count)
{
    m_lines.erase(m_lines.begin() + first, m_lines.begin() + first + count);
}

// Copies the line into the current chunk, or into a new one when it does not fit. A line
// longer than a chunk gets a chunk of its own.
std::string_view LineStore::Keep(std::string_view line)
{
    if (line.empty())
        return {};
    if (m_chunks.empty() || m_chunkSize - m_chunkUsed < line.size()) {
        m_chunkSize = std::max(kChunkBytes, line.size());
        m_chunks.push_back(std::make_unique_for_overwrite<char[]>(m_chunkSize));
        m_chunkUsed = 0;
    }
    char* target = m_chunks.back().get() + m_chunkUsed;
    std::memcpy(target, line.data(), line.size());
    m_chunkUsed += line.size();
    return {target, line.size()};
}

} // namespace text
