#pragma once

#include "text/TextBuf.h"

#include <cstddef>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

namespace viewer {

// The pages of one print job, worked out without a printer: where each page begins and which
// rows of which lines it prints. The printing code asks it for a page's rows and draws them.
//
// A line takes one row, or with a wrap column w its length ÷ w rounded up (at least one). A page
// holds at most lines per page − 1 rows (the printable height ÷ the line height − 2), a header
// or not. A line that does not fit the rows left on a page moves to the next page whole; a line
// that needs more rows than a page holds starts on a page of its own and goes on over the next
// pages, its number on its first row only. A job covers exactly the lines it was given, the last
// one included, and always has at least one page (an empty one for no lines).
class PageTable {
public:
    // Where a page begins: a line, and the row of it that the page starts with (0 unless the
    // line began on an earlier page).
    struct Position {
        text::LineIndex line;
        std::size_t row;
        bool operator==(const Position&) const = default;
    };
    // One printed row: the bytes offset .. offset + length of the line; the line's number is
    // printed on its first row.
    struct Row {
        text::LineIndex line;
        std::size_t offset;
        std::size_t length;
        bool numbered;
        bool operator==(const Row&) const = default;
    };

    // Printer rows per page, in device pixels: printable height ÷ line height − 1, at least 2 so
    // that every page holds a row.
    static int LinesPerPage(int printableHeight, int lineHeight);

    // Builds the table for lines first .. last of the buffer, clipped to its lines, with rows of
    // at most wrapColumn bytes (0: a line is one row however long).
    void ComputePageBreaks(const text::CTextBuf& buffer, text::LineIndex first,
                           text::LineIndex last, int linesPerPage, std::size_t wrapColumn);
    // Between jobs there is no table: the page count is −1.
    void Clear() { m_starts.clear(); }
    int PageCount() const { return static_cast<int>(m_starts.size()) - 1; }
    // Where page 1 .. page count begins; page count + 1 gives the end of the job.
    Position PageStart(int page) const { return m_starts[static_cast<std::size_t>(page - 1)]; }
    // The rows of page 1 .. page count in order, from the buffer the table was built on.
    std::vector<Row> PageRows(const text::CTextBuf& buffer, int page) const;

private:
    std::size_t RowsOf(std::size_t length) const;

    std::vector<Position> m_starts; // page p begins at entry p − 1; one entry more than pages
    std::size_t m_wrapColumn = 0;
};

// The header line of a page: "file:%s %i/%i/%i %i:%i:%i   page:%d " with the file name, the
// month, day and year, the hour, minute and second of the file's last change (local time, no
// zero padding) and the page number. The name is kept whole; the printer cuts the line where
// the page ends.
std::string PageHeaderText(std::string_view fileName, const std::tm& modified, int page);

// The line number printed before a line: its index + 1, right-aligned in six places and a blank
// ("%6d "); a number of more places is printed whole.
std::string LineNumberText(text::LineIndex line);

// A left margin in inches as device pixels: the product truncated.
int MarginPixels(int dotsPerInch, float inches);

} // namespace viewer
