#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace session {
class SearchResults;
struct FoundFile;
}

namespace results {

// What a row of the search pane stands for.
enum class RowKind : std::uint8_t { File, Line, Context, More };

// A row of the search pane: a found file, or one of the rows under it (a matching line by its
// index in the file's lines, a context line by its index in the file's context, or the row that
// counts the lines not kept).
struct Row {
    std::uint32_t file = 0;
    std::uint32_t kind : 2 = 0;
    std::uint32_t item : 30 = 0;

    RowKind Kind() const { return static_cast<RowKind>(kind); }
    bool operator==(const Row&) const = default;
};
static_assert(sizeof(Row) == 8, "a row costs eight bytes, whatever the results hold");

// The orders the files can be shown in: the search's own, or by a column.
enum class SortKey { SearchOrder, Name, Folder, Matches, Size, Modified };

// The rows of the search pane over one search's results, without a window: the files in the
// order asked (ties in the search's order), each followed, while lines are shown and the file is
// open, by its matching and context lines in line order. A filter, case ignored, lets through
// the files whose path below the searched folder holds it, with all their lines, and (while
// lines are shown) the matching lines that hold it, under their files. Rebuild makes the rows
// again after any change; nothing is kept per row beyond its eight bytes.
class FoundRows {
public:
    // Starts over with the results (or none); the order, the lines shown and the folds stay.
    void Reset(const session::SearchResults* results);
    // Places the files the results gained since the last call (or Reset) in the order.
    void Append();
    void SetShowLines(bool show) { m_showLines = show; }
    bool ShowsLines() const { return m_showLines; }
    void SetFolded(std::uint32_t file, bool folded);
    bool IsFolded(std::uint32_t file) const;
    // Orders the files by the key; SearchOrder ignores descending.
    void Sort(SortKey key, bool descending);
    SortKey Key() const { return m_key; }
    bool Descending() const { return m_descending; }
    // The text the rows must hold (bytes of the active code page); empty lets everything through.
    void SetFilter(std::string_view text);
    bool Filters() const { return !m_filter.empty(); }

    // Makes the rows from the files in their order, their lines and folds.
    void Rebuild();

    const std::vector<Row>& Rows() const { return m_rows; }
    // The row that stands for the same as the given one, or -1 when none is shown now.
    std::int64_t Find(const Row& row) const;
    std::int64_t RowOfFile(std::uint32_t file) const;
    // The files shown, in their order, and how many.
    std::vector<std::uint32_t> ShownFiles() const;
    std::size_t ShownFileCount() const { return m_shownFiles; }
    // The matching lines of a shown file that the filter lets through (all of them when its
    // path holds the filter), by their indexes in its lines, appended in order.
    void AppendWalkedLines(std::uint32_t file, std::vector<std::uint32_t>& lines) const;
    // The files in the order, shown or not (removed ones too).
    const std::vector<std::uint32_t>& Order() const { return m_order; }

private:
    bool Before(std::uint32_t a, std::uint32_t b) const;
    void AddFile(std::uint32_t file);
    void AddFileRows(std::uint32_t file);
    void AddFilteredFile(std::uint32_t file);
    bool PathHoldsFilter(const session::FoundFile& file) const;

    const session::SearchResults* m_results = nullptr;
    std::vector<std::uint32_t> m_order;
    std::vector<bool> m_folded;        // by file
    std::vector<std::int32_t> m_fileRow; // by file: its row, or -1
    std::vector<Row> m_rows;
    std::string m_filter;              // folded as the find folds
    std::vector<std::uint32_t> m_held; // the lines of one file that hold the filter
    std::size_t m_placed = 0; // files of the results in the order
    std::size_t m_shownFiles = 0;
    SortKey m_key = SortKey::SearchOrder;
    bool m_descending = false;
    bool m_showLines = false;
};

// Orders bytes as the panes order names: letters of either case alike first, then by their
// bytes.
int CompareNames(std::string_view a, std::string_view b);

// The indexes of the matching lines whose text holds the folded text, case ignored, appended in
// order. The lines' texts are found in one pass over the file's texts.
void AppendLinesHolding(const session::FoundFile& file, std::string_view folded,
                        std::vector<std::uint32_t>& held);

} // namespace results
