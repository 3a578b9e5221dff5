#pragma once

#include <QTreeView>

namespace results {

class FoundModel;
class FoundRowDelegate;

// The view of the search pane: a flat list of rows with a header of columns, laid out lazily
// with rows of one height. A file's row shows its columns; a row under it (a matching or context
// line, "N more") is drawn across the whole width. A click on a file's fold marker, or Left and
// Right on its row, folds and opens its lines without choosing the file; Delete asks for the
// selected rows to be removed.
class FoundView : public QTreeView {
    Q_OBJECT

public:
    explicit FoundView(QWidget* parent = nullptr);

    void SetFoundModel(FoundModel* model);
    FoundModel* Found() const { return m_model; }

signals:
    // Delete was pressed: the selected rows are to go from the results.
    void removeRequested();

protected:
    void drawRow(QPainter* painter, const QStyleOptionViewItem& option,
                 const QModelIndex& index) const override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool ToggleFoldAt(const QPoint& position);

    FoundModel* m_model = nullptr;
    FoundRowDelegate* m_delegate;
};

} // namespace results
