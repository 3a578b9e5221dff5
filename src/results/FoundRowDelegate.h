#pragma once

#include <QStyledItemDelegate>

namespace results {

// What a row of the search pane holds, in item data roles.
namespace row {
constexpr int kBytesRole = Qt::UserRole;     // the file's path bytes (every row of a file)
constexpr int kKindRole = Qt::UserRole + 1;  // a Kind
constexpr int kLineRole = Qt::UserRole + 2;  // a matching line's 0-based index
constexpr int kSpansRole = Qt::UserRole + 3; // a matching line's matches: begin, end, ... (chars)
constexpr int kFoldRole = Qt::UserRole + 4;  // a file row with lines: 1 open, 2 folded

enum Kind { kFile = 0, kLine = 1, kMore = 2, kContext = 3 };
} // namespace row

// Draws the cells of the search pane: a file's name with a fold marker before it when it has
// lines under it, its other columns as plain items; and, across the whole row, a matching line
// indented with its matches on a lighter shade of the highlight colour, a context line in the
// dimmer text colour, and the "N more" row in italics.
class FoundRowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The width of the fold marker's place before a file row, in pixels, for the font.
    static int MarkerWidth(const QFontMetrics& metrics);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    // A row under a file, drawn across the rectangle given (the row's whole width).
    void PaintLine(QPainter* painter, const QStyleOptionViewItem& option,
                   const QModelIndex& index) const;

private:
    void PaintFile(QPainter* painter, const QStyleOptionViewItem& option,
                   const QModelIndex& index) const;
};

} // namespace results
