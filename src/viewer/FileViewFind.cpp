// Find First and Find Next in CFileView: the options bar's search text, searched line by line
// towards the end of the file; the line found is scrolled to the top and its first text marked.
#include "viewer/FileView.h"

#include "search/Matching.h"

#include <QApplication>
#include <QMessageBox>

#include <algorithm>

namespace viewer {

namespace {

// A first text shorter than this is found and scrolled to but not marked.
constexpr std::size_t kShortestMarked = 2;

// The first text of a search text: what the view marks in the line found.
std::string FirstTextOf(std::string_view text)
{
    std::string first(text);
    std::string second;
    bool hasDistance = false;
    int distance = 0;
    search::ParseSearchText(first, second, hasDistance, distance);
    return first;
}

} // namespace

void CFileView::SetFindHost(viewer::FindHost host)
{
    m_findHost = std::move(host);
}

bool CFileView::IsWindowBusy() const
{
    return m_findHost.isBusy && m_findHost.isBusy();
}

bool CFileView::FindFirst(std::string_view text, bool matchCase, bool wholeWords)
{
    if (!GetTextBuf())
        return false;
    m_lastFoundLine = -1;
    return FindNext(text, matchCase, wholeWords, true);
}

bool CFileView::FindNext(std::string_view text, bool matchCase, bool wholeWords, bool show)
{
    const text::CTextBuf* buffer = GetTextBuf();
    if (!buffer)
        return false;
    text::LineIndex line = m_lastFoundLine + 1;
    if (line >= buffer->GetLineCount())
        return false;
    std::size_t column = 0;
    const bool found = buffer->FindText(text, matchCase, line, column, wholeWords);
    m_lastFoundLine = line;
    m_lastFoundColumn = found ? column : 0;
    if (found && show)
        ShowFound(text, matchCase);
    return found;
}

// The found line at the top, its first text marked.
void CFileView::ShowFound(std::string_view text, bool matchCase)
{
    ScrollLines(m_lastFoundLine - m_firstLine);
    const text::LineIndex row = m_lastFoundLine - m_firstLine;
    if (row < 0 || row >= static_cast<text::LineIndex>(m_visibleLines.size()))
        return;
    const std::string first = FirstTextOf(text);
    if (first.size() < kShortestMarked)
        ClearMark();
    else
        MarkText(m_visibleLines[static_cast<std::size_t>(row)], first, m_lastFoundLine, matchCase);
    RevealWideMark();
}

// In a wide line the match may lie anywhere in its length: when the mark is outside the shown
// columns the view scrolls sideways to show it a quarter of the way in.
void CFileView::RevealWideMark()
{
    const text::LineIndex row = m_markLine - m_firstLine;
    if (!m_markText || m_markColumnEnd == 0 || row < 0 ||
        row >= static_cast<text::LineIndex>(m_visibleLines.size()) ||
        m_visibleLines[static_cast<std::size_t>(row)].size() <= viewer::kWideLineBytes)
        return;
    const std::int64_t first =
        std::max<std::int64_t>(m_horizontalOffset - m_textOrigin, 0) / m_charWidth;
    const std::int64_t columns = TextColumns();
    const auto column = static_cast<std::int64_t>(m_markColumn);
    const auto columnEnd = static_cast<std::int64_t>(m_markColumnEnd);
    if (column >= first && columnEnd <= first + columns)
        return;
    const std::int64_t target = std::max<std::int64_t>(column - columns / 4, 0);
    ScrollColumns(target - first);
}

bool CFileView::ShowMatch(text::LineIndex line, const viewer::FindCriteria& criteria)
{
    if (!GetTextBuf())
        return false;
    m_openedAt = criteria;
    if (line < 0)
        return FindFirst(criteria.text, criteria.matchCase, criteria.wholeWords);
    m_lastFoundLine = line - 1;
    if (FindNext(criteria.text, criteria.matchCase, criteria.wholeWords, false)
        && m_lastFoundLine == line) {
        ShowFound(criteria.text, criteria.matchCase);
        return true;
    }
    // A match that runs across the line's end: the line is shown, nothing in it marked.
    m_lastFoundLine = line;
    m_lastFoundColumn = 0;
    ScrollLines(line - m_firstLine);
    ClearMark();
    return false;
}

void CFileView::SetHighlightMatches(bool on)
{
    m_highlightMatches = on;
    viewport()->update();
}

// Reads the criteria and turns the meter on; false, with the meter off again, when the frame
// is busy or the search text is empty.
bool CFileView::BeginFind(viewer::FindCriteria& criteria)
{
    if (m_findHost.isBusy && m_findHost.isBusy())
        return false;
    SetMeter(1); // the busy sign while the search runs
    criteria = m_findHost.criteria ? m_findHost.criteria() : viewer::FindCriteria{};
    if (criteria.text.empty()) {
        SetMeter(0);
        return false;
    }
    return true;
}

void CFileView::OnFindFirst()
{
    viewer::FindCriteria criteria;
    if (!BeginFind(criteria))
        return;
    if (!FindFirst(criteria.text, criteria.matchCase, criteria.wholeWords))
        QApplication::beep();
    SetMeter(0);
}

void CFileView::OnFindNext()
{
    viewer::FindCriteria criteria;
    if (!BeginFind(criteria))
        return;
    if (!FindNext(criteria.text, criteria.matchCase, criteria.wholeWords, true)) {
        const auto answer = QMessageBox::warning(window(), QStringLiteral("End of File Reached"),
            QStringLiteral("Search from Top of File?"), QMessageBox::Yes | QMessageBox::No);
        if (answer == QMessageBox::Yes)
            OnFindFirst();
    }
    SetMeter(0);
}

void CFileView::SetMeter(int percent) const
{
    if (m_findHost.meter)
        m_findHost.meter->SetMeter(percent);
}

} // namespace viewer
