#include "results/ListWnd.h"

#include "results/FoundRowDelegate.h"
#include "ui/TextCodec.h"

#include <QFontDatabase>
#include <QKeyEvent>
#include <QListWidget>
#include <QMouseEvent>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace results {
namespace {

using row::kBytesRole;
using row::kFoldRole;
using row::kKindRole;
using row::kLineRole;
using row::kSpansRole;

// Matches drawn per matching line at most; the rest of a line's matches are not shaded.
constexpr std::size_t kMostShownSpans = 32;

// Names ignoring case first, as file lists are read; names equal but for case keep a fixed
// order between them.
bool LessThan(const QString& left, const QString& right)
{
    const int folded = QString::compare(left, right, Qt::CaseInsensitive);
    return folded != 0 ? folded < 0 : left < right;
}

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
        updateGeometries();
    }

protected:
    void updateGeometries() override
    {
        QListWidget::updateGeometries();
        horizontalScrollBar()->setRange(0, std::max(m_extent - viewport()->width(), 0));
        horizontalScrollBar()->setPageStep(viewport()->width());
    }

private:
    int m_extent = 0;
};

QListWidgetItem* MakeItem(const QString& text, std::string_view line, row::Kind kind = row::kFile)
{
    auto* item = new QListWidgetItem(text);
    item->setData(kBytesRole, QByteArray(line.data(), static_cast<qsizetype>(line.size())));
    item->setData(kKindRole, kind);
    return item;
}

// "LINE: text", the matches as character positions in it.
QListWidgetItem* MakeLineItem(std::string_view file, const search::FoundLines& found,
                              const search::FoundLine& line)
{
    const std::string_view text = found.Text(line);
    const QString prefix = QString::number(line.line + 1) + QStringLiteral(": ");
    auto* item = MakeItem(prefix + ui::DecodedLine(text), file, row::kLine);
    item->setData(kLineRole, static_cast<qlonglong>(line.line));
    QList<int> spans;
    const std::size_t shown = std::min(line.spanCount, kMostShownSpans);
    for (std::size_t i = 0; i < shown; ++i) {
        const search::MatchSpan& span = found.Spans(line)[i];
        spans << static_cast<int>(prefix.size() + ui::DecodedLine(text.substr(0, span.begin)).size())
              << static_cast<int>(prefix.size() + ui::DecodedLine(text.substr(0, span.end)).size());
    }
    item->setData(kSpansRole, QVariant::fromValue(spans));
    return item;
}

// The texts with their indexes, sorted as the lists show them.
std::vector<std::pair<QString, std::size_t>> SortedTexts(const std::vector<std::string>& lines)
{
    std::vector<std::pair<QString, std::size_t>> sorted;
    sorted.reserve(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i)
        sorted.emplace_back(ui::DecodedLine(lines[i]), i);
    std::stable_sort(sorted.begin(), sorted.end(),
        [](const auto& a, const auto& b) { return LessThan(a.first, b.first); });
    return sorted;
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
    m_list->setItemDelegate(new FoundRowDelegate(m_list));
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
    m_list->installEventFilter(this);
    m_list->viewport()->installEventFilter(this);
}

void CListWnd::SetNotify(int notifyId, QObject* notify)
{
    m_notifyId = notifyId;
    m_pNotify = notify;
}

void CListWnd::PostNotify(int code)
{
    if (m_notifyId == 0 || !m_pNotify)
        return;
    const int notifyId = m_notifyId;
    QMetaObject::invokeMethod(
        this, [this, notifyId, code] { emit Notify(notifyId, code); }, Qt::QueuedConnection);
}

void CListWnd::ResetContent()
{
    m_changingSelection = true;
    m_list->clear();
    m_changingSelection = false;
}

