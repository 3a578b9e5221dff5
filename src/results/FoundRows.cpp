/*
 * Decides which rows the search pane has and in what order. m_order holds the numbers of the files
 * placed so far, arranged by Append and Sort; Rebuild walks it, applies filter, folds and the
 * showing of lines, and fills m_rows and m_fileRow, which leads back from a file to its row.
 * Sorting, folding and filtering change just their own state, so the rows follow at the next
 * Rebuild. Files go by their index in the results; a removed one keeps its number and is passed
 * over.
 */
#include "results/FoundRows.h"

#include "platform/CodePage.h"
#include "search/FindText.h"
#include "session/SearchResults.h"

#include <algorithm>
#include <numeric>

namespace results {
namespace {

unsigned char Folded(char c)
{
    // Folds a to z and leaves other bytes as they are. As unsigned values, bytes from 128 up sort
    // after ASCII instead of before it.
    const auto byte = static_cast<unsigned char>(c);
    return byte >= 'a' && byte <= 'z' ? static_cast<unsigned char>(byte - 'a' + 'A') : byte;
}

int CompareFolded(std::string_view a, std::string_view b)
{
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i) {
        const unsigned char x = Folded(a[i]);
        const unsigned char y = Folded(b[i]);
        if (x != y)
            return x < y ? -1 : 1;
    }
    // When the common part is equal the shorter name comes first: "abc" before "ABCD".
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

template <typename T>
int Compare(T a, T b)
{
    // Compared, not subtracted, since the difference of two unsigned sizes would wrap round.
    return a < b ? -1 : (b < a ? 1 : 0);
}

// The folder below the searched one, as it is sorted: the bytes between the two places.
std::string_view FolderPart(const session::FoundFile& file)
{
    return std::string_view(file.path).substr(file.relativeAt, file.nameAt - file.relativeAt);
}

// Files whose matches are not known yet come after those whose are.
std::int64_t MatchesOf(const session::FoundFile& file)
{
    return file.linesKnown ? static_cast<std::int64_t>(file.lines.matches) : -1;
}

int CompareBy(SortKey key, const session::FoundFile& a, const session::FoundFile& b)
{
    switch (key) {
    case SortKey::SearchOrder:
        // Calls it a tie, which Before then settles by file number.
        return 0;
    case SortKey::Name:
        return CompareNames(a.Name(), b.Name());
    case SortKey::Folder:
        return CompareNames(FolderPart(a), FolderPart(b));
    case SortKey::Matches:
        return Compare(MatchesOf(a), MatchesOf(b));
    case SortKey::Size:
        return Compare(a.size, b.size);
    case SortKey::Modified:
        return Compare(a.modified, b.modified);
    }
    return 0;
}

} // namespace

int CompareNames(std::string_view a, std::string_view b)
{
    const int folded = CompareFolded(a, b);
    // Names that differ in case alone are told apart by their bytes, "README" before "readme", so
    // 0 means the same bytes.
    return folded != 0 ? folded : a.compare(b);
}

// Searches the joined texts of the matching lines in one run and maps each hit back to its line.
// Both from and line move forward, which needs the lines to be in the order of their texts. The
// text sought comes already upper-cased.
void AppendLinesHolding(const session::FoundFile& file, std::string_view folded,
                        std::vector<std::uint32_t>& held)
{
    const std::vector<search::FoundLine>& lines = file.lines.lines;
    if (lines.empty())
        return;
    const std::string_view texts = std::string_view(file.lines.texts)
                                       .substr(0, lines.back().textBegin + lines.back().textLength);
    std::size_t from = 0;
    std::size_t line = 0;
    while (from < texts.size() && line < lines.size()) {
        const std::size_t found = search::FindFoldedText(texts.substr(from), folded);
        if (found == std::string_view::npos)
            return;
        const std::size_t at = from + found;
        while (line < lines.size() && lines[line].textBegin + lines[line].textLength <= at)
            ++line;
        if (line == lines.size())
            return;
        const std::size_t end = lines[line].textBegin + lines[line].textLength;
        if (at < lines[line].textBegin) { // in the text of a line removed from the results
            from = lines[line].textBegin;
            continue;
        }
        if (at + folded.size() > end) { // runs on into the next line's text
            // Goes on by one byte, not past the hit, as a true hit may overlap this one. With the
            // texts "xa" and "aab" joined to "xaaab", "AA" is found at 1 across the border, then
            // at 2 inside the second line.
            from = at + 1;
            continue;
        }
        // Moving on to the line's end takes a line once, however many hits it holds.
        held.push_back(static_cast<std::uint32_t>(line++));
        from = end;
    }
}

void FoundRows::Reset(const session::SearchResults* results)
{
    m_results = results;
    m_order.clear();
    m_folded.clear();
    // With nothing placed, Append takes in the files from the first on. Null results leave
    // everything empty.
    m_placed = 0;
    Append();
}

void FoundRows::Append()
{
    const std::size_t count = m_results ? m_results->Count() : 0;
    if (count == m_placed)
        return;
    // Kept as an offset, because push_back may move the storage and make an iterator invalid.
    const auto middle = static_cast<std::ptrdiff_t>(m_order.size());
    for (std::size_t file = m_placed; file < count; ++file)
        m_order.push_back(static_cast<std::uint32_t>(file));
    m_folded.resize(count, false);
    m_placed = count;
    if (m_key == SortKey::SearchOrder)
        return;
    const auto before = [this](std::uint32_t a, std::uint32_t b) { return Before(a, b); };
    std::sort(m_order.begin() + middle, m_order.end(), before);
    // Just the new files are sorted, then merged in; this needs the older part to be in the order
    // of Before already.
    std::inplace_merge(m_order.begin(), m_order.begin() + middle, m_order.end(), before);
}

void FoundRows::SetFolded(std::uint32_t file, bool folded)
{
    if (file < m_folded.size())
        m_folded[file] = folded;
}

bool FoundRows::IsFolded(std::uint32_t file) const
{
    return file < m_folded.size() && m_folded[file];
}

// Ties, and the search's own order, go by the order the search found the files in.
bool FoundRows::Before(std::uint32_t a, std::uint32_t b) const
{
    const int order = CompareBy(m_key, m_results->Files()[a], m_results->Files()[b]);
    // Descending turns the key round but not the ties: files 3 and 8 of equal size stay in that
    // order either way. Two different files never compare equal, so a plain sort gives one fixed
    // result.
    if (order != 0)
        return m_descending ? order > 0 : order < 0;
    return a < b;
}

void FoundRows::Sort(SortKey key, bool descending)
{
    m_key = key;
    m_descending = key != SortKey::SearchOrder && descending;
    if (key == SortKey::SearchOrder) {
        // m_order holds the numbers from 0 up without gaps, so counting afresh restores the
        // search's order.
        std::iota(m_order.begin(), m_order.end(), 0u);
        return;
    }
    std::sort(m_order.begin(), m_order.end(),
              [this](std::uint32_t a, std::uint32_t b) { return Before(a, b); });
}

void FoundRows::SetFilter(std::string_view text)
{
    m_filter.assign(text);
    platform::UpperCaseInPlace(m_filter.data(), m_filter.size());
}

void FoundRows::Rebuild()
{
    m_rows.clear();
    m_shownFiles = 0;
    // -1 marks a file without a row until AddFile gives it one.
    m_fileRow.assign(m_placed, -1);
    for (const std::uint32_t file : m_order) {
        if (m_results->Files()[file].removed)
            continue;
        if (m_filter.empty())
            AddFileRows(file);
        else
            AddFilteredFile(file);
    }
}

void FoundRows::AddFile(std::uint32_t file)
{
    ++m_shownFiles;
    // Taken before the push, so it is the index the row is about to get. The file's other rows
    // must follow directly, as Find relies on them standing together.
    m_fileRow[file] = static_cast<std::int32_t>(m_rows.size());
    m_rows.push_back({file, static_cast<std::uint32_t>(RowKind::File), 0});
}

// A file whose path holds the filter comes with all its lines; one whose lines hold it with
// those lines only.
void FoundRows::AddFilteredFile(std::uint32_t file)
{
    const session::FoundFile& found = m_results->Files()[file];
    if (PathHoldsFilter(found)) {
        AddFileRows(file);
        return;
    }
    if (!m_showLines || !found.linesKnown)
        return;
    m_held.clear();
    AppendLinesHolding(found, m_filter, m_held);
    if (m_held.empty())
        return;
    AddFile(file);
    // A folded file keeps its own row, since some line under it holds the filter.
    if (m_folded[file])
        return;
    for (const std::uint32_t line : m_held)
        m_rows.push_back({file, static_cast<std::uint32_t>(RowKind::Line), line});
}

// The file's row, its matching and context lines in line order, then the row of the lines not
// kept.
void FoundRows::AddFileRows(std::uint32_t file)
{
    AddFile(file);
    const session::FoundFile& found = m_results->Files()[file];
    if (!m_showLines || !found.linesKnown || m_folded[file])
        return;
    found.lines.VisitInLineOrder([this, file](bool isContext, std::size_t index) {
        const RowKind kind = isContext ? RowKind::Context : RowKind::Line;
        m_rows.push_back({file, static_cast<std::uint32_t>(kind), static_cast<std::uint32_t>(index)});
    });
    // One row stands for the lines not kept; LineData reads their number from the results, so the
    // item stays 0.
    if (found.lines.more != 0)
        m_rows.push_back({file, static_cast<std::uint32_t>(RowKind::More), 0});
}

bool FoundRows::PathHoldsFilter(const session::FoundFile& file) const
{
    return search::FindFoldedText(file.Relative(), m_filter) != std::string_view::npos;
}

void FoundRows::AppendWalkedLines(std::uint32_t file, std::vector<std::uint32_t>& lines) const
{
    const session::FoundFile& found = m_results->Files()[file];
    // Takes the file's matching lines as the filter would show them, but without regard to folds.
    // While lines are hidden the filter judges paths alone, so the file gives its full list.
    if (m_filter.empty() || !m_showLines || PathHoldsFilter(found)) {
        for (std::size_t line = 0; line < found.lines.lines.size(); ++line)
            lines.push_back(static_cast<std::uint32_t>(line));
        return;
    }
    AppendLinesHolding(found, m_filter, lines);
}

std::int64_t FoundRows::RowOfFile(std::uint32_t file) const
{
    return file < m_fileRow.size() ? m_fileRow[file] : -1;
}

std::int64_t FoundRows::Find(const Row& row) const
{
    const std::int64_t first = RowOfFile(row.file);
    if (first < 0)
        return -1;
    // Looks through this file's run of rows and stops at the next file.
    for (auto at = static_cast<std::size_t>(first);
         at < m_rows.size() && m_rows[at].file == row.file; ++at) {
        if (m_rows[at] == row)
            return static_cast<std::int64_t>(at);
    }
    return -1;
}

std::vector<std::uint32_t> FoundRows::ShownFiles() const
{
    // Walking m_order gives the files in the order shown; which of them count was settled by the
    // last Rebuild.
    std::vector<std::uint32_t> files;
    for (const std::uint32_t file : m_order)
        if (RowOfFile(file) >= 0)
            files.push_back(file);
    return files;
}

} // namespace results
