// The load of a large text file in pieces on the process's worker pool: the block is read in
// pieces at once, cut at line starts, each piece's lines are counted (up to its first stop),
// the table is made for the lines before the load's first stop (its pages touched on every
// core first), and the pieces fill it at once.
// A large binary file's rows are all of one length, so its pieces are runs of whole rows.
// What the one-thread load would show (its stop and notice, its meter) is told from the
// loading thread, in the same order and with the same values. A cancelled load stops after the
// step it is in.
#include "text/TextLoader.h"

#include "platform/ByteScan.h"
#include "platform/WorkerPool.h"
#include "text/Progress.h"
#include "text/TextLoadPiece.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <memory>
#include <new>

namespace text {
namespace {

// How often the loading thread looks at the pieces done, for the meter.
constexpr auto kTickInterval = std::chrono::milliseconds(10);
constexpr std::uint64_t kRowLength = CTextBuf::kRowLength;
// Pieces per thread: enough that a piece with more long lines than the others does not hold
// up the load.
constexpr std::size_t kPiecesPerThread = 4;

// Waits for the group's tasks, ticking meanwhile.
template <typename Tick>
void WaitTicking(platform::TaskGroup& group, Tick tick)
{
    while (!group.WaitFor(kTickInterval))
        tick();
    tick();
}

void WaitAll(platform::TaskGroup& group)
{
    WaitTicking(group, [] {});
}

// The meter steps the one-thread load has passed after the first lines of the piece, from the
// steps it had passed before it. It checks once per line and moves one step at a time, so after
// a line that crosses several steps it catches up one step per line.
int StepsAfter(int steps, const TextLoadPiece& piece, std::int64_t lines)
{
    int passed = piece.StartSteps();
    std::int64_t from = 0;
    const auto advance = [&](std::int64_t until) {
        if (passed > steps)
            steps += static_cast<int>(std::min<std::int64_t>(passed - steps, until - from));
    };
    for (const TextLoadPiece::MeterMark& mark : piece.MeterMarks()) {
        if (mark.line >= lines)
            break;
        advance(mark.line);
        passed = mark.steps;
        from = mark.line;
    }
    advance(lines);
    return steps;
}

struct MeterMark {
    LineIndex row; // set once this row is taken
    int percent;
};

// The meter values of the one-thread load of rows, and the row after which each is set: it
// looks at the share of the file taken after every row and moves one step of 5 at a time.
std::vector<MeterMark> RowMeterMarks(std::uint64_t size, std::uint64_t rowLength)
{
    std::vector<MeterMark> marks;
    LineIndex row = 0;
    for (int threshold = 0; threshold < 100; threshold += 5) {
        // The first row after which the share taken, size * 100 / taken rounded down, is over
        // the threshold.
        const std::uint64_t taken = (static_cast<std::uint64_t>(threshold + 1) * size + 99) / 100;
        const auto first = static_cast<LineIndex>((taken + rowLength - 1) / rowLength) - 1;
        row = std::max(row, first);
        marks.push_back({row, threshold + 5});
        ++row;
    }
    return marks;
}

} // namespace

std::size_t TextLoader::LoadPieceCount() const
{
    if (m_blockShort || m_options.threads == 1 || m_size < 2)
        return 1;
    if (m_options.threads > 1)
        return kPiecesPerThread * m_options.threads;
    const unsigned threads = platform::WorkerPool::Shared().Threads();
    if (threads < 2 || m_size < CTextBuf::kPiecesFrom)
        return 1;
    return kPiecesPerThread * threads;
}

void TextLoader::LoadTextLinesInPieces(std::size_t pieceCount)
{
    SetMeter(0);
    m_meterSteps = 0;
    platform::TaskGroup group(platform::WorkerPool::Shared(), m_options.threads);
    ReadBlockInPieces(group, pieceCount);
    if (Cancelled())
        return;
    std::vector<TextLoadPiece> pieces = CutIntoPieces(pieceCount);
    const TextLoadPiece::MeterBounds bounds = TextLoadPiece::MakeMeterBounds(m_size);
    for (TextLoadPiece& piece : pieces)
        group.Post([&piece, &bounds] { piece.Count(bounds); });
    WaitAll(group);
    if (Cancelled())
        return;

    // The pieces up to the one with the load's first stop.
    std::size_t used = 0;
    LineIndex lines = 0;
    while (used < pieces.size()) {
        lines += pieces[used].LineCount();
        if (pieces[used++].FirstStop())
            break;
    }
    std::string_view* slots = nullptr;
    try {
        TouchInPieces(group, m_lines.ReserveSlots(lines), pieceCount);
        slots = m_lines.AppendSlots(lines);
    } catch (const std::bad_alloc&) {
        // No room for the whole table at once: the one-thread load keeps what memory holds.
        m_readPos = m_textStart;
        TakeTextLines();
        SetMeter(100);
        SetMeter(0);
        return;
    }
    FillPieces(group, pieces, used, slots);
    if (Cancelled())
        return;
    JoinPieces(pieces, used);
    SetMeter(100);
    SetMeter(0);
}

// Writes zeros over the room in pieces at once, so that its pages are made on every core rather
// than one after the other by the loading thread.
void TextLoader::TouchInPieces(platform::TaskGroup& group, std::span<char> room,
                             std::size_t pieceCount)
{
    const std::size_t share = (room.size() + pieceCount - 1) / pieceCount;
    for (std::size_t from = 0; from < room.size(); from += share)
        group.Post([room, from, share] {
            std::memset(room.data() + from, 0, std::min(share, room.size() - from));
        });
    WaitAll(group);
}

// Reads the rest of the file into the block in pieces at once. A file that shrank since it was
// opened ends where the first short read ends.
void TextLoader::ReadBlockInPieces(platform::TaskGroup& group, std::size_t pieceCount)
{
    const std::uint64_t start = m_available;
    const std::uint64_t share = (m_size - start + pieceCount - 1) / pieceCount;
    std::vector<std::uint64_t> wanted;
    std::vector<std::uint64_t> got(pieceCount, 0);
    for (std::uint64_t from = start; from < m_size; from += share)
        wanted.push_back(std::min(share, m_size - from));
    for (std::size_t i = 0; i < wanted.size(); ++i)
        group.Post([this, &got, &wanted, i, from = start + i * share] {
            got[i] = m_file.ReadAt(from, m_data.get() + from, wanted[i]);
        });
    WaitAll(group);
    for (std::size_t i = 0; i < wanted.size(); ++i)
        if (got[i] < wanted[i]) {
            m_size = start + i * share + got[i];
            break;
        }
    m_available = m_size;
}

// Pieces of about equal size, each from a line start to the next piece's; a stretch without a
// line end joins the piece before it.
std::vector<TextLoadPiece> TextLoader::CutIntoPieces(std::size_t pieceCount)
{
    std::vector<TextLoadPiece> pieces;
    pieces.reserve(pieceCount);
    std::uint64_t begin = m_textStart;
    for (std::size_t i = 1; i < pieceCount; ++i) {
        const std::uint64_t nominal = std::max(begin + 1, m_size * i / pieceCount);
        const std::uint64_t limit = std::max(nominal, m_size * (i + 1) / pieceCount);
        const std::uint64_t start = TextLoadPiece::LineStartFrom(m_data.get(), nominal, limit);
        if (start >= limit || start >= m_size)
            continue;
        pieces.emplace_back(m_data.get(), m_size, begin, start, m_tabSize, m_options.maxLineLength);
        begin = start;
    }
    pieces.emplace_back(m_data.get(), m_size, begin, m_size, m_tabSize, m_options.maxLineLength);
    return pieces;
}

// Fills the table, telling the meter the steps of the pieces done from the first on.
void TextLoader::FillPieces(platform::TaskGroup& group, std::vector<TextLoadPiece>& pieces,
                          std::size_t used, std::string_view* slots)
{
    const auto done = std::make_unique<std::atomic<bool>[]>(used);
    const auto filled = std::make_unique<bool[]>(used);
    LineIndex at = 0;
    for (std::size_t i = 0; i < used; ++i) {
        group.Post([&, i, at] {
            filled[i] = pieces[i].Fill(slots + at);
            done[i].store(true, std::memory_order_release);
        });
        at += pieces[i].LineCount();
    }
    std::size_t told = 0;
    int steps = 0;
    WaitTicking(group, [&] {
        for (; told < used && done[told].load(std::memory_order_acquire) && filled[told]; ++told)
            steps = StepsAfter(steps, pieces[told], pieces[told].LineCount());
        for (; m_meterSteps < steps; ++m_meterSteps)
            SetMeter(10 * m_meterSteps + 5);
    });
}

// Takes the pieces' copies into the store; the load ends at the first stop, or where memory ran
// out for a line, with the lines before it.
void TextLoader::JoinPieces(std::vector<TextLoadPiece>& pieces, std::size_t used)
{
    LineIndex kept = 0;
    int steps = 0;
    std::optional<std::uint64_t> outOfMemoryAt;
    for (std::size_t i = 0; i < used; ++i) {
        TextLoadPiece& piece = pieces[i];
        m_lines.AdoptCopies(std::move(piece.Copies()));
        m_lines.CountInPlaceBytes(piece.InPlaceBytes());
        kept += piece.FilledLines();
        steps = StepsAfter(steps, piece, piece.FilledLines());
        if (piece.FilledLines() < piece.LineCount()) {
            outOfMemoryAt = piece.FailedAt();
            break;
        }
    }
    for (; m_meterSteps < steps; ++m_meterSteps)
        SetMeter(10 * m_meterSteps + 5);
    if (outOfMemoryAt) {
        m_lines.Erase(kept, m_lines.Count() - kept);
        StopLoad(CTextBuf::LoadEnd::OutOfMemory, *outOfMemoryAt);
        return;
    }
    if (const auto& stop = pieces[used - 1].FirstStop())
        StopLoad(stop->reason == TextLoadPiece::StopReason::EndMark
                     ? CTextBuf::LoadEnd::EndMark
                     : CTextBuf::LoadEnd::LineTooLong,
                 stop->offset);
}

void TextLoader::LoadBinaryLinesInPieces(std::size_t pieceCount)
{
    SetMeter(0);
    platform::TaskGroup group(platform::WorkerPool::Shared(), m_options.threads);
    ReadBlockInPieces(group, pieceCount);
    if (Cancelled())
        return;
    const auto rows = static_cast<LineIndex>((m_size + kRowLength - 1) / kRowLength);
    std::string_view* slots = nullptr;
    try {
        TouchInPieces(group, m_lines.ReserveSlots(rows), pieceCount);
        slots = m_lines.AppendSlots(rows);
    } catch (const std::bad_alloc&) {
        m_readPos = 0;
        TakeBinaryLines();
        SetMeter(100);
        SetMeter(0);
        return;
    }
    const auto perPiece = static_cast<LineIndex>((rows + pieceCount - 1) / pieceCount);
    const auto used = static_cast<std::size_t>((rows + perPiece - 1) / perPiece);
    const auto done = std::make_unique<std::atomic<bool>[]>(used);
    for (std::size_t i = 0; i < used; ++i) {
        group.Post([&, i] {
            const LineIndex first = static_cast<LineIndex>(i) * perPiece;
            const LineIndex end = std::min(rows, first + perPiece);
            const std::uint64_t from = static_cast<std::uint64_t>(first) * kRowLength;
            const std::uint64_t to =
                std::min(m_size, static_cast<std::uint64_t>(end) * kRowLength);
            platform::ControlBytesToSpaces(m_data.get() + from,
                                           static_cast<std::size_t>(to - from));
            for (LineIndex row = first; row < end; ++row) {
                const std::uint64_t at = static_cast<std::uint64_t>(row) * kRowLength;
                slots[row] = {m_data.get() + at, static_cast<std::size_t>(
                                                     std::min(kRowLength, m_size - at))};
            }
            done[i].store(true, std::memory_order_release);
        });
    }
    const std::vector<MeterMark> marks = RowMeterMarks(m_size, kRowLength);
    std::size_t told = 0;
    std::size_t marked = 0;
    WaitTicking(group, [&] {
        while (told < used && done[told].load(std::memory_order_acquire))
            ++told;
        const LineIndex taken = std::min(rows, static_cast<LineIndex>(told) * perPiece);
        for (; marked < marks.size() && marks[marked].row < taken; ++marked)
            SetMeter(marks[marked].percent);
    });
    m_lines.CountInPlaceBytes(static_cast<std::size_t>(m_size));
    m_readPos = m_size;
    SetMeter(100);
    SetMeter(0);
}

} // namespace text
