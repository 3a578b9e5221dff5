#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace text {

// The lines of one buffer: a view per line (16 bytes) into either the block of bytes that was
// read from the file, which the store owns, or into the store's own chunks for lines that had
// to change (expanded tabs, edits). Lines that need no change stay where they were read, so a
// loaded file costs its own size plus 16 bytes per line.
//
// The bytes of replaced and erased lines are dead: once they pass the live bytes (and a chunk's
// worth, so that a small buffer does not repack on every edit), the live lines are packed into
// one fresh chunk and the block and the old chunks are freed. Repeated edits therefore hold at
// most about twice the text's own size.
//
// Views handed out stay valid until the next operation that changes or removes lines.
class LineStore {
public:
    using Index = std::int64_t;

    // What a rewrite does with one line.
    enum class Edit { Keep, Drop, Replace };

    // One place of a splice: at `at`, numbered as the lines stand, `removed` lines give way to
    // `count` new lines.
    struct Run {
        Index at = 0;
        Index removed = 0;
        Index count = 0;
    };

    // The store takes the block that the in-place lines lie in, of size bytes.
    void AdoptBlock(std::unique_ptr<char[]> block, std::size_t size);

    // Appends a line that lies in the adopted block; no copy.
    void AppendInPlace(std::string_view line)
    {
        m_lines.push_back(line);
        m_liveBytes += line.size();
    }
    // Appends a copy of the line.
    void AppendCopy(std::string_view line);
    // The line may be a view into the store itself.
    void Replace(Index index, std::string_view line);
    // Inserts copies of the lines before the given index (the count to append), in one move of
    // the lines behind.
    void Insert(Index before, std::span<const std::string_view> lines);
    void Erase(Index first, Index count);
    // Visits every line in order; edit(line, replacement) says whether the line stays, goes, or
    // is replaced by what it wrote into replacement. One pass over the table, whatever the number
    // of lines dropped or replaced.
    template <typename EditLine>
    void Rewrite(EditLine edit);
    // Puts copies of the lines, run by run in the runs' ascending order (they do not overlap),
    // in place of each run's removed lines; each removed line is shown to removedLine(line)
    // before it goes. The table is rewritten in place when the runs keep the number of lines
    // or there is one run, else in one pass.
    template <typename RemovedLine>
    void Splice(std::span<const Run> runs, std::span<const std::string_view> lines,
                RemovedLine removedLine);

    // For a load that builds the table in pieces: count new lines at the end, to be filled by
    // the caller (each a view into the adopted block or into copies the store has adopted), and
    // the bytes of the filled lines that lie in the block.
    std::string_view* AppendSlots(Index count);
    // Room for count more lines, to be appended by AppendSlots without moving the table: the
    // bytes it takes beyond the lines now held, for a caller that touches them on many threads
    // at once (the pages of a table of hundreds of megabytes cost a fault each on first touch).
    std::span<char> ReserveSlots(Index count);
    void CountInPlaceBytes(std::size_t bytes) { m_liveBytes += bytes; }
    // A copy of the line in the store's chunks that is no line of this store: a piece of a load
    // keeps its changed lines in a store of its own, which the buffer's store then adopts.
    std::string_view KeepCopy(std::string_view line) { return Keep(line); }
    // Takes the chunks of the other store's copies (which stay where they are) and counts their
    // bytes live.
    void AdoptCopies(LineStore&& other);

    // Room for this many lines in all, so that a load fills the view table without the copies
    // and the leftovers of repeated growth.
    void Reserve(Index count) { m_lines.reserve(static_cast<std::size_t>(count)); }
    // Gives back the table's slack once a load is done, when there is much of it.
    void Compact();

    Index Count() const { return static_cast<Index>(m_lines.size()); }
    std::string_view operator[](Index index) const { return m_lines[index]; }
    const std::string_view* At(Index index) const { return &m_lines[index]; }

    // Bytes of the lines themselves, and bytes the store holds for them (live and dead).
    std::size_t LiveBytes() const { return m_liveBytes; }
    std::size_t HeldBytes() const { return m_heldBytes; }

private:
    // Copies the line into the store's chunks and counts it live.
    std::string_view Keep(std::string_view line);
    void Forget(std::string_view line) { m_liveBytes -= line.size(); }
    void RepackWhenMostlyDead();
    void Repack();
    // Splice's ways: line by line in place, one run moving the lines behind it once, or a new
    // table.
    template <typename RemovedLine>
    void SpliceInPlace(std::span<const Run> runs, std::span<const std::string_view> lines,
                       RemovedLine& removedLine);
    template <typename RemovedLine>
    void SpliceOne(const Run& run, std::span<const std::string_view> lines,
                   RemovedLine& removedLine);
    template <typename RemovedLine>
    void SpliceIntoNewTable(std::span<const Run> runs, std::span<const std::string_view> lines,
                            RemovedLine& removedLine);

