// Painting of CFileView: the line-number gutter (as wide as the file's largest number, in place
// while the text scrolls sideways), the text of the visible rows, the selected lines and the
// found-text mark. Only rows inside the update rectangle are drawn. Every colour
// comes from the palette, so the view follows the desktop's theme, dark or light; the gutter
// has the colours of a button face. A wide line is drawn from its window at the horizontal
// offset only.
#include "viewer/FileView.h"

#include "ui/MatchShade.h"
#include "ui/TextCodec.h"

#include <QPaintEvent>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>

namespace viewer {

void CFileView::paintEvent(QPaintEvent* event)
{
    RefetchStaleLines();
    QPainter painter(viewport());
    painter.setFont(m_screenFont);
    const QRect update = event->rect();
    const viewer::RowSpan rows =
        viewer::RowsToPaint(update.top(), update.top() + update.height(), m_lineHeight);
    if (m_printSettings.lineNumbers) {
        PaintGutter(painter, update, rows);
        // The gutter stays where it is when the text scrolls sideways: the text passes under
        // its right edge.
        painter.setClipRect(QRect(QPoint(m_gutterWidth + 1, update.top()), update.bottomRight()));
    }
    PaintText(painter, update, rows);
    PaintMark(painter);
}

void CFileView::PaintGutter(QPainter& painter, const QRect& update, viewer::RowSpan rows)
{
    const int right = m_gutterWidth;
    painter.fillRect(QRect(QPoint(0, update.top()), QPoint(right - 1, update.bottom())),
        viewport()->palette().color(QPalette::Button));
    painter.setPen(viewport()->palette().color(QPalette::ButtonText));
    painter.drawLine(right, update.top(), right, update.bottom());
    // Numbers end a gap short of the strip's edge, right-aligned by their drawn width: the
    // padding spaces of a proportional font are narrower than its digits.
    const QFontMetrics metrics = painter.fontMetrics();
    const int numbersRight = right - GutterGap();
    for (int i = 0; i < static_cast<int>(m_visibleLines.size()); ++i) {
        if (!rows.Contains(i))
            continue;
        const QString number = QString::fromLatin1(viewer::GutterText(m_firstLine + i));
        painter.drawText(numbersRight - metrics.horizontalAdvance(number), RowTop(i) + m_ascent,
                         number);
    }
}

// Selected lines are drawn in the palette's highlight colours from the text's left edge to the
// right edge of the update rectangle.
void CFileView::PaintText(QPainter& painter, const QRect& update, viewer::RowSpan rows)
{
    const int left = std::max(viewer::ClampToScreen(TextLeft()), update.left() - 1);
    const QRect area(QPoint(left, update.top()), update.bottomRight());
    const QPalette& colours = viewport()->palette();
    painter.fillRect(area, colours.color(QPalette::Base));
    const bool highlight = m_highlightMatches && m_viewHost.criteria
                           && m_highlighter.SetCriteria(m_viewHost.criteria());
    for (int i = 0; i < static_cast<int>(m_visibleText.size()); ++i) {
        if (!rows.Contains(i))
            continue;
        const bool selected = m_selection.Covers(m_firstLine + i);
        if (selected)
            painter.fillRect(QRect(QPoint(left, RowTop(i)), QPoint(area.right(), RowTop(i + 1) - 1)),
                colours.color(QPalette::Highlight));
        painter.setPen(colours.color(selected ? QPalette::HighlightedText : QPalette::Text));
        if (!selected && highlight && PaintMatches(painter, i))
            continue;
        DrawRowText(painter, i);
    }
}

// A short line is drawn whole; of a wide one only its window, from its first byte's column.
void CFileView::DrawRowText(QPainter& painter, int row)
{
    const auto index = static_cast<std::size_t>(row);
    const std::string_view line = m_visibleLines[index];
    const int baseline = RowTop(row) + m_ascent;
    if (line.size() <= viewer::kWideLineBytes) {
        painter.drawText(viewer::ClampToScreen(TextLeft()), baseline, m_visibleText[index]);
        return;
    }
    const viewer::ByteWindow window = ShownWindow(line);
    ui::DecodeLine(line.substr(window.begin, window.end - window.begin), m_windowText);
    const std::int64_t x = TextLeft() + static_cast<std::int64_t>(window.begin) * m_charWidth;
    painter.drawText(viewer::ClampToScreen(x), baseline, m_windowText);
}

// A short row with matches of the find text: each on the match shade behind its text, and the
// text; false, drawing nothing, for a row without one (or a wide one, drawn by its window). The
// row is shaped once, for both the places of the matches and the text, so a highlighted row
// costs what a plain one does.
bool CFileView::PaintMatches(QPainter& painter, int row)
{
    const auto index = static_cast<std::size_t>(row);
    const std::string_view line = m_visibleLines[index];
    if (line.size() > viewer::kWideLineBytes)
        return false;
    const std::vector<search::MatchSpan>& spans = m_highlighter.SpansIn(line);
    if (spans.empty())
        return false;
    QTextLayout layout(m_visibleText[index], painter.font(), painter.device());
    layout.beginLayout();
    const QTextLine shaped = layout.createLine();
    layout.endLayout();
    const auto x = [&](std::size_t bytes) {
        return shaped.cursorToX(static_cast<int>(ui::DecodedLine(line.substr(0, bytes)).size()));
    };
    const QColor shade = ui::MatchShade(viewport()->palette());
    const auto origin = static_cast<qreal>(TextLeft());
    for (const search::MatchSpan& span : spans) {
        const qreal begin = x(span.begin);
        painter.fillRect(QRectF(origin + begin, RowTop(row), x(span.end) - begin, m_lineHeight),
                         shade);
    }
    const auto left = static_cast<qreal>(viewer::ClampToScreen(TextLeft()));
    layout.draw(&painter, QPointF(left, RowTop(row) + m_ascent - shaped.ascent()));
    return true;
}

// The found text shows in the colours its line does not have: highlighted on a plain line,
// plain on a selected one.
void CFileView::PaintMark(QPainter& painter)
{
    const QRect mark = MarkRect();
    if (mark.isEmpty())
        return;
    const int row = static_cast<int>(m_markLine - m_firstLine);
    const bool selected = m_selection.Covers(m_markLine);
    const QPalette& colours = viewport()->palette();
    painter.save();
    painter.setClipRect(mark, Qt::IntersectClip);
    painter.fillRect(mark, colours.color(selected ? QPalette::Base : QPalette::Highlight));
    painter.setPen(colours.color(selected ? QPalette::Text : QPalette::HighlightedText));
    DrawRowText(painter, row);
    painter.restore();
}

// The text is drawn one pixel right of the gutter's border.
std::int64_t CFileView::TextLeft() const
{
    return m_printSettings.lineNumbers ? m_gutterWidth - m_horizontalOffset + 1 : -m_horizontalOffset;
}

// Where the mark shows on screen; empty without a mark or when its line is not shown. It stands
// where its text is drawn.
QRect CFileView::MarkRect() const
{
    const auto shown = static_cast<text::LineIndex>(m_visibleLines.size());
    if (!m_markText || m_markLine < m_firstLine || m_markLine > m_firstLine + shown - 1)
        return {};
    const int row = static_cast<int>(m_markLine - m_firstLine);
    std::int64_t start = m_markStart;
    std::int64_t end = m_markEnd;
    const std::string_view line = m_visibleLines[static_cast<std::size_t>(row)];
    if (line.size() > viewer::kWideLineBytes) {
        // Measured in the window the paint draws now.
        start = TextWidth(line, m_markColumn);
        end = TextWidth(line, m_markColumnEnd);
    }
    const std::int64_t x0 = TextLeft();
    return QRect(QPoint(viewer::ClampToScreen(x0 + start), RowTop(row)),
                 QPoint(viewer::ClampToScreen(x0 + end - 1), RowTop(row + 1) - 1));
}

} // namespace viewer
