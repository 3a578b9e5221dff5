#pragma once

#include "text/LineStore.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace text {

// One piece of a text load in parallel: the lines between two line starts of the file's block,
// read by the rules of the one-thread load (TextLoader::ReadLine and TakeTextLine): CR LF, a lone
// LF, a lone CR and a 0x1A inside a line each end a line; a 0x1A at the start of a line ends
// the load; a line over the longest allowed stops it; with a positive tab size tabs are expanded
// and other control bytes become spaces.
//
// Count goes over the piece once without changing anything: how many lines it holds before its
// first stop, where that stop is, and the lines at which the load's meter moves on. Fill then
// writes the views of those lines into the table, changing control bytes into spaces in place
// and keeping expanded lines in a store of its own. Each piece touches only its own bytes, so
// the pieces of one block run at once.
class TextLoadPiece {
public:
    // The share of the file after which the one-thread load moves its meter on: 0, 10 ... 90.
    static constexpr int kMeterSteps = 10;
    // Offsets at which the consumed share first exceeds each step, for a file of the size.
    using MeterBounds = std::array<std::uint64_t, kMeterSteps>;
    static MeterBounds MakeMeterBounds(std::uint64_t size);

    enum class StopReason { EndMark, LineTooLong };
    struct Stop {
        StopReason reason;
        std::uint64_t offset;
    };
    // A line of the piece (its index in the piece) after which the meter has passed steps steps.
    struct MeterMark {
        std::int64_t line;
        int steps;
    };

    // data holds the piece's bytes; the piece is [begin, end), both line starts. size is the
    // file's size as seen from data: end == size for the last piece of the file, a size past end
    // when more of the file follows the piece.
    TextLoadPiece(char* data, std::uint64_t size, std::uint64_t begin, std::uint64_t end,
                  int tabSize, std::size_t maxLineLength);

    void Count(const MeterBounds& bounds);
    // The next line of the piece as the load takes it: control bytes turned into spaces in
    // place, or tabs expanded into the piece's own reused copy (valid until the next call);
    // false at the piece's end or at its first stop (FirstStop). Reads from the piece's begin
    // on; Count and Fill start there again.
    bool TakeLine(std::string_view& text);
    // Passes over the lines from the read position on that end before the offset, as
    // TakeLine would take them but leaving their bytes alone: the lines a caller knows it has
    // no use for. Stops early before a line that TakeLine must read itself (one with a carriage
    // return or a 0x1A, or one too long). How many lines it passed.
    std::int64_t SkipLinesBefore(std::uint64_t offset);
    // Where the next line TakeLine gives begins.
    std::uint64_t Position() const { return m_pos; }
    // The bytes as read of the line TakeLine gave last: [LineBegin, LineEnd) of data.
    std::uint64_t LineBegin() const { return m_lineBegin; }
    std::uint64_t LineEnd() const { return m_lineEnd; }
    // Writes LineCount() views from slots on; false when memory ran out for an expanded line, with
    // the lines before it written (FilledLines) and the offset of that line in FailedAt.
    bool Fill(std::string_view* slots);

    std::int64_t LineCount() const { return m_lineCount; }
    // The meter steps passed at the piece's start (after the line before it).
    int StartSteps() const { return m_startSteps; }
    const std::optional<Stop>& FirstStop() const { return m_stop; }
    const std::vector<MeterMark>& MeterMarks() const { return m_marks; }
    std::int64_t FilledLines() const { return m_filled; }
    std::uint64_t FailedAt() const { return m_failedAt; }
    std::uint64_t End() const { return m_end; }
    // The expanded lines, for the buffer's store to adopt.
    LineStore& Copies() { return m_copies; }
    std::size_t InPlaceBytes() const { return m_inPlaceBytes; }

    // The first line start at or after at (and before limit) that a piece may begin at: right
    // after a line feed, or after a carriage return that no line feed follows; limit when none.
    static std::uint64_t LineStartFrom(const char* data, std::uint64_t at, std::uint64_t limit);

private:
    struct Line {
        std::uint64_t begin = 0;
        std::uint64_t end = 0;
        bool hasTab = false;
        bool hasControl = false;
    };

    // The next line from m_pos on; false at the piece's end or at a stop (then in m_stop).
    bool NextLine(Line& line);
    bool StopAt(StopReason reason, std::uint64_t offset);

    char* m_data;
    const std::uint64_t m_size;
    const std::uint64_t m_begin;
    const std::uint64_t m_end;
    const int m_tabSize;
    const std::size_t m_maxLineLength; // 0: no limit
    std::uint64_t m_pos = 0;
    std::int64_t m_lineCount = 0;
    std::optional<Stop> m_stop;
    std::vector<MeterMark> m_marks;
    int m_startSteps = 0;
    std::int64_t m_filled = 0;
    std::uint64_t m_failedAt = 0;
    std::uint64_t m_lineBegin = 0; // the line TakeLine gave last
    std::uint64_t m_lineEnd = 0;
    std::size_t m_inPlaceBytes = 0;
    LineStore m_copies;
    std::string m_expanded;
};

} // namespace text