void CListWnd::AddString(std::string_view line)
{
    QListWidgetItem* item = MakeItem(ui::DecodedLine(line), line);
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

void CListWnd::ShowFoundFiles(const std::vector<std::string>& files,
                              const std::vector<search::FoundLines>* lines)
{
    ResetContent();
    m_list->setUpdatesEnabled(false);
    for (const auto& [text, index] : SortedTexts(files)) {
        QListWidgetItem* file = MakeItem(text, files[index]);
        m_list->addItem(file);
        if (lines == nullptr || index >= lines->size())
            continue;
        const search::FoundLines& found = (*lines)[index];
        if (!found.notice.empty())
            file->setToolTip(QString::fromStdString(found.notice));
        if (found.lines.empty())
            continue;
        file->setData(kFoldRole, 1);
        for (const search::FoundLine& line : found.lines)
            m_list->addItem(MakeLineItem(files[index], found, line));
        if (found.more != 0)
            m_list->addItem(MakeItem(tr("%1 more").arg(found.more), files[index], row::kMore));
    }
    m_list->setUpdatesEnabled(true);
}

int CListWnd::GetCount() const
{
    return m_list->count();
}

int CListWnd::GetCurSel() const
{
    const QList<QListWidgetItem*> selected = m_list->selectedItems();
    return selected.isEmpty() ? -1 : m_list->row(selected.front());
}

void CListWnd::SetCurSel(int index)
{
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
    const QListWidgetItem* item = m_list->item(index);
    return item ? item->data(kBytesRole).toByteArray().toStdString() : std::string();
}

bool CListWnd::IsFileRow(int index) const
{
    const QListWidgetItem* item = m_list->item(index);
    return item && item->data(kKindRole).toInt() == row::kFile;
}

bool CListWnd::IsMoreRow(int index) const
{
    const QListWidgetItem* item = m_list->item(index);
    return item && item->data(kKindRole).toInt() == row::kMore;
}

std::int64_t CListWnd::GetLine(int index) const
{
    const QListWidgetItem* item = m_list->item(index);
    return item && item->data(kKindRole).toInt() == row::kLine
               ? item->data(kLineRole).toLongLong()
               : -1;
}

std::vector<std::string> CListWnd::GetFiles() const
{
    std::vector<std::string> files;
    for (int i = 0; i < m_list->count(); ++i) {
        if (IsFileRow(i))
            files.push_back(GetText(i));
    }
    return files;
}

bool CListWnd::IsFolded(int fileRow) const
{
    const QListWidgetItem* item = m_list->item(fileRow);
    return item && item->data(kFoldRole).toInt() == 2;
}

bool CListWnd::SetFolded(int fileRow, bool folded)
{
    QListWidgetItem* item = m_list->item(fileRow);
    if (!item || item->data(kFoldRole).toInt() == 0)
        return false;
    item->setData(kFoldRole, folded ? 2 : 1);
    for (int i = fileRow + 1; i < m_list->count() && !IsFileRow(i); ++i)
        m_list->setRowHidden(i, folded);
    return true;
}

// A click on a file's fold marker, or Left and Right on a file row, folds and opens its lines
// without choosing the file.
bool CListWnd::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_list->viewport() && event->type() == QEvent::MouseButtonPress) {
        const auto* press = static_cast<QMouseEvent*>(event);
        const QModelIndex index = m_list->indexAt(press->position().toPoint());
        const int x = press->position().toPoint().x() + m_list->horizontalScrollBar()->value();
        if (index.isValid() && IsFileRow(index.row())
            && x < FoundRowDelegate::MarkerWidth(m_list->fontMetrics()))
            return SetFolded(index.row(), !IsFolded(index.row()));
    }
    if (watched == m_list && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        const int current = m_list->currentRow();
        if ((key == Qt::Key_Left || key == Qt::Key_Right) && IsFileRow(current))
            return SetFolded(current, key == Qt::Key_Left);
    }
    return QWidget::eventFilter(watched, event);
}

void CListWnd::SetHorizontalExtent(int pixels)
{
    m_horizontalExtent = std::max(pixels, 0);
    static_cast<ListBox*>(m_list)->SetExtent(m_horizontalExtent);
}

} // namespace results
