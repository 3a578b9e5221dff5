/*
 * Shows the search's rows as a flat list: folding goes through the model, so the tree's own
 * decoration and expansion are switched off. A file's row takes the ordinary drawing by columns,
 * while other rows are handed to the delegate as one line over the full width. The mouse and key
 * handlers try their own action first and pass the event to QTreeView when it does not apply.
 */
#include "results/FoundView.h"

#include "results/FoundModel.h"
#include "results/FoundRowDelegate.h"

#include <QFontDatabase>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>

#include <algorithm>

namespace results {

FoundView::FoundView(QWidget* parent) : QTreeView(parent), m_delegate(new FoundRowDelegate(this))
{
    setObjectName(QStringLiteral("found"));
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setExpandsOnDoubleClick(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setTextElideMode(Qt::ElideMiddle);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The view does not take ownership of a delegate set here; this one lives as long as the view
    // because it was made as its child.
    setItemDelegate(m_delegate);
    setFont(QFontDatabase::systemFont(QFontDatabase::GeneralFont));
    // The panes take the button face of the desktop's theme, set off from the viewer's text.
    viewport()->setBackgroundRole(QPalette::Button);
    header()->setStretchLastSection(false);
    header()->setSectionsMovable(false);
    header()->setSectionsClickable(true);
    header()->setSectionResizeMode(QHeaderView::Interactive);
    header()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

void FoundView::SetFoundModel(FoundModel* model)
{
    m_model = model;
    setModel(model);
}

void FoundView::drawRow(QPainter* painter, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const
{
    if (index.data(row::kKindRole).toInt() == row::kFile) {
        QTreeView::drawRow(painter, option, index);
        return;
    }
    QStyleOptionViewItem line = option;
    // Starting at minus the header's offset makes the line scroll sideways with the columns. With
    // an offset of 40, a header of 500 and a viewport of 300, it starts at -40 and is max(500,
    // 340) = 500 wide.
    const int left = -header()->offset();
    line.rect = QRect(left, option.rect.top(),
                      std::max(header()->length(), viewport()->width() - left),
                      option.rect.height());
    // QTreeView::drawRow would set these states cell by cell; this path bypasses it, so they are
    // worked out here.
    if (selectionModel()->isSelected(index))
        line.state |= QStyle::State_Selected;
    if (index.row() == currentIndex().row() && hasFocus())
        line.state |= QStyle::State_HasFocus;
    m_delegate->PaintLine(painter, line, index.siblingAtColumn(FoundModel::kName));
}

bool FoundView::ToggleFoldAt(const QPoint& position)
{
    const QModelIndex index = indexAt(position);
    if (!index.isValid() || index.column() != FoundModel::kName || !m_model->HasFold(index.row()))
        return false;
    // Measured from the cell's left edge, so the marker is still hit when the pane is scrolled
    // sideways.
    if (position.x() - visualRect(index).left() >= FoundRowDelegate::MarkerWidth(fontMetrics()))
        return false;
    return m_model->SetFolded(index.row(), !m_model->IsFolded(index.row()));
}

void FoundView::mousePressEvent(QMouseEvent* event)
{
    // The base class is skipped when a fold was toggled, which leaves the selection and the
    // current row alone.
    if (event->button() == Qt::LeftButton && ToggleFoldAt(event->position().toPoint())) {
        event->accept();
        return;
    }
    QTreeView::mousePressEvent(event);
}

void FoundView::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Delete && event->modifiers() == Qt::NoModifier) {
        emit removeRequested();
        event->accept();
        return;
    }
    const int row = currentIndex().row();
    // When SetFolded returns false the key goes on to the tree view's own handling.
    if ((event->key() == Qt::Key_Left || event->key() == Qt::Key_Right)
        && event->modifiers() == Qt::NoModifier
        && m_model->SetFolded(row, event->key() == Qt::Key_Left)) {
        event->accept();
        return;
    }
    QTreeView::keyPressEvent(event);
}

} // namespace results
