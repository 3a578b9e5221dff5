#include "search/ui/ListWnd.h"

#include "ui/TextCodec.h"

#include <QFontDatabase>
#include <QListWidget>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include <algorithm>

namespace search {

namespace {

constexpr int kBytesRole = Qt::UserRole;

// Names ignoring case first, as file lists are read; names equal but for case keep a fixed
// order between them.
bool LessThan(const QString& left, const QString& right)
{
    // "readme" and "README" tie here, and the case-sensitive comparison then puts "README" first,
    // capitals having the lower codes.
    const int folded = QString::compare(left, right, Qt::CaseInsensitive);
    return folded != 0 ? folded < 0 : left < right;
}

// Lines are laid out wider than any path is drawn, so that none is cut at the width of the
// first (the list measures only the first line, which keeps filling it fast).
constexpr int kLineWidth = 1 << 14;

class WideLineDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        return {kLineWidth, QStyledItemDelegate::sizeHint(option, index).height()};
    }
};

// The list box: its horizontal scroll bar scrolls over the pane's horizontal extent, set by its
// owner, not over the width of the lines. With an extent the bar stays on: a bar that came and
// went with the range would change the room it is measured in.
class ListBox : public QListWidget {
public:
    using QListWidget::QListWidget;

    void SetExtent(int pixels)
    {
        m_extent = pixels;
        setHorizontalScrollBarPolicy(m_extent > 0 ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
        // Applies the new range at once instead of at the next layout or resize.
        updateGeometries();
    }

protected:
    void updateGeometries() override
    {
        // The base class sets the bar's range from the very wide rows, so the pane's own range has
        // to be set after it. An extent of 600 in a viewport 400 wide gives 0 to 200; in one 700
        // wide it gives 0, nothing to scroll.
        QListWidget::updateGeometries();
        horizontalScrollBar()->setRange(0, std::max(m_extent - viewport()->width(), 0));
        horizontalScrollBar()->setPageStep(viewport()->width());
    }

private:
    int m_extent = 0;
};

QListWidgetItem* MakeItem(const QString& text, std::string_view line)
{
    auto* item = new QListWidgetItem(text);
    item->setData(kBytesRole, QByteArray(line.data(), static_cast<qsizetype>(line.size())));
    return item;
}

} // namespace

CListWnd::CListWnd(QWidget* parent) : QWidget(parent), m_list(new ListBox(this))
{
    m_list->setObjectName(QStringLiteral("list"));
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setUniformItemSizes(true);
    m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_list->setTextElideMode(Qt::ElideNone);
    m_list->setItemDelegate(new WideLineDelegate(m_list));
    m_list->setFont(QFontDatabase::systemFont(QFontDatabase::GeneralFont));
    // The panes take the button face of the desktop's theme, set off from the viewer's text.
    m_list->viewport()->setBackgroundRole(QPalette::Button);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_list);

    connect(m_list, &QListWidget::itemSelectionChanged, this, [this] {
        if (!m_changingSelection)
            PostNotify(kSelChange);
    });
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this] { PostNotify(kDblClk); });
}

// The object only tells whether there is an owner; notifications go out through the Notify signal,
// which the owner must connect itself. An ID of 0 turns them off.
void CListWnd::SetNotify(int notifyId, QObject* notify)
{
    m_notifyId = notifyId;
    m_pNotify = notify;
}

void CListWnd::PostNotify(int code)
{
    if (m_notifyId == 0 || !m_pNotify)
        return;
    // The ID is taken now, so a later SetNotify does not relabel a notification already queued.
    // Queuing lets the list finish handling its event before the receiver runs, which may then
    // refill the list.
    const int notifyId = m_notifyId;
    QMetaObject::invokeMethod(
        this, [this, notifyId, code] { emit Notify(notifyId, code); }, Qt::QueuedConnection);
}

void CListWnd::ResetContent()
{
    // Clearing can drop a selection, which must not reach the owner as the user's choice.
    m_changingSelection = true;
    m_list->clear();
    m_changingSelection = false;
}

void CListWnd::AddString(std::string_view line)
{
    QListWidgetItem* item = MakeItem(ui::DecodedLine(line), line);
    int low = 0;
    int high = m_list->count();
    // Finds the place after the last row not greater than the new one, so equal names go behind
    // those present. Adding "b" to "a", "b", "c": middle 1 moves low to 2, middle 2 moves high to
    // 2, and it goes in at 2. The rows must already be in LessThan order, which rows of matching
    // lines do not follow.
    while (low < high) {
        const int middle = low + (high - low) / 2;
        if (LessThan(item->text(), m_list->item(middle)->text()))
            high = middle;
        else
            low = middle + 1;
    }
    m_list->insertItem(low, item);
}

void CListWnd::AddStrings(const std::vector<std::string>& lines)
{
    if (m_list->count() != 0) {
        for (const std::string& line : lines)
            AddString(line);
        return;
    }
    // Sorted on the decoded texts themselves: asking items for their text copies it.
    std::vector<std::pair<QString, const std::string*>> sorted;
    sorted.reserve(lines.size());
    for (const std::string& line : lines)
        sorted.emplace_back(ui::DecodedLine(line), &line);
    std::stable_sort(sorted.begin(), sorted.end(),
        [](const auto& a, const auto& b) { return LessThan(a.first, b.first); });
    m_list->setUpdatesEnabled(false);
    for (const auto& [text, line] : sorted)
        m_list->addItem(MakeItem(text, *line));
    m_list->setUpdatesEnabled(true);
}

int CListWnd::GetCount() const
{
    return m_list->count();
}

int CListWnd::GetCurSel() const
{
    // Asks for the selection, not the current row, because a list can have a current row with
    // nothing selected.
    const QList<QListWidgetItem*> selected = m_list->selectedItems();
    return selected.isEmpty() ? -1 : m_list->row(selected.front());
}

void CListWnd::SetCurSel(int index)
{
    // The selection signal comes during these calls, so the flag need only be set around them.
    m_changingSelection = true;
    if (index < 0 || index >= m_list->count()) {
        m_list->clearSelection();
        m_list->setCurrentRow(-1);
    } else {
        m_list->setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
    }
    m_changingSelection = false;
}

std::string CListWnd::GetText(int index) const
{
    // The widget gives null for an index outside the list, so the row queries need no range check
    // of their own.
    const QListWidgetItem* item = m_list->item(index);
    return item ? item->data(kBytesRole).toByteArray().toStdString() : std::string();
}

void CListWnd::SetHorizontalExtent(int pixels)
{
    m_horizontalExtent = std::max(pixels, 0);
    // The cast holds because the constructor makes the list as a ListBox.
    static_cast<ListBox*>(m_list)->SetExtent(m_horizontalExtent);
}

} // namespace search
