// Mouse input of CFileView: a double-click picks the word under the pointer, marks it and
// tells the owner.
#include "viewer/FileView.h"

#include "viewer/WordPick.h"

#include <QMouseEvent>

namespace viewer {

void CFileView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QAbstractScrollArea::mouseDoubleClickEvent(event);
    OnLButtonDblClk(event->position().toPoint());
}

void CFileView::OnLButtonDblClk(QPoint point)
{
    const int row = point.y() / m_lineHeight;
    if (point.y() < 0 || row > static_cast<int>(m_visibleLines.size()) - 1)
        return;
    const std::string_view text = m_visibleLines[static_cast<std::size_t>(row)];
    const std::int64_t x = m_horizontalOffset - m_textOrigin + point.x();
    const std::size_t column = viewer::ColumnAt(
        x, text.size(), [this, text](std::size_t bytes) { return TextWidth(text, bytes); });
    const std::string word = viewer::WordAt(text, column);
    MarkText(text, word, m_firstLine + row, true);
    emit wordPicked();
    setFocus();
}

} // namespace viewer
