/*
 * Keeps a child widget over its pane, sized with it, and shows it only while the focus is on the
 * pane or a widget inside it.
 */
#include "app/FocusFrame.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>

namespace app {

namespace {
constexpr int kWidth = 2;
}

FocusFrame::FocusFrame(QWidget* pane) : QWidget(pane), m_pane(pane)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    hide();
    pane->installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this,
        [this](QWidget*, QWidget* now) { FollowFocus(now); });
}

bool FocusFrame::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_pane && event->type() == QEvent::Resize)
        setGeometry(m_pane->rect());
    return QWidget::eventFilter(watched, event);
}

void FocusFrame::FollowFocus(QWidget* now)
{
    // isAncestorOf() is false for the pane itself, hence the separate test; a null widget hides
    // the frame.
    const bool inPane = now && (now == m_pane || m_pane->isAncestorOf(now));
    if (inPane) {
        setGeometry(m_pane->rect());
        raise();
    }
    setVisible(inPane);
}

void FocusFrame::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(QPen(palette().color(QPalette::Highlight), kWidth));
    // Half the pen lies outside its path: 2 wide, it is drawn in by 1.
    painter.drawRect(QRectF(rect()).adjusted(kWidth / 2.0, kWidth / 2.0, -kWidth / 2.0,
        -kWidth / 2.0));
}

} // namespace app
