/*
 * Turns the found files of a search into the cells of a Qt table view. data() takes a row number,
 * looks up its Row (file, kind, item) and makes the text on the spot in FileData or LineData.
 * Changes of order, folds, filter or lines go through Relayout, which lets the change act on
 * m_rows, makes the rows again and moves the view's persistent indexes along; SetResults resets
 * the model instead. A row's item is a position in the results' line lists, so once those lists
 * change the rows must be made again before they are read.
 */
#include "results/FoundModel.h"

#include "platform/Paths.h"
#include "results/FoundRowDelegate.h"
#include "session/SearchResults.h"
#include "ui/TextCodec.h"

#include <QDateTime>
#include <QFont>
#include <QLocale>

namespace results {
namespace {

// Matches shaded per line at most; the rest of a line's matches are not.
constexpr std::size_t kMostShownSpans = 32;

QString SizeShown(std::uint64_t size)
{
    // The traditional format counts in steps of 1024 under the short unit names: 1536 shows as 1.5
    // kB, with the locale's decimal sign.
    return QLocale().formattedDataSize(static_cast<qint64>(size), 1,
                                       QLocale::DataSizeTraditionalFormat);
}

QString ModifiedShown(std::int64_t seconds)
{
    // A time of 0 leaves the cell empty instead of showing a day in 1970.
    if (seconds == 0)
        return {};
    return QDateTime::fromSecsSinceEpoch(seconds).toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

// The matches of a line as character positions in its row's text, which starts with prefix.
QList<int> SpansShown(const search::FoundLines& found, const search::FoundLine& line,
                      qsizetype prefix)
{
    const std::string_view text = found.Text(line);
    QList<int> spans;
    const std::size_t shown = std::min(line.spanCount, kMostShownSpans);
    for (std::size_t i = 0; i < shown; ++i) {
        const search::MatchSpan& span = found.Spans(line)[i];
        // Spans are byte offsets, the delegate needs QString positions, so the text before each
        // end is decoded and its length taken. With the prefix "12: " (4) and a first letter of
        // two bytes that decodes to one character, a match on bytes 2 to 3 becomes 5, 6.
        spans << static_cast<int>(prefix + ui::DecodedLine(text.substr(0, span.begin)).size())
              << static_cast<int>(prefix + ui::DecodedLine(text.substr(0, span.end)).size());
    }
    return spans;
}

} // namespace

QString FolderShown(const session::FoundFile& file, const std::string& home)
{
    const std::string_view path(file.path);
    // The part between relativeAt and nameAt is the folder below the searched one, with its
    // closing slash. For "/src/app/ui/a.cpp" with places 9 and 12 it is "ui/", shown as "ui"; for
    // "/src/app/a.cpp" both places are 9 and the result is ".".
    if (file.relativeAt != 0) {
        std::string_view below = path.substr(file.relativeAt, file.nameAt - file.relativeAt);
        if (below.empty())
            return QStringLiteral(".");
        below.remove_suffix(1);
        return ui::OneLineName(below);
    }
    std::string_view folder = path.substr(0, file.nameAt);
    // The closing slash goes, except for the root folder, which is nothing but that slash.
    if (folder.size() > 1)
        folder.remove_suffix(1);
    // The home folder must end at a slash or at the end of the folder: with home "/home/u",
    // "/home/u/x" shows as "~/x" but "/home/u2" stays whole. A home of "/" is passed over, or it
    // would match the start of any absolute path.
    if (home.size() > 1 && folder.substr(0, home.size()) == home
        && (folder.size() == home.size() || folder[home.size()] == '/'))
        return QStringLiteral("~") + ui::OneLineName(folder.substr(home.size()));
    return ui::OneLineName(folder);
}

FoundModel::FoundModel(QObject* parent)
    : QAbstractTableModel(parent), m_home(platform::HomeDirectory())
{
}

FoundModel::~FoundModel() = default;

void FoundModel::SetResults(std::shared_ptr<session::SearchResults> results)
{
    beginResetModel();
    // This may free the old results while m_rows still points to them, so Reset has to follow
    // before anything reads the rows. The sort order and filter in m_rows carry over to the new
    // results; the folds do not.
    m_results = std::move(results);
    m_rows.Reset(m_results.get());
    Rebuild();
    endResetModel();
}

void FoundModel::FilesAdded()
{
    Relayout([this] { m_rows.Append(); });
}

// Counts that became known move their files when the files go by their counts.
void FoundModel::Refresh()
{
    // Sorting again with the same key and direction moves the files to where their new counts put
    // them. Under another key the order stays, and the rows are still made again.
    Relayout([this] {
        if (m_rows.Key() == SortKey::Matches)
            m_rows.Sort(SortKey::Matches, m_rows.Descending());
    });
}

void FoundModel::SetShowLines(bool show)
{
    if (show != m_rows.ShowsLines())
        Relayout([this, show] { m_rows.SetShowLines(show); });
}

void FoundModel::SortBy(SortKey key, bool descending)
{
    Relayout([this, key, descending] { m_rows.Sort(key, descending); });
}

void FoundModel::SetFilter(const QString& text)
{
    // The filter is compared with the bytes of paths and lines, so the text is turned into code
    // page bytes first.
    Relayout([this, bytes = ui::ToCodePage(text)] { m_rows.SetFilter(bytes); });
}

bool FoundModel::HasFold(int row) const
{
    if (!IsRow(row) || RowAt(row).Kind() != RowKind::File || !m_rows.ShowsLines())
        return false;
    const session::FoundFile& file = FileAt(row);
    // A file with no kept lines still folds when more is not 0, as it then has an "N more" row
    // under it.
    return file.linesKnown && !(file.lines.lines.empty() && file.lines.more == 0);
}

bool FoundModel::SetFolded(int row, bool folded)
{
    if (!HasFold(row))
        return false;
    // The file's number is taken before the change, because row numbers mean something else once
    // the rows are made again. The answer is true even when the fold already stood as asked.
    const std::uint32_t file = RowAt(row).file;
    if (m_rows.IsFolded(file) != folded)
        Relayout([this, file, folded] { m_rows.SetFolded(file, folded); });
    return true;
}

bool FoundModel::IsFolded(int row) const
{
    return IsRow(row) && m_rows.IsFolded(RowAt(row).file);
}

void FoundModel::Relayout(const std::function<void()>& change)
{
    emit layoutAboutToBeChanged();
    const QModelIndexList before = persistentIndexList();
    // What each persistent index stands for is copied as a Row, since after the change its old row
    // number may belong to another file or line.
    std::vector<Row> stood;
    stood.reserve(static_cast<std::size_t>(before.size()));
    for (const QModelIndex& index : before)
        stood.push_back(IsRow(index.row()) ? RowAt(index.row()) : Row{});
    change();
    Rebuild();
    QModelIndexList after;
    after.reserve(before.size());
    for (qsizetype i = 0; i < before.size(); ++i) {
        // The same row is looked for first, then its file's row. If a file at row 4 is folded
        // while an index stands on its line at row 7, Find gives -1 and the index goes to row 4. A
        // file no longer shown leaves an invalid index.
        std::int64_t row = m_rows.Find(stood[static_cast<std::size_t>(i)]);
        if (row < 0)
            row = m_rows.RowOfFile(stood[static_cast<std::size_t>(i)].file);
        after << (row >= 0 ? index(static_cast<int>(row), before[i].column()) : QModelIndex());
    }
    // The two lists are matched by position, so after needs one entry for each in before, invalid
    // ones included.
    changePersistentIndexList(before, after);
    emit layoutChanged();
}

void FoundModel::Rebuild()
{
    m_rows.Rebuild();
    // Noted together with the rows, so that IsCurrent can tell by a plain comparison whether the
    // results have changed since.
    m_revision = m_results ? m_results->Revision() : 0;
}

bool FoundModel::IsCurrent() const
{
    return !m_results || m_results->Revision() == m_revision;
}

bool FoundModel::IsRow(int row) const
{
    return row >= 0 && static_cast<std::size_t>(row) < m_rows.Rows().size();
}

// Neither this nor RowAt checks the number: the row must pass IsRow first. The reference points
// into the results, not to a copy.
const session::FoundFile& FoundModel::FileAt(int row) const
{
    return m_results->Files()[RowAt(row).file];
}

const std::string& FoundModel::PathAt(int row) const
{
    return FileAt(row).path;
}

std::int64_t FoundModel::LineAt(int row) const
{
    if (!IsRow(row))
        return -1;
    const Row at = RowAt(row);
    const search::FoundLines& lines = FileAt(row).lines;
    // The item counts within lines or within context, so the kind decides which list it is looked
    // up in.
    switch (at.Kind()) {
    case RowKind::Line:
        return lines.lines[at.item].line;
    case RowKind::Context:
        return lines.context[at.item].line;
    case RowKind::File:
    case RowKind::More:
        break;
    }
    return -1;
}

QString FoundModel::RowText(int row) const
{
    // Going through data() gives the text just as the view shows it, line number or binary mark
    // included.
    return IsRow(row) ? data(index(row, kName), Qt::DisplayRole).toString() : QString();
}

int FoundModel::rowCount(const QModelIndex& parent) const
{
    // The table is flat: line rows follow their file's row as its equals, so a valid parent has no
    // rows.
    return parent.isValid() ? 0 : static_cast<int>(m_rows.Rows().size());
}

int FoundModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : kColumnCount;
}

Qt::ItemFlags FoundModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

QVariant FoundModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return {};
    if (role == Qt::TextAlignmentRole && (section == kMatches || section == kSize))
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole)
        return {};
    switch (section) {
    case kName:
        return tr("Name");
    case kFolder:
        return tr("Folder");
    case kMatches:
        return tr("Matches");
    case kSize:
        return tr("Size");
    case kModified:
        return tr("Modified");
    }
    return {};
}

