/*
 * Keeps file names sorted by their decoded text, while each item also carries the original bytes
 * that GetText gives back. Lines come in one at a time through a binary search, or in bulk through
 * a single sort when the list is empty; both use LessThan, so the order is the same. Changes made
 * by the program raise m_changingSelection around the call, and the selection handler posts
 * nothing while it is set.
 */
#include "results/ListWnd.h"

#include "ui/TextCodec.h"

#include <QFontDatabase>
#include <QListWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace results {
namespace {

constexpr int kBytesRole = Qt::UserRole; // the line's bytes

// Names ignoring case first, as file lists are read; names equal but for case keep a fixed
// order between them.
bool LessThan(const QString& left, const QString& right)
{
    // "README" and "readme" compare equal here, so the case-sensitive comparison decides and puts
    // "README" first.
    const int folded = QString::compare(left, right, Qt::CaseInsensitive);
    return folded != 0 ? folded < 0 : left < right;
}

// The bytes are copied into the item, so the line need not outlive the call. The item has no owner
// until it is put in a list.
QListWidgetItem* MakeItem(const QString& text, std::string_view line)
{
    auto* item = new QListWidgetItem(text);
    item->setData(kBytesRole, QByteArray(line.data(), static_cast<qsizetype>(line.size())));
    return item;
}

// The texts with their indexes, sorted as the list shows them.
std::vector<std::pair<QString, std::size_t>> SortedTexts(const std::vector<std::string>& lines)
{
    std::vector<std::pair<QString, std::size_t>> sorted;
    sorted.reserve(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i)
        sorted.emplace_back(ui::OneLine(ui::DecodedLine(lines[i])), i);
    // Stable, so lines with the same shown text stay in the order given, as they do when AddString
    // inserts them one by one.
    std::stable_sort(sorted.begin(), sorted.end(),
        [](const auto& a, const auto& b) { return LessThan(a.first, b.first); });
    return sorted;
}

} // namespace

CListWnd::CListWnd(QWidget* parent) : NotifyingPane(parent), m_list(new QListWidget(this))
{
    m_list->setObjectName(QStringLiteral("list"));
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setUniformItemSizes(true);
    m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_list->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_list->setTextElideMode(Qt::ElideNone);
    m_list->setFont(QFontDatabase::systemFont(QFontDatabase::GeneralFont));
    // The panes take the button face of the desktop's theme, set off from the viewer's text.
    m_list->viewport()->setBackgroundRole(QPalette::Button);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_list);

    // The flag works because this handler runs directly inside the call that changes the
    // selection; only the notification it posts is delayed.
    connect(m_list, &QListWidget::itemSelectionChanged, this, [this] {
        if (!m_changingSelection)
            PostNotify(kSelChange);
    });
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this] { PostNotify(kDblClk); });
}

void CListWnd::ResetContent()
{
    m_changingSelection = true;
    m_list->clear();
    m_changingSelection = false;
}

// Finds the first item that sorts after the new one, so equal texts keep their order of arrival.
// Adding "b" to a, b, b, c narrows the range from 0-4 to 3-4 to 3-3 and inserts at 3. The search
// relies on the list being sorted already.
void CListWnd::AddString(std::string_view line)
{
    QListWidgetItem* item = MakeItem(ui::OneLine(ui::DecodedLine(line)), line);
    int low = 0;
    int high = m_list->count();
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
    // Appending sorted lines is right only for an empty list; otherwise each line must find its
    // own place.
    if (m_list->count() != 0) {
        for (const std::string& line : lines)
            AddString(line);
        return;
    }
    // Sorted on the decoded texts themselves: asking items for their text copies it.
    m_list->setUpdatesEnabled(false);
    for (const auto& [text, index] : SortedTexts(lines))
        m_list->addItem(MakeItem(text, lines[index]));
    m_list->setUpdatesEnabled(true);
}

int CListWnd::GetCount() const
{
    return m_list->count();
}

int CListWnd::GetCurSel() const
{
    // The selection is asked rather than the current row, since a list can have a current row with
    // nothing selected.
    const QList<QListWidgetItem*> selected = m_list->selectedItems();
    return selected.isEmpty() ? -1 : m_list->row(selected.front());
}

void CListWnd::SetCurSel(int index)
{
    m_changingSelection = true;
    // With five lines, 5 is out of range and clears the selection just as -1 does.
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
    const QListWidgetItem* item = m_list->item(index);
    return item ? item->data(kBytesRole).toByteArray().toStdString() : std::string();
}

} // namespace results
