/*
 * Feeds a shared set of search results through a model into a view, and turns what the user does
 * there into posted notifications and signals. Results enter by ShowResults; filter, sort and
 * folding live in the model, whose layout and reset signals bring the count label and the timer up
 * to date. When the timer fires, the pane emits linesWanted for files in view, and LinesFound
 * later refreshes the rows. Two flags, m_changingSelection and m_fittingColumns, separate the
 * program's own changes from the user's. A row number holds only until the model next changes.
 */
#include "results/SearchPane.h"

#include "results/FoundModel.h"
#include "results/FoundView.h"
#include "session/SearchResults.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace results {
namespace {

// Counted from the last request, not the first, since WantShownLines restarts the timer.
constexpr int kShownLinesDelayMs = 40;
constexpr int kMostContextLines = 99;
// Lines that arrive within this time of each other are shown at once.
constexpr int kLinesShownEveryMs = 50;

// Relies on the SortKey values following the order of the columns, one ahead: column 0 is value 1.
// Whoever reorders the one must reorder the other.
SortKey KeyOfColumn(int column)
{
    return static_cast<SortKey>(column + 1);
}

// The inverse of KeyOfColumn, for keys that have a column; SortKey::SearchOrder has none, so
// ShowSortIndicator tests for it first.
int ColumnOfKey(SortKey key)
{
    return static_cast<int>(key) - 1;
}

} // namespace

SearchPane::SearchPane(QWidget* parent)
    : NotifyingPane(parent),
      m_model(new FoundModel(this)),
      m_filter(new QLineEdit(this)),
      m_shownCount(new QLabel(this)),
      m_lines(new QCheckBox(tr("&Lines"), this)),
      m_context(new QSpinBox(this)),
      m_view(new FoundView(this)),
      m_shownLinesTimer(new QTimer(this))
{
    m_shownLinesTimer->setSingleShot(true);
    m_shownLinesTimer->setInterval(kShownLinesDelayMs);
    connect(m_shownLinesTimer, &QTimer::timeout, this, &SearchPane::AskShownLines);

    // The model goes in before selectionModel() is used below: a view has no selection model until
    // it has a model.
    m_view->SetFoundModel(m_model);
    m_filter->setObjectName(QStringLiteral("filter"));
    m_filter->setPlaceholderText(tr("Filter files and lines"));
    m_filter->setClearButtonEnabled(true);
    m_filter->setToolTip(tr("Shows the files whose path, and the matching lines whose text, "
                            "hold what you type (case ignored)"));
    m_lines->setObjectName(QStringLiteral("lines"));
    m_lines->setToolTip(tr("Show each file's matching lines under it (View > Matching Lines)"));
    m_context->setObjectName(QStringLiteral("context"));
    m_context->setRange(0, kMostContextLines);
    m_context->setPrefix(tr("Context "));
    m_context->setToolTip(tr("Lines shown before and after each matching line"));
    // Matches the unticked Lines box; from here on SetShowLines keeps the two in step.
    m_context->setEnabled(false);
    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(2, 2, 2, 2);
    bar->addWidget(m_filter, 1);
    bar->addWidget(m_shownCount);
    bar->addWidget(m_lines);
    bar->addWidget(m_context);
    // clicked comes only from the user, unlike toggled, so SetShowLines can set the box without
    // showLinesChosen being emitted in return.
    connect(m_lines, &QCheckBox::clicked, this, &SearchPane::showLinesChosen);
    // valueChanged also follows a setValue by the program, which is why SetContextLines blocks the
    // box's signals.
    connect(m_context, &QSpinBox::valueChanged, this, &SearchPane::contextLinesChosen);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(bar);
    layout->addWidget(m_view);
    connect(m_filter, &QLineEdit::textChanged, m_model, &FoundModel::SetFilter);
    // A relayout or a reset can bring other files into view without the scroll bar moving, so both
    // ask for lines as scrolling does.
    const auto rowsChanged = [this] {
        ShowCounts();
        WantShownLines();
    };
    connect(m_model, &QAbstractItemModel::layoutChanged, this, rowsChanged);
    connect(m_model, &QAbstractItemModel::modelReset, this, rowsChanged);
    connect(m_view->verticalScrollBar(), &QScrollBar::valueChanged, this,
            &SearchPane::WantShownLines);

    connect(m_view->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &SearchPane::OnSelectionChanged);
    connect(m_view, &QAbstractItemView::doubleClicked, this, [this] { PostNotify(kDblClk); });
    connect(m_view, &FoundView::removeRequested, this, &SearchPane::RemoveSelected);
    // What a relayout or a new search does to the selection is the program's, not the user's.
    const auto hold = [this] { m_changingSelection = true; };
    const auto release = [this] { m_changingSelection = false; };
    connect(m_model, &QAbstractItemModel::layoutAboutToBeChanged, this, hold);
    connect(m_model, &QAbstractItemModel::layoutChanged, this, release);
    // The widths have to be read here, while the header still has them; the handler of modelReset
    // below gives them back.
    connect(m_model, &QAbstractItemModel::modelAboutToBeReset, this, [this, hold] {
        hold();
        KeepColumnWidths(false);
    });
    connect(m_model, &QAbstractItemModel::modelReset, this, [this, release] {
        release();
        KeepColumnWidths(true);
    });
    QHeaderView* header = m_view->header();
    connect(header, &QHeaderView::sectionClicked, this, &SearchPane::OnHeaderClicked);
    // A column dragged by the user keeps its width; the view's own sizing does not count.
    connect(header, &QHeaderView::sectionResized, this, [this] {
        // Both tests are needed: a mouse button may be down while FitColumns runs, as when the
        // window's edge is dragged, and sizes set by a model reset come without the flag.
        if (!m_fittingColumns && QGuiApplication::mouseButtons() != Qt::NoButton)
            m_columnsSized = true;
    });
    ShowSortIndicator();
}

