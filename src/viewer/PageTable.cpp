/*
 * Splits a range of lines into pages and gives back the rows of each. ComputePageBreaks records
 * where every page starts plus the end of the job, and PageRows walks from one start to the next.
 * Both count rows with RowsOf and the stored wrap column, so they agree as long as the buffer is
 * unchanged.
 */
#include "viewer/PageTable.h"

#include <algorithm>
#include <cstdio>

namespace viewer {

int PageTable::LinesPerPage(int printableHeight, int lineHeight)
{
    // A height of 3000 with lines of 50 gives 59, of which ComputePageBreaks fills 58 rows.
    return lineHeight > 0 ? std::max(2, printableHeight / lineHeight - 1) : 2;
}

std::size_t PageTable::RowsOf(std::size_t length) const
{
    if (m_wrapColumn == 0)
        return 1;
    // With a wrap column of 80, lengths 0 and 80 take one row and 81 takes two.
    return std::max<std::size_t>(1, (length + m_wrapColumn - 1) / m_wrapColumn);
}

void PageTable::ComputePageBreaks(const text::CTextBuf& buffer, text::LineIndex first,
                                  text::LineIndex last, int linesPerPage, std::size_t wrapColumn)
{
    m_wrapColumn = wrapColumn;
    m_starts.clear();
    first = std::max<text::LineIndex>(first, 0);
    last = std::min(last, buffer.GetLineCount() - 1);
    const std::size_t pageRows = static_cast<std::size_t>(std::max(1, linesPerPage - 1));
    Position at{first, 0};
    m_starts.push_back(at);
    if (first > last) {
        // Two equal entries make the page count 1 and leave PageRows nothing to list.
        m_starts.push_back(at); // one empty page
        return;
    }
    // Every page takes at least one row, so the computation ends.
    while (at.line <= last) {
        std::size_t rows = 0;
        while (at.line <= last) {
            const std::size_t left = RowsOf(buffer.GetLinePos(at.line)->size()) - at.row;
            if (rows + left <= pageRows) {
                rows += left;
                at = {at.line + 1, 0};
                continue;
            }
            // With 58 rows to a page, a line of 130 rows starts pages at its rows 0, 58 and 116;
            // its last 14 rows leave 44 for the lines after it.
            if (rows == 0)
                at.row += pageRows; // longer than a page: what fits, the rest on the next page
            break;
        }
        m_starts.push_back(at);
    }
}

std::vector<PageTable::Row> PageTable::PageRows(const text::CTextBuf& buffer, int page) const
{
    std::vector<Row> rows;
    if (page < 1 || page > PageCount())
        return rows;
    Position at = PageStart(page);
    // The end is exclusive, and the entry after the last page makes this valid for that page too.
    const Position end = PageStart(page + 1);
    while (at.line < end.line || (at.line == end.line && at.row < end.row)) {
        const std::string_view* line = buffer.GetLinePos(at.line);
        if (line == nullptr)
            break; // the lines changed since the table was made
        const std::size_t width = m_wrapColumn == 0 ? line->size() : m_wrapColumn;
        // At width 80 a line of 200 bytes gives offsets 0, 80 and 160 with lengths 80, 80 and 40.
        const std::size_t offset = std::min(at.row * width, line->size());
        rows.push_back({at.line, offset, std::min(width, line->size() - offset), at.row == 0});
        if (++at.row >= RowsOf(line->size()))
            at = {at.line + 1, 0};
    }
    return rows;
}

std::string PageHeaderText(std::string_view fileName, const std::tm& modified, int page)
{
    char when[96];
    std::snprintf(when, sizeof when, " %i/%i/%i %i:%i:%i   page:%d ", modified.tm_mon + 1,
                  modified.tm_mday, modified.tm_year + 1900, modified.tm_hour, modified.tm_min,
                  modified.tm_sec, page);
    std::string header = "file:";
    header.append(fileName).append(when);
    return header;
}

std::string LineNumberText(text::LineIndex line)
{
    char number[32];
    std::snprintf(number, sizeof number, "%6lld ", static_cast<long long>(line) + 1);
    return number;
}

int MarginPixels(int dotsPerInch, float inches)
{
    return static_cast<int>(static_cast<float>(dotsPerInch) * inches);
}

} // namespace viewer
