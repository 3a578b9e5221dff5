/*
 * Paints the search pane's cells according to the kind a row reports. It knows the rows only
 * through the item data roles, so any model that answers them will do. A file's first cell goes to
 * PaintFile, its other cells to the standard painting, and rows under a file to PaintLine, which
 * relies on the positions of kSpansRole counting characters of the very text DisplayRole gives.
 */
#include "results/FoundRowDelegate.h"

#include "ui/MatchShade.h"

#include <QApplication>
#include <QPainter>

namespace results {
namespace {

int KindOf(const QModelIndex& index)
{
    // An index without this role reads as 0, which is kFile, and is painted as a file.
    return index.data(row::kKindRole).toInt();
}

} // namespace

int FoundRowDelegate::MarkerWidth(const QFontMetrics& metrics)
{
    // The place is as wide as a line of text is high, so the marker grows with the font.
    return metrics.height();
}

void FoundRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const
{
    if (KindOf(index) == row::kFile && index.column() == 0)
        PaintFile(painter, option, index);
    else if (KindOf(index) == row::kFile)
        QStyledItemDelegate::paint(painter, option, index);
    else
        PaintLine(painter, option, index);
}

// A file with lines under it: a triangle pointing down (open) or right (folded) before its name.
void FoundRowDelegate::PaintFile(QPainter* painter, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const
{
    const int fold = index.data(row::kFoldRole).toInt();
    if (fold == 0) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    const int marker = MarkerWidth(option.fontMetrics);
    QStyleOptionViewItem shifted = option;
    shifted.rect.setLeft(option.rect.left() + marker);
    QStyledItemDelegate::paint(painter, shifted, index);
    QStyleOptionViewItem branch = option;
    // The marker takes the strip the name was moved out of: with left 10 and a font height of 16
    // it covers pixels 10 to 25 and the name's cell starts at 26.
    branch.rect = QRect(option.rect.left(), option.rect.top(), marker, option.rect.height());
    // State_Children is what makes the style draw a triangle; State_Open turns it downwards.
    branch.state = QStyle::State_Children | QStyle::State_Enabled;
    if (fold == 1)
        branch.state |= QStyle::State_Open;
    const QStyle* style = option.widget ? option.widget->style() : QApplication::style();
    style->drawPrimitive(QStyle::PE_IndicatorBranch, &branch, painter, option.widget);
}

// A matching line "LINE: text" (a context line "LINE- text", or the "N more" row) indented under
// its file, each match on the lighter shade; a selected row takes the selection's colours.
void FoundRowDelegate::PaintLine(QPainter* painter, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const
{
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    const QString text = item.text;
    // Without its text the item draws just its background and selection. The shades go over that
    // and the text comes last, or the shades would cover it.
    item.text.clear();
    const QStyle* style = option.widget ? option.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &item, painter, option.widget);

    painter->save();
    QFont font = option.font;
    font.setItalic(KindOf(index) == row::kMore);
    painter->setFont(font);
    // Measured with the font that is drawn, italics included, so that the shades fall under their
    // characters.
    const QFontMetrics metrics(font);
    const QRect area = option.rect.adjusted(2 * MarkerWidth(metrics), 0, 0, 0);
    const bool selected = option.state & QStyle::State_Selected;
    const bool context = KindOf(index) == row::kContext;
    const QList<int> spans = index.data(row::kSpansRole).value<QList<int>>();
    if (!selected) {
        const QColor shade = ui::MatchShade(option.palette);
        // Positions come in pairs, and i + 1 keeps an unpaired last one from being read past the
        // end. For "12: abc" with 4, 7 the shade runs from the width of "12: " to that of the
        // whole text.
        for (qsizetype i = 0; i + 1 < spans.size(); i += 2) {
            const int x0 = metrics.horizontalAdvance(text.left(spans[i]));
            const int x1 = metrics.horizontalAdvance(text.left(spans[i + 1]));
            painter->fillRect(QRect(area.left() + x0, area.top(), x1 - x0, area.height()), shade);
        }
    }
    painter->setPen(option.palette.color(selected  ? QPalette::HighlightedText
                                         : context ? QPalette::PlaceholderText
                                                   : QPalette::Text));
    painter->drawText(area, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
    painter->restore();
}

} // namespace results
