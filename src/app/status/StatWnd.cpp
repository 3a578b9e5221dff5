#include "app/status/StatWnd.h"

#include "ui/CommandIds.h"

#include <QMouseEvent>
#include <QPainter>

namespace app {

CStatWnd::CStatWnd(QWidget* parent) : QWidget(parent) {}

void CStatWnd::SetOwner(int controlId, std::function<void(int)> owner)
{
    m_controlId = controlId;
    m_owner = std::move(owner);
}

void CStatWnd::SetText(const QString& text)
{
    m_text = text;
    update();
}

QRect CStatWnd::BevelRect(const QRect& client)
{
    const int w = static_cast<int>(0.1 * client.width());
    const int h = static_cast<int>(0.1 * client.height());
    const int inset = std::min(w, h);
    return client.adjusted(inset, inset, -inset, -inset);
}

// A raised button face in the palette's colours, so that the cell follows the desktop's theme.
void CStatWnd::paintEvent(QPaintEvent*)
{
    const QPalette& colours = palette();
    QPainter painter(this);
    painter.fillRect(rect(), colours.color(QPalette::Button));
    const QRect bevel = BevelRect(rect());
    // Window rectangles end one pixel past their last row and column; the lines run on those
    // outer edges, and each line leaves out its end point.
    const int left = bevel.left();
    const int top = bevel.top();
    const int right = bevel.left() + bevel.width();
    const int bottom = bevel.top() + bevel.height();
    painter.setPen(colours.color(QPalette::Light));
    painter.drawLine(left, bottom, left, top + 1);
    painter.drawLine(left, top, right - 1, top);
    painter.setPen(colours.color(QPalette::Dark));
    painter.drawLine(right, top, right, bottom - 1);
    painter.drawLine(right, bottom, left + 1, bottom);
    painter.setPen(colours.color(QPalette::ButtonText));
    painter.drawText(bevel, Qt::AlignCenter | Qt::TextSingleLine, m_text);
}

void CStatWnd::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton && m_owner)
        m_owner(ui::id::kChangeDirectory);
    QWidget::mouseReleaseEvent(event);
}

} // namespace app
