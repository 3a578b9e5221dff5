#include "app/status/StsMtr.h"

#include "ui/CommandIds.h"

#include <QLabel>
#include <QPainter>
#include <QStyleOption>

namespace app {

namespace {

// Pane 1 is as wide as its indicator's string, 108 spaces.
constexpr int kPositionPaneSpaces = 108;
const QString kIdleText = QStringLiteral("Ready");

} // namespace

CStsMtr::CStsMtr(QWidget* parent)
    : QStatusBar(parent), m_encodingCell(new QLabel(this)), m_positionPane(new QWidget(this))
{
    m_encodingCell->setObjectName(QStringLiteral("EncodingIndicator"));
    m_encodingCell->setVisible(false);
    addPermanentWidget(m_encodingCell);
    m_positionPane->setObjectName(QStringLiteral("PositionIndicator"));
    m_positionPane->setFixedWidth(
        fontMetrics().horizontalAdvance(QString(kPositionPaneSpaces, u' ')));
    addPermanentWidget(m_positionPane);
    // Pane 0 shows the idle text whenever no prompt or message stands there.
    connect(this, &QStatusBar::messageChanged, this, [this](const QString& message) {
        if (message.isEmpty())
            showMessage(m_idleText);
    });
    SetIdleText(kIdleText);
}

void CStsMtr::SetEncodingText(const QString& text)
{
    m_encodingCell->setText(text);
    m_encodingCell->setVisible(!text.isEmpty());
}

QString CStsMtr::GetEncodingText() const
{
    return m_encodingCell->text();
}

void CStsMtr::SetIdleText(const QString& text)
{
    m_idleText = text;
    if (m_percent == 0)
        showMessage(m_idleText);
}

void CStsMtr::ResetIdleText()
{
    SetIdleText(kIdleText);
}

QRect CStsMtr::GetItemRect(int pane) const
{
    const QRect position = m_positionPane->geometry();
    if (pane == 1)
        return position;
    const int gap = style()->pixelMetric(QStyle::PM_LayoutHorizontalSpacing, nullptr, this);
    return QRect(QPoint(0, position.top()),
        QPoint(position.left() - std::max(gap, 2) - 1, position.bottom()));
}

QRect CStsMtr::MeterRect(const QRect& pane, int percent)
{
    const int left = pane.left() + 1;
    const int top = pane.top() + 1;
    const int right = pane.left() + pane.width(); // one past the pane, as a window rectangle
    const int bottom = pane.top() + pane.height() - 1;
    // The product comes first and the division truncates; a value outside 0..100 is held to it
    // so that the bar never leaves the pane.
    const unsigned share = static_cast<unsigned>(std::clamp(percent, 0, 100));
    const int barRight = left + static_cast<int>(static_cast<unsigned>(right - left) * share / 100u);
    return QRect(QPoint(left, top), QPoint(barRight - 1, bottom - 1));
}

void CStsMtr::SetMeter(int percent)
{
    const QRect pane = GetItemRect(0);
    if (percent != 0) {
        if (m_percent == 0) {
            showMessage(QStringLiteral(" "));
            repaint();
        }
        update(pane);
    } else {
        update();
    }
    m_percent = percent;
    m_drawnPercent = percent == 0 ? 0 : std::max(m_drawnPercent, percent);
    repaint();
}

void CStsMtr::SetPositionText(const QString& text)
{
    if (text == m_positionText)
        return;
    m_positionText = text;
    update(GetItemRect(1));
}

QString CStsMtr::GetPaneText() const
{
    return currentMessage();
}

void CStsMtr::paintEvent(QPaintEvent* event)
{
    if (m_percent != 0) {
        PaintMeter();
        return;
    }
    QStatusBar::paintEvent(event);
    PaintPanes();
}

void CStsMtr::PaintPanes()
{
    QPainter painter(this);
    const QRect pane = GetItemRect(1);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(pane.adjusted(3, 0, -3, 0), Qt::AlignLeft | Qt::AlignVCenter,
        m_positionText);
}

void CStsMtr::PaintMeter()
{
    QPainter painter(this);
    // The highlight colour of the desktop's theme, which stands out on its status bar.
    painter.fillRect(MeterRect(GetItemRect(0), m_drawnPercent), palette().color(QPalette::Highlight));
}

} // namespace app
