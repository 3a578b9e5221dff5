/*
 * Shows a two-line column scale in a small tool window that sizes itself to the text. The two
 * lines are built once and shared by all rulers. Escape and a right-click both go through close(),
 * so closeEvent is the one place that announces the end.
 */
#include "app/shell/RulerDlg.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace app {

CRulerDlg::CRulerDlg(const QFont& font, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_scale(new QLabel(TensLine() + QLatin1Char('\n') + UnitsLine(), this))
{
    // Closing destroys the object, so it must be created with new, and a pointer to it must not be
    // used after closed().
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Trawlix Ruler"));
    m_scale->setFont(font);
    m_scale->setTextFormat(Qt::PlainText);
    // The view draws its text from the window's edge on; so does the scale.
    m_scale->setContentsMargins(0, 0, 0, 0);
    m_scale->setIndent(0);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_scale);
    layout->setSizeConstraint(QLayout::SetFixedSize);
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