QVariant FoundModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || !IsRow(index.row()))
        return {};
    const Row row = RowAt(index.row());
    const session::FoundFile& file = m_results->Files()[row.file];
    // Answered for line rows too and in any column, as raw bytes, so a caller gets the exact path
    // without decoding it from shown text.
    if (role == row::kBytesRole)
        return QByteArray(file.path.data(), static_cast<qsizetype>(file.path.size()));
    if (row.Kind() == RowKind::File)
        return FileData(index.row(), index.column(), role);
    // A line's text belongs to the first column; the other roles answer alike in whichever column
    // they are asked.
    if (index.column() != kName && role == Qt::DisplayRole)
        return {};
    return LineData(row, role);
}

QVariant FoundModel::FileData(int row, int column, int role) const
{
    const session::FoundFile& file = FileAt(row);
    switch (role) {
    case row::kKindRole:
        return row::kFile;
    case row::kFoldRole:
        // HasFold comes first, so a file folded earlier gives 0 while lines are hidden, and no
        // marker is drawn for it.
        return HasFold(row) ? (IsFolded(row) ? 2 : 1) : 0;
    case Qt::ToolTipRole: {
        QString tip = ui::FromFileName(file.path);
        if (!file.lines.notice.empty())
            tip += u'\n' + QString::fromStdString(file.lines.notice);
        if (file.replaced != 0)
            tip += u'\n' + tr("Replace in Files changed it (%n change(s))", nullptr,
                               static_cast<int>(file.replaced));
        if (file.binary)
            tip += u'\n' + tr("A binary file: the viewer shows it as rows of bytes");
        return tip;
    }
    case Qt::FontRole: {
        if (file.replaced == 0 || column != kName)
            return {};
        QFont font;
        font.setItalic(true);
        return font;
    }
    case Qt::TextAlignmentRole:
        if (column == kMatches || column == kSize)
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    case Qt::DisplayRole:
        break;
    default:
        return {};
    }
    switch (column) {
    case kName:
        return file.binary ? ui::OneLineName(file.Name()) + tr(" (binary)")
                           : ui::OneLineName(file.Name());
    case kFolder:
        return FolderShown(file, m_home);
    case kMatches:
        // An empty cell means the matches are not known yet, which a 0 would hide.
        return file.linesKnown ? QVariant(static_cast<qulonglong>(file.lines.matches)) : QVariant();
    case kSize:
        // A modified time of 0 empties the size as well, so that a shown size of 0 means an empty
        // file.
        return file.modified == 0 ? QString() : SizeShown(file.size);
    case kModified:
        return ModifiedShown(file.modified);
    }
    return {};
}