// The view goes before the model it shows: its selection holds indexes into the model.
SearchPane::~SearchPane()
{
    // Deleting a child by hand also takes it off its parent's list, so the base destructor does
    // not delete it again.
    delete m_view;
}

void SearchPane::ShowResults(std::shared_ptr<session::SearchResults> results)
{
    // Compares the objects, not their content. Null is tested first because an empty pane's
    // results are null too, and that must not count as the same results gaining files.
    if (results && results == m_model->Results())
        m_model->FilesAdded();
    else
        m_model->SetResults(std::move(results));
}

void SearchPane::FilesAdded(const session::SearchResults* results)
{
    // The pointer serves only for comparison, so news about a search no longer shown is dropped
    // here.
    if (results && results == m_model->Results().get())
        m_model->FilesAdded();
}

void SearchPane::ShowFoundFiles(const std::vector<std::string>& files,
                                const std::vector<search::FoundLines>* lines)
{
    auto results = std::make_shared<session::SearchResults>();
    for (std::size_t i = 0; i < files.size(); ++i) {
        // lines may be null or shorter than files: with 3 files and 2 entries, the third file is
        // added with empty lines and false, which tells "not given" from "given, but empty".
        search::FoundLines found = lines && i < lines->size() ? (*lines)[i] : search::FoundLines();
        results->Add(files[i], found, lines && i < lines->size());
    }
    results->TakeAdded();
    ShowResults(std::move(results));
}

void SearchPane::SetShowLines(bool show)
{
    m_model->SetShowLines(show);
    m_lines->setChecked(show);
    m_context->setEnabled(show);
}

void SearchPane::SetContextLines(int lines)
{
    // Holds until the function returns. Without it setValue would emit contextLinesChosen as if
    // the user had turned the box. A value outside 0 to 99 is clamped by the box's range.
    const QSignalBlocker quiet(m_context);
    m_context->setValue(lines);
}

void SearchPane::SortBy(SortKey key, bool descending)
{
    // The model comes first, because ShowSortIndicator reads the key and direction back from its
    // rows.
    m_model->SortBy(key, descending);
    ShowSortIndicator();
}

// The first click on a column orders by it, the second the other way, the third goes back to
// the search's own order.
void SearchPane::OnHeaderClicked(int column)
{
    // The state of the cycle is the model's current order, not a click counter: after SortBy(key)
    // from elsewhere, the first click on that column already turns the order round. A click on
    // another column starts at ascending.
    const SortKey key = KeyOfColumn(column);
    const FoundRows& rows = m_model->Rows();
    if (rows.Key() != key)
        SortBy(key, false);
    else if (!rows.Descending())
        SortBy(key, true);
    else
        SortBy(SortKey::SearchOrder);
}

void SearchPane::ShowSortIndicator()
{
    QHeaderView* header = m_view->header();
    const FoundRows& rows = m_model->Rows();
    header->setSortIndicatorShown(rows.Key() != SortKey::SearchOrder);
    // Section -1 puts the arrow on no column.
    header->setSortIndicator(rows.Key() == SortKey::SearchOrder ? -1 : ColumnOfKey(rows.Key()),
                             rows.Descending() ? Qt::DescendingOrder : Qt::AscendingOrder);
}

