/*
 * Paints a change in two steps: the style draws the row without its text, then PaintPairLine draws
 * the old and new lines inside the text area. The change's data roles supply both texts, the
 * shared start of the change and its two lengths. IsChange decides in both paint and sizeHint, so
 * the rows painted as pairs are the rows given the height for two lines.
 */
#include "results/ReplaceChangeDelegate.h"

#include <QApplication>
#include <QPainter>

#include <algorithm>

namespace results {
namespace {

bool IsChange(const QModelIndex& index)
{
    return index.data(change::kBeforeRole).isValid();
}

// One line of the pair: the prefix, then the text with length characters from mark shaded.
void PaintPairLine(QPainter& painter, const QRect& rect, const QString& prefix,
                   const QString& text, int mark, int length, const QColor& shade)
{
    const QFontMetrics metrics(painter.font());
    int x = rect.left();
    const int baseline = rect.top() + metrics.ascent();
    painter.drawText(x, baseline, prefix);
    x += metrics.horizontalAdvance(prefix);
    // Mark and length count QString characters. For "foo bar" with mark 4 and length 3, the head
    // is "foo ", the shaded part "bar" and the rest empty.
    const QString head = text.left(mark);
    const QString marked = text.mid(mark, length);
    painter.drawText(x, baseline, head);
    x += metrics.horizontalAdvance(head);
    // An empty change still shows where it is.
    const int markedWidth = metrics.horizontalAdvance(marked);
    // Filled before the marked text is drawn, so the letters stay on top of the shade. An empty
    // change gets a strip two pixels wide, which does not move the text after it.
    painter.fillRect(QRect(x, rect.top(), std::max(markedWidth, 2), metrics.height()), shade);
    painter.drawText(x, baseline, marked);
    x += markedWidth;
    painter.drawText(x, baseline, text.mid(mark + length));
}

} // namespace

void ReplaceChangeDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                  const QModelIndex& index) const
{
    if (!IsChange(index)) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    // With the text emptied, the style still draws the background, selection and check box but
    // leaves the text area free.
    item.text.clear();
    const QWidget* widget = option.widget;
    QStyle* style = widget != nullptr ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &item, painter, widget);
    const QRect textRect = style->subElementRect(QStyle::SE_ItemViewItemText, &item, widget);
    const int mark = index.data(change::kMarkRole).toInt();
    const QString number = QString::number(index.data(change::kLineRole).toLongLong() + 1);
    const QFontMetrics metrics(option.font);
    // The view uses one painter for many rows, so the clip and pen set here must be undone. The
    // clip keeps long lines inside the text area.
    painter->save();
    painter->setClipRect(textRect);
    painter->setPen(option.palette.color(option.state & QStyle::State_Selected
                                             ? QPalette::HighlightedText
                                             : QPalette::Text));
    QRect line = textRect;
    line.setHeight(metrics.height());
    PaintPairLine(*painter, line, number + QStringLiteral(" - "),
                  index.data(change::kBeforeRole).toString(), mark,
                  index.data(change::kOldLengthRole).toInt(), QColor(255, 0, 0, 60));
    line.translate(0, metrics.height());
    PaintPairLine(*painter, line, QString(number.size(), u' ') + QStringLiteral(" + "),
                  index.data(change::kAfterRole).toString(), mark,
                  index.data(change::kNewLengthRole).toInt(), QColor(0, 170, 0, 70));
    painter->restore();
}

QSize ReplaceChangeDelegate::sizeHint(const QStyleOptionViewItem& option,
                                      const QModelIndex& index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    // Two text lines and four spare pixels: a font 16 high asks for at least 36.
    if (IsChange(index))
        size.setHeight(std::max(size.height(), 2 * QFontMetrics(option.font).height() + 4));
    return size;
}

} // namespace results
