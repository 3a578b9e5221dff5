// Line selection of CFileView by mouse and by keys, with automatic scrolling while a drag
// holds the pointer above or below the view, and Goto Selection.
#include "viewer/FileView.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimerEvent>

#include <algorithm>

namespace viewer {

namespace {

// Lines per arrow key and per auto-scroll step.
constexpr text::LineIndex kScrollStep = 2;
constexpr int kAutoScrollIntervalMs = 100;

} // namespace

void CFileView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QAbstractScrollArea::mousePressEvent(event);
    OnLButtonDown(event->position().toPoint(), event->modifiers().testFlag(Qt::ShiftModifier));
}

void CFileView::mouseMoveEvent(QMouseEvent* event)
{
    OnMouseMove(event->position().toPoint());
}

void CFileView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QAbstractScrollArea::mouseReleaseEvent(event);
    OnLButtonUp(event->position().toPoint());
}

// The pointer stays with the view from the press to the release (Qt grabs it for the
// pressed button), so moves and the release arrive even outside the view. A press below the
// last line selects nothing and starts no drag; with Shift it extends a marked selection from
// its anchor.
void CFileView::OnLButtonDown(QPoint point, bool shift)
{
    m_lastMouse = point;
    const text::LineIndex line = LineAt(point.y());
    const text::CTextBuf* buffer = GetTextBuf();
    setFocus(Qt::MouseFocusReason);
    if (buffer == nullptr || line >= buffer->GetLineCount()) {
        EditSelection([](viewer::LineSelection& selection) { selection.Clear(); });
        viewport()->repaint();
        return;
    }
    m_dragging = true;
    if (shift && m_selection.IsMarked())
        EditSelection([line](viewer::LineSelection& selection) { selection.MoveEndTo(line); });
    else
        EditSelection([line](viewer::LineSelection& selection) { selection.StartAt(line); });
    m_previousEnd = line;
    viewport()->repaint();
    viewport()->setCursor(Qt::UpArrowCursor);
}

void CFileView::OnMouseMove(QPoint point)
{
    m_lastMouse = point;
    if (!m_dragging)
        return;
    const text::LineIndex end = LineAt(point.y());
    EditSelection([end](viewer::LineSelection& selection) { selection.MoveEndTo(end); });
    if (point.y() < 0 || point.y() > viewport()->height()) {
        if (!m_autoScrollTimer.isActive())
            m_autoScrollTimer.start(kAutoScrollIntervalMs, this);
        if (!m_autoScrollRepainted) {
            viewport()->repaint();
            m_autoScrollRepainted = true;
        }
    } else {
        StopAutoScroll();
        if (end != m_previousEnd)
            RepaintRows(std::min(m_previousEnd, end), std::max(m_previousEnd, end));
    }
    m_previousEnd = end;
}

void CFileView::OnAutoScrollStep()
{
    const text::LineIndex step = m_lastMouse.y() < 0 ? -kScrollStep : kScrollStep;
    EditSelection([step](viewer::LineSelection& selection) { selection.MoveEndBy(step); });
    ScrollLines(step);
    m_previousEnd = m_selection.End();
}

void CFileView::OnLButtonUp(QPoint point)
{
    StopAutoScroll();
    if (!m_dragging)
        return;
    if (point.x() < 0 || point.y() > viewport()->height()) {
        EditSelection([](viewer::LineSelection& selection) { selection.CollapseToFirstLine(); });
    } else {
        const text::LineIndex end = LineAt(point.y());
        EditSelection([end](viewer::LineSelection& selection) { selection.MoveEndTo(end); });
    }
    m_dragging = false;
    viewport()->setCursor(Qt::ArrowCursor);
    viewport()->repaint();
}

void CFileView::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == m_autoScrollTimer.timerId())
        OnAutoScrollStep();
    QAbstractScrollArea::timerEvent(event);
}

void CFileView::StopAutoScroll()
{
    m_autoScrollTimer.stop();
    m_autoScrollRepainted = false;
}

// Repaints the rows of lines from .. to that are on screen, across the whole width.
void CFileView::RepaintRows(text::LineIndex from, text::LineIndex to)
{
    const text::LineIndex top = std::max(from, m_firstLine) - m_firstLine;
    const text::LineIndex bottom = std::min<text::LineIndex>(to - m_firstLine, m_rows);
    if (bottom < top)
        return;
    viewport()->repaint(0, RowTop(static_cast<int>(top)), viewport()->width(),
        RowTop(static_cast<int>(bottom - top + 1)));
}

void CFileView::keyPressEvent(QKeyEvent* event)
{
    if (!OnKeyDown(event->key(), event->modifiers().testFlag(Qt::ShiftModifier)))
        QAbstractScrollArea::keyPressEvent(event); // Left and Right scroll sideways there
}

bool CFileView::OnKeyDown(int key, bool shift)
{
    const viewer::LineSelection before = m_selection;
    viewer::LineSelection selection = m_selection;
    text::LineIndex scroll = 0;
    switch (key) {
    case Qt::Key_Escape:
        selection.Clear();
        break;
    case Qt::Key_Space:
        selection.StartAt(m_firstLine);
        break;
    case Qt::Key_PageUp:
        if (shift)
            selection.MoveEndBy(-m_rows);
        scroll = -m_rows;
        break;
    case Qt::Key_PageDown:
        if (shift)
            selection.MoveEndBy(m_rows);
        scroll = m_rows;
        break;
    case Qt::Key_End:
        if (shift)
            selection.ExtendToLast(m_lineCount - 1);
        scroll = m_lineCount - m_firstLine;
        break;
    case Qt::Key_Home:
        if (shift)
            selection.ExtendToFirst();
        scroll = -m_firstLine;
        break;
    case Qt::Key_Up:
        if (shift)
            selection.MoveEndBy(-kScrollStep);
        scroll = -kScrollStep;
        break;
    case Qt::Key_Down:
        if (shift)
            selection.MoveEndBy(kScrollStep);
        scroll = kScrollStep;
        break;
    default:
        return false;
    }
    SetSelection(selection);
    if (scroll != 0)
        ScrollLines(scroll);
    // A short scroll paints only the rows it uncovers: rows that stayed on screen may have
    // changed their selection too.
    if (m_selection != before)
        viewport()->update();
    return true;
}

void CFileView::OnGotoSelection()
{
    if (m_selection.IsMarked())
        ScrollLines(m_selection.Low() - m_firstLine);
}

} // namespace viewer