QString SearchPane::ShownCountText() const
{
    const session::SearchResults* results = m_model->Results().get();
    if (!results || !m_model->Rows().Filters())
        return {};
    return tr("%1 of %2 files").arg(m_model->Rows().ShownFileCount()).arg(results->FileCount());
}

void SearchPane::ShowCounts()
{
    m_shownCount->setText(ShownCountText());
}

void SearchPane::OnSelectionChanged()
{
    // GetCurSel gives -1 for several rows, so extending the selection from one row to two posts
    // nothing.
    if (!m_changingSelection && GetCurSel() >= 0)
        PostNotify(kSelChange);
}

int SearchPane::GetCount() const
{
    return m_model->rowCount();
}

int SearchPane::GetCurSel() const
{
    const QModelIndexList selected = m_view->selectionModel()->selectedRows();
    return selected.size() == 1 ? selected.front().row() : -1;
}

void SearchPane::SetCurSel(int row)
{
    // The selection model signals during the calls below, so the flag must be up before them;
    // otherwise OnSelectionChanged would post kSelChange and the owner would take it for the
    // user's choice.
    m_changingSelection = true;
    if (m_model->IsRow(row)) {
        const QModelIndex index = m_model->index(row, FoundModel::kName);
        // The Rows flag widens the one index to its whole row; selectedRows() counts only rows
        // selected in full.
        m_view->selectionModel()->setCurrentIndex(
            index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        m_view->scrollTo(index);
    } else {
        m_view->selectionModel()->clear();
    }
    m_changingSelection = false;
}

std::string SearchPane::GetText(int row) const
{
    return m_model->IsRow(row) ? m_model->PathAt(row) : std::string();
}

bool SearchPane::IsFileRow(int row) const
{
    return m_model->IsRow(row) && m_model->RowAt(row).Kind() == RowKind::File;
}

bool SearchPane::IsMoreRow(int row) const
{
    return m_model->IsRow(row) && m_model->RowAt(row).Kind() == RowKind::More;
}

std::int64_t SearchPane::GetLine(int row) const
{
    return m_model->LineAt(row);
}

std::vector<std::string> SearchPane::GetFiles() const
{
    std::vector<std::string> files;
    if (!m_model->Results())
        return files;
    // ShownFiles holds indexes into Files(), in the pane's sorted and filtered order, so the paths
    // come out as the user sees them.
    for (const std::uint32_t file : m_model->Rows().ShownFiles())
        files.push_back(m_model->Results()->Files()[file].path);
    return files;
}

bool SearchPane::IsFolded(int row) const
{
    return m_model->IsFolded(row);
}

bool SearchPane::SetFolded(int row, bool folded)
{
    return m_model->SetFolded(row, folded);
}

QString SearchPane::RowText(int row) const
{
    return m_model->RowText(row);
}

std::vector<int> SearchPane::SelectedRows() const
{
    std::vector<int> rows;
    for (const QModelIndex& index : m_view->selectionModel()->selectedRows())
        rows.push_back(index.row());
    // selectedRows() promises no order, and RemoveSelected depends on this one: it walks the rows
    // backwards and takes the front as the topmost.
    std::sort(rows.begin(), rows.end());
    return rows;
}

// Lines go last first, so that the indexes of those still to go stay put.
void SearchPane::RemoveSelected()
{
    const std::vector<int> rows = SelectedRows();
    session::SearchResults* results = m_model->Results().get();
    if (rows.empty() || !results)
        return;
    // Going backwards also takes a file's selected lines before the file itself, whose row stands
    // above them, so at.file still means that file. The model is not refreshed until the loop
    // ends, so the row numbers collected above stay valid. Rows of other kinds are passed over.
    for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
        const Row at = m_model->RowAt(*row);
        if (at.Kind() == RowKind::File)
            results->Remove(at.file);
        else if (at.Kind() == RowKind::Line)
            results->RemoveLine(at.file, at.item);
    }
    m_model->Refresh();
    // The topmost removed row's number now belongs to whatever moved up. If the last two of ten
    // matching lines' rows go, 8 rows are left and min(8, 7) selects row 7; if nothing is left,
    // the result is -1 and the selection is cleared.
    SetCurSel(std::min(rows.front(), GetCount() - 1));
    // Emitted last, so that listeners find the rows and the selection already settled.
    emit resultsChanged();
}