// "LINE: text" for a matching line, "LINE- text" for a line around one, "N more" after them.
QVariant FoundModel::LineData(const Row& row, int role) const
{
    const session::FoundFile& file = m_results->Files()[row.file];
    const search::FoundLines& found = file.lines;
    const bool context = row.Kind() == RowKind::Context;
    // The "N more" row stands for no single line, so line is null there and the roles below have
    // to test it.
    const search::FoundLine* line = row.Kind() == RowKind::More
                                        ? nullptr
                                        : &(context ? found.context : found.lines)[row.item];
    switch (role) {
    case row::kKindRole:
        return row.Kind() == RowKind::More ? row::kMore : (context ? row::kContext : row::kLine);
    case row::kLineRole:
        return line ? QVariant(static_cast<qlonglong>(line->line)) : QVariant();
    case row::kSpansRole: {
        if (!line || context)
            return {};
        const QString prefix = QString::number(line->line + 1) + QStringLiteral(": ");
        return QVariant::fromValue(SpansShown(found, *line, prefix.size()));
    }
    case Qt::ToolTipRole:
        return line ? ui::FromFileName(file.path) + u':' + QString::number(line->line + 1)
                    : ui::FromFileName(file.path);
    case Qt::DisplayRole:
        if (!line)
            return tr("%1 more").arg(found.more);
        return QString::number(line->line + 1) + (context ? QStringLiteral("- ") : QStringLiteral(": "))
               + ui::DecodedLine(found.Text(*line));
    default:
        return {};
    }
}

} // namespace results
