#include "app/shell/RulerDlg.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace app {
namespace {

// Where the column (1-based) starts on the scale: the width of the units before it.
int ColumnLeft(const QFontMetrics& metrics, int column)
{
    return metrics.horizontalAdvance(CRulerDlg::UnitsLine().left(column - 1));
}

} // namespace

CRulerDlg::CRulerDlg(const QFont& font, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Trawlix Ruler"));
    setFont(font);
    setBackgroundRole(QPalette::Window);
    setAutoFillBackground(true);
    setFixedSize(sizeHint());
}

// The view draws its text from the window's edge on; so does the scale.
QSize CRulerDlg::sizeHint() const
{
    const QFontMetrics metrics(font(), this);
    return {ColumnLeft(metrics, static_cast<int>(UnitsLine().size()) + 1), 2 * metrics.height()};
}

// Digit by digit, each at its column: a space of the tens line is narrower than a digit in a
// proportional font, so the tens drawn as a line of text would stand left of their columns.
void CRulerDlg::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    const QFontMetrics metrics(font(), this);
    const QString* lines[] = {&TensLine(), &UnitsLine()};
    for (int row = 0; row < 2; ++row) {
        const int baseline = row * metrics.height() + metrics.ascent();
        const QString& line = *lines[row];
        for (int column = 1; column <= line.size(); ++column)
            if (line[column - 1] != QLatin1Char(' '))
                painter.drawText(ColumnLeft(metrics, column), baseline, line.mid(column - 1, 1));
    }
}

const QString& CRulerDlg::TensLine()
{
    static const QString line = [] {
        // Columns count from 1 and indexes from 0, so the 1 for column 10 goes to index 9 and the
        // 8 to index 79, the last one.
        QString text(80, QLatin1Char(' '));
        for (int tens = 1; tens <= 8; ++tens)
            text[tens * 10 - 1] = QLatin1Char(static_cast<char>('0' + tens));
        return text;
    }();
    return line;
}

const QString& CRulerDlg::UnitsLine()
{
    static const QString line = [] {
        QString text;
        // Column 10 gives 0, which stands right below its tens digit.
        for (int column = 1; column <= 80; ++column)
            text += QLatin1Char(static_cast<char>('0' + column % 10));
        return text;
    }();
    return line;
}

void CRulerDlg::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape)
        close();
    else
        QWidget::keyPressEvent(event);
}

// The window manager keeps clicks on the caption to itself; a right-click anywhere on the
// ruler closes it.
void CRulerDlg::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton)
        close();
    else
        QWidget::mouseReleaseEvent(event);
}

void CRulerDlg::closeEvent(QCloseEvent* event)
{
    // Emitted while the ruler still exists, so a directly connected receiver can still use it.
    emit closed();
    QWidget::closeEvent(event);
}

} // namespace app