// At once: the rows stand for the lines of the files by their indexes.
void SearchPane::LinesFound(const session::SearchResults* results, std::size_t)
{
    // Rows that already agree with the results are left alone, which saves a rebuild.
    if (results && results == m_model->Results().get() && !m_model->IsCurrent())
        m_model->Refresh();
}

void SearchPane::WantShownLines()
{
    // Starting a running timer begins its wait anew: calls at 0, 30 and 60 ms lead to one pass at
    // 100 ms, so files merely scrolled past are not asked for.
    m_shownLinesTimer->start();
}

void SearchPane::AskShownLines()
{
    const session::SearchResults* results = m_model->Results().get();
    if (!results || GetCount() == 0)
        return;
    // Over empty space indexAt gives an invalid index, whose row is -1; the pass then starts at
    // row 0.
    const int first = std::max(m_view->indexAt(QPoint(0, 0)).row(), 0);
    const QModelIndex lastShown = m_view->indexAt(QPoint(0, m_view->viewport()->height() - 1));
    // When the rows end above the bottom edge, no index lies there, and the last row of the model
    // is taken instead.
    const int last = lastShown.isValid() ? lastShown.row() : GetCount() - 1;
    for (int row = first; row <= last; ++row) {
        const Row at = m_model->RowAt(row);
        if (at.Kind() == RowKind::File && results->Files()[at.file].WantsLines())
            emit linesWanted(at.file);
    }
}

void SearchPane::SelectLine(std::uint32_t file, std::uint32_t line)
{
    const FoundRows& rows = m_model->Rows();
    std::int64_t row = rows.Find({file, static_cast<std::uint32_t>(RowKind::Line), line});
    // Find gives a negative number when the line has no row at present; the file's own row then
    // stands in for it.
    if (row < 0)
        row = rows.RowOfFile(file);
    SetCurSel(static_cast<int>(row));
}

void SearchPane::resizeEvent(QResizeEvent* event)
{
    NotifyingPane::resizeEvent(event);
    // A taller pane uncovers rows without any scrolling.
    WantShownLines();
    if (!m_columnsSized)
        FitColumns();
}

// Until the user sizes a column: the name takes nearly half the width, so that names read
// whole, the folder the rest beside the count; size and date follow beyond the right edge, as
// wide as their longest texts.
void SearchPane::FitColumns()
{
    const int width = m_view->viewport()->width();
    const QFontMetrics metrics = m_view->fontMetrics();
    const int room = 3 * metrics.averageCharWidth(); // the cell's margins and the sort arrow
    QHeaderView* header = m_view->header();
    // The header's own hint can be wider than five digits, so the larger of the two counts.
    const int matches = std::max(header->sectionSizeHint(FoundModel::kMatches),
                                 metrics.horizontalAdvance(QStringLiteral("99999")) + room);
    // With a width of 800, characters averaging 8 and a matches column of 64, the name gets 360
    // and the folder 376, which fills the view exactly. At a width of 150 the minimums hold: name
    // 96, folder 80, and the columns run past the right edge.
    const int name = std::max(width * 9 / 20, 12 * metrics.averageCharWidth());
    const int folder = std::max(width - name - matches, 10 * metrics.averageCharWidth());
    // resizeSection signals sectionResized before it returns, so the flag must span all five
    // calls, or a resize with the mouse button down would pass for the user's own and end the
    // automatic fitting.
    m_fittingColumns = true;
    header->resizeSection(FoundModel::kName, name);
    header->resizeSection(FoundModel::kFolder, folder);
    header->resizeSection(FoundModel::kMatches, matches);
    header->resizeSection(FoundModel::kSize,
                          metrics.horizontalAdvance(QStringLiteral("1023 bytes")) + room);
    header->resizeSection(FoundModel::kModified,
                          metrics.horizontalAdvance(QStringLiteral("2000-00-00 00:00")) + room);
    m_fittingColumns = false;
}

// A model reset gives the header's sections their first sizes again.
void SearchPane::KeepColumnWidths(bool reset)
{
    QHeaderView* header = m_view->header();
    if (!reset) {
        m_widths.clear();
        for (int column = 0; column < header->count(); ++column)
            m_widths.push_back(header->sectionSize(column));
        return;
    }
    // Kept widths go back only if the user chose them and there is one for each column; otherwise
    // the columns are fitted afresh.
    if (!m_columnsSized || m_widths.size() != static_cast<std::size_t>(header->count())) {
        FitColumns();
        return;
    }
    m_fittingColumns = true;
    for (int column = 0; column < header->count(); ++column)
        header->resizeSection(column, m_widths[static_cast<std::size_t>(column)]);
    m_fittingColumns = false;
}

} // namespace results
