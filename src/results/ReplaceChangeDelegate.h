#pragma once

#include <QStyledItemDelegate>

namespace results {

// What a change's row of the Replace in Files tree holds, in item data roles.
namespace change {
constexpr int kBeforeRole = Qt::UserRole + 10;     // the line as it is (a QString)
constexpr int kAfterRole = Qt::UserRole + 11;      // and as it becomes
constexpr int kMarkRole = Qt::UserRole + 12;       // where the change begins in both
constexpr int kOldLengthRole = Qt::UserRole + 13;  // its length before
constexpr int kNewLengthRole = Qt::UserRole + 14;  // and after
constexpr int kLineRole = Qt::UserRole + 15;       // the 0-based line
} // namespace change

// Draws a change as a pair of lines, the line as it is over the line as it becomes, each after
// its line number, the changed text on a red shade in the first and a green one in the second.
// A row without a change (a file's) is drawn as usual.
class ReplaceChangeDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

} // namespace results
