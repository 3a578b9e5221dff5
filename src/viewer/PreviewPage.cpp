/*
 * Shows one sheet of a print job as a widget of fixed size. SetPage and SetScale store their value
 * and schedule a repaint; paintEvent then draws the surroundings and leaves the sheet to
 * PaintPaper, which calls the page painter with printer pixels mapped to the screen.
 */
#include "viewer/PreviewPage.h"

#include <QPaintEvent>
#include <QPainter>

#include <cmath>

namespace viewer {

PreviewPage::PreviewPage(const QPageLayout& layout, int resolution, PagePainter paintPage,
    QWidget* parent)
    : QWidget(parent),
      m_paper(layout.fullRectPixels(resolution)),
      m_printable(layout.paintRectPixels(resolution)),
      m_paintPage(std::move(paintPage))
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    SetScale(m_scale);
}

void PreviewPage::SetPage(int page)
{
    if (page == m_page)
        return;
    m_page = page;
    update();
}

void PreviewPage::SetScale(double scale)
{
    m_scale = scale;
    // Rounded up so that a part pixel keeps its place: 2481 printer pixels at 0.1 take 249.
    const QSize sheet(static_cast<int>(std::ceil(m_paper.width() * scale)),
        static_cast<int>(std::ceil(m_paper.height() * scale)));
    setFixedSize(sheet + QSize(2 * kBorder, 2 * kBorder));
    update();
}

void PreviewPage::PaintPaper(QPainter& painter, double scale) const
{
    painter.save();
    painter.scale(scale, scale);
    painter.fillRect(m_paper, Qt::white);
    painter.translate(m_printable.topLeft() - m_paper.topLeft());
    m_paintPage(painter, m_page);
    painter.restore();
}

void PreviewPage::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.fillRect(event->rect(), palette().dark());
    const QRect sheet(kBorder, kBorder, width() - 2 * kBorder, height() - 2 * kBorder);
    painter.fillRect(sheet.translated(3, 3), palette().shadow());
    // The clip keeps the page's printing off the border and the shadow.
    painter.setClipRect(event->rect() & sheet);
    painter.translate(sheet.topLeft());
    PaintPaper(painter, m_scale);
}

} // namespace viewer
