/*
 * Checks how lines of text are broken into printed pages, and the small texts and sizes that go
 * with a page. The fixture writes lines of given lengths to a temporary file, loads them into a
 * buffer, computes the breaks and collects the rows of each page. A row is given as its line, the
 * byte offset where it starts, its length and whether it is the line's first row. The breaks must
 * be computed before the page count and rows are read.
 */
#include "support/TempDir.h"
#include "viewer/PageTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Row = viewer::PageTable::Row;
using Pages = std::vector<std::vector<Row>>;

// Every page's rows of a job over lines of the given lengths (the bytes do not matter).
class PageBreaks : public testing::Test {
protected:
    // Lengths leave out the line feed, which is added here; a length of 0 makes an empty line.
    void Load(const std::vector<std::size_t>& lengths)
    {
        std::string bytes;
        for (std::size_t length : lengths)
            bytes += std::string(length, 'x') + "\n";
        ASSERT_TRUE(m_buffer.Load(m_dir.Write("f", bytes), 8));
    }

    Pages Job(text::LineIndex first, text::LineIndex last, int linesPerPage, std::size_t wrap)
    {
        m_table.ComputePageBreaks(m_buffer, first, last, linesPerPage, wrap);
        Pages pages;
        // Pages are numbered from 1, so the last one is PageCount() itself.
        for (int page = 1; page <= m_table.PageCount(); ++page)
            pages.push_back(m_table.PageRows(m_buffer, page));
        return pages;
    }

    testsupport::TempDir m_dir;
    text::CTextBuf m_buffer;
    viewer::PageTable m_table;
};

TEST_F(PageBreaks, RowsPerPageAreTheHeightInLinesLessTwo)
{
    // 1000 pixels of 20-pixel lines: 49 lines per page, pages of 48 rows.
    const int linesPerPage = viewer::PageTable::LinesPerPage(1000, 20);
    EXPECT_EQ(linesPerPage, 49);
    Load(std::vector<std::size_t>(100, 3));
    const Pages pages = Job(0, 99, linesPerPage, 0);
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_EQ(pages[0].size(), 48u);
    EXPECT_EQ(pages[1].front().line, 48);
    EXPECT_EQ(pages[2].size(), 4u);
    EXPECT_EQ(pages[2].back(), (Row{99, 0, 3, true})); // the last line of the file is printed
}

TEST_F(PageBreaks, Table)
{
    const struct {
        const char* name;
        std::vector<std::size_t> lengths;
        text::LineIndex first, last;
        int linesPerPage; // pages of one row less
        // Bytes to a row; 0 turns wrapping off.
        std::size_t wrap;
        // With 4 rows to a page and a wrap of 10, a line of 95 bytes needs 10 rows. It does not
        // fit below the first line, so it starts a new page and fills 4 + 4 + 2 rows, and the next
        // line follows on the same page.
        Pages pages;
    } cases[] = {
        {"wrapped_line_numbered_on_its_first_row", {25}, 0, 0, 10, 10,
         {{{0, 0, 10, true}, {0, 10, 10, false}, {0, 20, 5, false}}}},
        {"line_that_does_not_fit_moves_whole", {10, 10, 25}, 0, 2, 5, 10,
         {{{0, 0, 10, true}, {1, 0, 10, true}},
          {{2, 0, 10, true}, {2, 10, 10, false}, {2, 20, 5, false}}}},
        {"line_longer_than_a_page_goes_on", {3, 95, 3}, 0, 2, 5, 10,
         {{{0, 0, 3, true}},
          {{1, 0, 10, true}, {1, 10, 10, false}, {1, 20, 10, false}, {1, 30, 10, false}},
          {{1, 40, 10, false}, {1, 50, 10, false}, {1, 60, 10, false}, {1, 70, 10, false}},
          {{1, 80, 10, false}, {1, 90, 5, false}, {2, 0, 3, true}}}},
        {"selection_keeps_the_file_s_line_numbers", {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, 5, 7, 10, 0,
         {{{5, 0, 1, true}, {6, 0, 1, true}, {7, 0, 1, true}}}},
        {"no_wrap_keeps_a_long_line_whole", {500}, 0, 0, 3, 0, {{{0, 0, 500, true}}}},
        {"empty_line_takes_a_row", {0, 4}, 0, 1, 10, 3,
         {{{0, 0, 0, true}, {1, 0, 3, true}, {1, 3, 1, false}}}},
        {"range_clipped_to_the_buffer", {2, 2}, -4, 9, 10, 0,
         {{{0, 0, 2, true}, {1, 0, 2, true}}}},
        {"nothing_to_print_is_one_empty_page", {2, 2}, 1, 0, 10, 0, {{}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The buffer and the table are used again for each case, so breaks left from the case
        // before would show up as a mismatch.
        Load(c.lengths);
        EXPECT_EQ(Job(c.first, c.last, c.linesPerPage, c.wrap), c.pages);
    }
}

TEST(PageText, HeaderLineNumberAndMargin)
{
    std::tm modified{};
    // A std::tm counts years from 1900 and months from 0, so 95 and 2 are March 1995. The header
    // writes the parts without leading zeros.
    modified.tm_year = 95;
    modified.tm_mon = 2;
    modified.tm_mday = 5;
    modified.tm_hour = 9;
    modified.tm_min = 7;
    modified.tm_sec = 3;
    EXPECT_EQ(viewer::PageHeaderText("/tmp/a.txt", modified, 2),
              "file:/tmp/a.txt 3/5/1995 9:7:3   page:2 ");
    EXPECT_EQ(viewer::LineNumberText(0), "     1 ");
    // The number is the line plus one, set right in six places; a seventh digit widens the text
    // and is not cut off.
    EXPECT_EQ(viewer::LineNumberText(1'234'566), "1234567 ");
    EXPECT_EQ(viewer::MarginPixels(300, 0.5f), 150);
    EXPECT_EQ(viewer::MarginPixels(600, 0.0f), 0);
}

} // namespace
