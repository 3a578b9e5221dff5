// The found-text mark of CFileView, and the found line shown with its mark.
#include "viewer/FileView.h"

#include "platform/CodePage.h"
#include "text/TextBuf.h"
#include "ui/TextCodec.h"

#include <QFontMetrics>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace viewer {

bool CFileView::MarkText(std::string_view lineText, std::string_view text, text::LineIndex line,
    bool matchCase, std::size_t from)
{
    if (m_markText)
        viewport()->update(MarkRect());
    m_markText.reset();
    m_markLine = 0;
    m_markStart = 0;
    m_markEnd = 0;
    m_markColumn = 0;
    m_markColumnEnd = 0;
    if (text.empty())
        return false;
    std::string haystack(lineText);
    std::string needle(text);
    if (!matchCase) {
        // The text of a decoded file (of UTF-8 for a text beyond ASCII) is found with its
        // letters folded by Unicode's rules.
        const text::CTextBuf* buffer = GetTextBuf();
        const auto fold = buffer != nullptr && buffer->FoldsUnicode(needle)
                              ? platform::UpperCaseUnicodeInPlace
                              : platform::UpperCaseInPlace;
        fold(haystack.data(), haystack.size());
        fold(needle.data(), needle.size());
    }
    m_markText = std::string(text);
    m_markLine = line;
    m_markMatchCase = matchCase;
    const std::size_t found = haystack.find(needle, from);
    if (found != std::string::npos) {
        m_markColumn = found;
        m_markColumnEnd = found + text.size();
        m_markStart = TextWidth(lineText, found);
        m_markEnd = TextWidth(lineText, found + text.size()) + Overhang(text);
        viewport()->update(MarkRect());
    }
    return true;
}

// How far the last glyph of the text reaches right of its advance (a bold W's does): the mark
// covers that ink too.
std::int64_t CFileView::Overhang(std::string_view text) const
{
    const QString decoded = ui::DecodedLine(text);
    if (decoded.isEmpty())
        return 0;
    const QFontMetrics metrics(m_screenFont, viewport());
    return std::max(0, -metrics.rightBearing(decoded.back()));
}

// The window from the column at the view's left edge: the text origin lies that far left of
// it once the gutter has scrolled away.
viewer::ByteWindow CFileView::ShownWindow(std::string_view line) const
{
    return viewer::WideLineWindow(line, m_horizontalOffset - m_textOrigin, m_charWidth,
                                  viewport()->width());
}

void CFileView::ClearMark()
{
    MarkText({}, {}, 0, false);
}

void CFileView::ShowMarked(text::LineIndex line, std::string_view text, bool matchCase,
    std::size_t from)
{
    ScrollLines(line - m_firstLine);
    const text::LineIndex row = line - m_firstLine;
    if (row < 0 || row >= static_cast<text::LineIndex>(m_visibleLines.size()))
        return;
    if (text.empty())
        ClearMark();
    else
        MarkText(m_visibleLines[static_cast<std::size_t>(row)], text, line, matchCase, from);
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

// A short line is measured as the paint draws it, the whole line shaped at once: the widths of
// its pieces, each rounded on its own, add up to less than the drawn text in many fonts.
std::int64_t CFileView::TextWidth(std::string_view line, std::size_t bytes) const
{
    const QFontMetrics metrics(m_screenFont, viewport());
    if (line.size() <= viewer::kWideLineBytes) {
        QTextLayout layout(ui::DecodedLine(line), m_screenFont, viewport());
        layout.beginLayout();
        const QTextLine shaped = layout.createLine();
        layout.endLayout();
        const auto cursor = static_cast<int>(ui::DecodedLine(line.substr(0, bytes)).size());
        return static_cast<std::int64_t>(std::ceil(shaped.cursorToX(cursor)));
    }
    const viewer::ByteWindow window = ShownWindow(line);
    const std::int64_t width = m_charWidth;
    if (bytes <= window.begin)
        return static_cast<std::int64_t>(bytes) * width;
    const std::size_t inside = std::min(bytes, window.end);
    const std::int64_t windowStart = static_cast<std::int64_t>(window.begin) * width;
    const std::int64_t drawn = metrics.horizontalAdvance(
        ui::DecodedLine(line.substr(window.begin, inside - window.begin)));
    return windowStart + drawn + static_cast<std::int64_t>(bytes - inside) * width;
}

} // namespace viewer
