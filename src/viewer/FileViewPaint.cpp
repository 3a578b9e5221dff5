// Painting of CFileView: the line-number gutter, the text of the visible rows, the selected
// lines and the found-text mark. Only rows inside the update rectangle are drawn.
#include "viewer/FileView.h"

#include <QPaintEvent>
#include <QPainter>

#include <algorithm>

namespace {

const QColor kGutterGrey(192, 192, 192);

// Inverts the colours under the rectangle; inverting twice restores them.
void InvertRect(QPainter& painter, const QRect& rect)
{
    painter.save();
    painter.setCompositionMode(QPainter::CompositionMode_Difference);
    painter.fillRect(rect, Qt::white);
    painter.restore();
}

} // namespace

void CFileView::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    painter.setFont(m_screenFont);
    const QRect update = event->rect();
    const viewer::RowSpan rows =
        viewer::RowsToPaint(update.top(), update.top() + update.height(), m_lineHeight);
    if (m_lineNumbers)
        PaintGutter(painter, update, rows);
    PaintText(painter, update, rows);
    PaintMark(painter);
}

void CFileView::PaintGutter(QPainter& painter, const QRect& update, viewer::RowSpan rows)
{
    const int left = -m_horizontalOffset;
    const int right = left + m_gutterWidth;
    painter.fillRect(QRect(QPoint(left, update.top()), QPoint(right - 1, update.bottom())),
        kGutterGrey);
    painter.setPen(Qt::black);
    painter.drawLine(right, update.top(), right, update.bottom());
    for (int i = 0; i < static_cast<int>(m_visibleLines.size()); ++i) {
        if (!rows.Contains(i))
            continue;
        const std::string number = viewer::GutterText(m_firstLine + i);
        painter.drawText(left, RowTop(i) + m_ascent, QString::fromLatin1(number));
    }
}

void CFileView::PaintText(QPainter& painter, const QRect& update, viewer::RowSpan rows)
{
    const int left = m_lineNumbers ? m_gutterWidth - m_horizontalOffset + 1 : -m_horizontalOffset;
    const QRect area(QPoint(left, update.top()), update.bottomRight());
    painter.fillRect(area, Qt::white);
    painter.setPen(palette().color(QPalette::WindowText));
    const text::LineIndex low = std::min(m_anchorLine, m_endLine);
    const text::LineIndex high = std::max(m_anchorLine, m_endLine);
    for (int i = 0; i < static_cast<int>(m_visibleText.size()); ++i) {
        if (!rows.Contains(i))
            continue;
        painter.drawText(left, RowTop(i) + m_ascent, m_visibleText[i]);
        const text::LineIndex line = m_firstLine + i;
        if (low <= line && line <= high)
            InvertRect(painter, QRect(QPoint(left, RowTop(i)),
                                    QPoint(area.right(), RowTop(i + 1) - 1)));
    }
}

void CFileView::PaintMark(QPainter& painter)
{
    const QRect mark = MarkRect();
    if (!mark.isEmpty())
        InvertRect(painter, mark);
}

// Where the mark shows on screen; empty without a mark or when its line is not shown. It is
// measured from the text origin, one pixel left of where the text is drawn.
QRect CFileView::MarkRect() const
{
    const auto shown = static_cast<text::LineIndex>(m_visibleLines.size());
    if (!m_markText || m_markLine < m_firstLine || m_markLine > m_firstLine + shown - 1)
        return {};
    const int row = static_cast<int>(m_markLine - m_firstLine);
    const int x0 = m_textOrigin - m_horizontalOffset;
    return QRect(QPoint(x0 + m_markStart, RowTop(row)), QPoint(x0 + m_markEnd - 1, RowTop(row + 1) - 1));
}
