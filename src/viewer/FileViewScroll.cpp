// Scrolling of CFileView: by lines, by character widths, by the scroll bars and by the wheel.
#include "viewer/FileView.h"

#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <cstdlib>

namespace viewer {

namespace {

// Lines per wheel notch, as desktop programs scroll.
constexpr int kWheelLines = 3;
constexpr int kWheelColumns = 6;
// Moves of up to this many lines shift the pixels; longer ones repaint the view.
constexpr text::LineIndex kPixelScrollLimit = 2;

} // namespace

void CFileView::ScrollLines(text::LineIndex n)
{
    const text::LineIndex before = m_firstLine;
    const text::LineIndex after = viewer::ScrolledFirstLine(m_firstLine, n, m_lineCount);
    if (after == before && n != 0)
        return;
    m_firstLine = after;
    LoadVisibleLines();
    if (std::abs(n) > kPixelScrollLimit) {
        viewport()->repaint();
    } else {
        const int dy = static_cast<int>(before - after) * m_lineHeight;
        viewport()->scroll(0, dy);
        // The rows uncovered at the top or the bottom, painted now.
        const int height = viewport()->height();
        const QRect uncovered = dy < 0 ? QRect(0, height + dy, viewport()->width(), -dy)
                                       : QRect(0, 0, viewport()->width(), dy);
        viewport()->repaint(uncovered);
    }
    SetVerticalPosition();
    FollowAfterScroll();
}

void CFileView::ScrollColumns(std::int64_t n)
{
    const std::int64_t offset = viewer::ScrolledOffset(m_horizontalOffset, n, m_charWidth);
    if (n < 0 && offset == m_horizontalOffset)
        return;
    m_horizontalOffset = offset;
    viewport()->repaint();
    SetHorizontalPosition();
}

// Positions are set as values: a slider position set by the program would come back as a
// thumb move and scroll again.
void CFileView::SetVerticalPosition()
{
    verticalScrollBar()->setValue(viewer::VerticalPosition(m_firstLine, m_lineCount));
}

// While the widest visible line fits 4096 columns the bar keeps 0 .. 100 and the positions
// above; a wider one gets a range that covers it.
void CFileView::SetHorizontalPosition()
{
    QScrollBar* bar = horizontalScrollBar();
    m_wideBar = viewer::WideBarFor(static_cast<std::int64_t>(m_widestVisible), TextColumns());
    if (m_wideBar) {
        bar->setRange(0, m_wideBar->maximum);
        bar->setPageStep(m_wideBar->pageStep);
        bar->setValue(viewer::WidePosition(m_horizontalOffset, m_charWidth, *m_wideBar));
        return;
    }
    bar->setRange(0, viewer::kScrollRange);
    bar->setPageStep(0);
    bar->setValue(viewer::HorizontalPosition(m_horizontalOffset, m_charWidth));
}

// The whole character widths the text area shows.
int CFileView::TextColumns() const
{
    return std::max(viewport()->width() - m_textOrigin, 0) / m_charWidth;
}

// Runs while the bar has moved its slider for the action but not yet taken the value, so the
// position set here is the one that stays.
void CFileView::OnVScroll(int action)
{
    setFocus();
    switch (action) {
    case QAbstractSlider::SliderSingleStepSub:
        ScrollLines(-1);
        break;
    case QAbstractSlider::SliderSingleStepAdd:
        ScrollLines(1);
        break;
    case QAbstractSlider::SliderPageStepSub:
        ScrollLines(-m_rows);
        break;
    case QAbstractSlider::SliderPageStepAdd:
        ScrollLines(m_rows);
        break;
    case QAbstractSlider::SliderMove:
        m_firstLine = viewer::FirstLineAtThumb(verticalScrollBar()->sliderPosition(), m_lineCount);
        LoadVisibleLines();
        viewport()->update();
        break;
    default:
        break;
    }
    SetVerticalPosition();
    FollowAfterScroll();
}

void CFileView::OnHScroll(int action)
{
    setFocus();
    switch (action) {
    case QAbstractSlider::SliderSingleStepSub:
        ScrollColumns(-2);
        break;
    case QAbstractSlider::SliderSingleStepAdd:
        ScrollColumns(2);
        break;
    case QAbstractSlider::SliderPageStepSub:
        ScrollColumns(m_wideBar ? -TextColumns() : -30);
        break;
    case QAbstractSlider::SliderPageStepAdd:
        ScrollColumns(m_wideBar ? TextColumns() : 30);
        break;
    case QAbstractSlider::SliderMove: {
        const int position = horizontalScrollBar()->sliderPosition();
        ScrollColumns(m_wideBar ? viewer::WideColumnsToThumb(position, m_horizontalOffset,
                                                             m_charWidth, *m_wideBar)
                                : viewer::ColumnsToThumb(position, m_horizontalOffset,
                                                         m_charWidth));
        break;
    }
    default:
        break;
    }
    SetHorizontalPosition();
}

void CFileView::wheelEvent(QWheelEvent* event)
{
    // Touchpads send fractions of a notch; they add up until a whole one is reached.
    m_wheelRest += event->angleDelta();
    const QPoint notches(m_wheelRest.x() / QWheelEvent::DefaultDeltasPerStep,
        m_wheelRest.y() / QWheelEvent::DefaultDeltasPerStep);
    m_wheelRest -= notches * QWheelEvent::DefaultDeltasPerStep;
    if (notches.y() != 0)
        ScrollLines(-notches.y() * kWheelLines);
    if (notches.x() != 0)
        ScrollColumns(-notches.x() * kWheelColumns);
    event->accept();
}

// The bars' values never move the contents by themselves: every move goes through the
// actions above, which scroll by lines and columns.
void CFileView::scrollContentsBy(int, int) {}

} // namespace viewer
