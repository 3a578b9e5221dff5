#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace text {

// The lines of one buffer: a view per line (16 bytes) into either the block of bytes that was
// read from the file, which the store owns, or into the store's own chunks for lines that had
// to change (expanded tabs, edits). Lines that need no change stay where they were read, so a
// loaded file costs its own size plus 16 bytes per line.
//
// Views handed out stay valid until the next operation that changes or removes lines.
class LineStore {
public:
    using Index = std::int64_t;

    void AdoptBlock(std::unique_ptr<char[]> block);

    // Appends a line that lies in the adopted block; no copy.
    void AppendInPlace(std::string_view line) { m_lines.push_back(line); }
    // Appends a copy of the line.
    void AppendCopy(std::string_view line) { m_lines.push_back(Keep(line)); }
    void Replace(Index index, std::string_view line) { m_lines[index] = Keep(line); }
    // Inserts copies of the lines before the given index (the count to append).
    void Insert(Index before, const std::vector<std::string_view>& lines);
    void Erase(Index first, Index count);
    // Room for this many lines in all, so that a load fills the view table without the copies
    // and the leftovers of repeated growth.
    void Reserve(Index count) { m_lines.reserve(static_cast<std::size_t>(count)); }
    // Gives back the table's slack once a load is done, when there is much of it.
    void Compact();

    Index Count() const { return static_cast<Index>(m_lines.size()); }
    std::string_view operator[](Index index) const { return m_lines[index]; }
    const std::string_view* At(Index index) const { return &m_lines[index]; }

private:
    std::string_view Keep(std::string_view line);

    std::unique_ptr<char[]> m_block;
    std::vector<std::string_view> m_lines;
    std::vector<std::unique_ptr<char[]>> m_chunks;
    std::size_t m_chunkUsed = 0;
    std::size_t m_chunkSize = 0;
};

} // namespace text