    std::unique_ptr<char[]> m_block;
    std::vector<std::string_view> m_lines;
    std::vector<std::unique_ptr<char[]>> m_chunks;
    std::size_t m_chunkUsed = 0;
    std::size_t m_chunkSize = 0;
    std::size_t m_liveBytes = 0;
    std::size_t m_heldBytes = 0; // the block, and every chunk but the current one's free tail
};

template <typename EditLine>
void LineStore::Rewrite(EditLine edit)
{
    std::string replacement;
    std::size_t kept = 0;
    for (std::size_t index = 0; index < m_lines.size(); ++index) {
        const std::string_view line = m_lines[index];
        replacement.clear();
        const Edit what = edit(line, replacement);
        if (what == Edit::Drop) {
            Forget(line);
            continue;
        }
        if (what == Edit::Replace) {
            Forget(line);
            m_lines[kept++] = Keep(replacement);
            continue;
        }
        m_lines[kept++] = line;
    }
    m_lines.resize(kept);
    RepackWhenMostlyDead();
}

template <typename RemovedLine>
void LineStore::Splice(std::span<const Run> runs, std::span<const std::string_view> lines,
                       RemovedLine removedLine)
{
    const bool keepsNumbers = std::all_of(runs.begin(), runs.end(),
        [](const Run& run) { return run.removed == run.count; });
    if (keepsNumbers)
        SpliceInPlace(runs, lines, removedLine);
    else if (runs.size() == 1)
        SpliceOne(runs.front(), lines, removedLine);
    else
        SpliceIntoNewTable(runs, lines, removedLine);
    RepackWhenMostlyDead();
}

template <typename RemovedLine>
void LineStore::SpliceInPlace(std::span<const Run> runs, std::span<const std::string_view> lines,
                              RemovedLine& removedLine)
{
    std::size_t next = 0;
    for (const Run& run : runs) {
        for (Index i = run.at; i < run.at + run.count; ++i) {
            const std::string_view old = m_lines[static_cast<std::size_t>(i)];
            removedLine(old);
            m_lines[static_cast<std::size_t>(i)] = Keep(lines[next++]);
            Forget(old);
        }
    }
}

template <typename RemovedLine>
void LineStore::SpliceOne(const Run& run, std::span<const std::string_view> lines,
                          RemovedLine& removedLine)
{
    const auto at = m_lines.begin() + run.at;
    std::for_each(at, at + run.removed, [&](std::string_view line) {
        removedLine(line);
        Forget(line);
    });
    std::vector<std::string_view> kept;
    kept.reserve(static_cast<std::size_t>(run.count));
    for (Index i = 0; i < run.count; ++i)
        kept.push_back(Keep(lines[static_cast<std::size_t>(i)]));
    const Index common = std::min(run.removed, run.count);
    std::copy(kept.begin(), kept.begin() + common, at);
    if (run.count > run.removed)
        m_lines.insert(at + common, kept.begin() + common, kept.end());
    else
        m_lines.erase(at + common, at + run.removed);
}

template <typename RemovedLine>
void LineStore::SpliceIntoNewTable(std::span<const Run> runs,
                                   std::span<const std::string_view> lines,
                                   RemovedLine& removedLine)
{
    Index count = Count();
    for (const Run& run : runs)
        count += run.count - run.removed;
    std::vector<std::string_view> table;
    table.reserve(static_cast<std::size_t>(count));
    auto from = m_lines.begin();
    std::size_t next = 0;
    for (const Run& run : runs) {
        const auto at = m_lines.begin() + run.at;
        table.insert(table.end(), from, at);
        std::for_each(at, at + run.removed, [&](std::string_view line) {
            removedLine(line);
            Forget(line);
        });
        for (Index i = 0; i < run.count; ++i)
            table.push_back(Keep(lines[next++]));
        from = at + run.removed;
    }
    table.insert(table.end(), from, m_lines.end());
    m_lines = std::move(table);
}

} // namespace text
