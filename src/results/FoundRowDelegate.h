#pragma once

#include <QStyledItemDelegate>

namespace results {

// What a row of a file list holds, in item data roles.
namespace row {
constexpr int kBytesRole = Qt::UserRole;     // the file's name bytes (every row of a file)
constexpr int kKindRole = Qt::UserRole + 1;  // a Kind
constexpr int kLineRole = Qt::UserRole + 2;  // a matching line's 0-based index
constexpr int kSpansRole = Qt::UserRole + 3; // a matching line's matches: begin, end, ... (chars)
constexpr int kFoldRole = Qt::UserRole + 4;  // a file row with lines: 1 open, 2 folded

enum Kind { kFile = 0, kLine = 1, kMore = 2 };
} // namespace row

// Draws the rows of a file list: file rows as plain items (with a fold marker before a file
// that has matching lines under it), matching lines indented with their matches on a lighter
// shade of the highlight colour, and the "N more" row in italics. Rows are laid out wider than
// any path is drawn, so that none is cut at the width of the first (the list measures only the
// first row, which keeps filling it fast).
class FoundRowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The width of the fold marker's place before a file row, in pixels, for the font.
    static int MarkerWidth(const QFontMetrics& metrics);

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

private:
    void PaintFile(QPainter* painter, const QStyleOptionViewItem& option,
                   const QModelIndex& index) const;
    void PaintLine(QPainter* painter, const QStyleOptionViewItem& option,
                   const QModelIndex& index) const;
};

} // namespace results
