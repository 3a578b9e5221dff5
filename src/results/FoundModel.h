#pragma once

#include "results/FoundRows.h"

#include <QAbstractTableModel>

#include <functional>
#include <memory>
#include <string>

namespace session {
class SearchResults;
struct FoundFile;
}

namespace results {

// The search pane's rows as a model for a view: the found files of one search with columns
// (name, folder, matches, size, modified) and, while lines are shown, their lines as rows under
// each file. Rows are made on request from the results and FoundRows' eight bytes a row, never
// stored as texts. A change of order, folds or lines keeps the view's selection and current row
// on what they stood for.
class FoundModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column { kName, kFolder, kMatches, kSize, kModified, kColumnCount };

    explicit FoundModel(QObject* parent = nullptr);
    ~FoundModel() override;

    // Shows the results (none: no rows) in the order set.
    void SetResults(std::shared_ptr<session::SearchResults> results);
    const std::shared_ptr<session::SearchResults>& Results() const { return m_results; }
    // The results gained files at their end.
    void FilesAdded();
    // The lines of files changed (found, removed): the rows again.
    void Refresh();
    // Whether the rows were made from the results as they are (no lines changed since).
    bool IsCurrent() const;
    void SetShowLines(bool show);
    bool ShowsLines() const { return m_rows.ShowsLines(); }
    void SortBy(SortKey key, bool descending);
    // Lets through the files and lines that hold the text, case ignored (FoundRows::SetFilter).
    void SetFilter(const QString& text);
    // False for a row that is no file with lines under it.
    bool SetFolded(int row, bool folded);
    bool IsFolded(int row) const;
    // Whether the row is a file with lines to fold.
    bool HasFold(int row) const;

    const FoundRows& Rows() const { return m_rows; }
    Row RowAt(int row) const { return m_rows.Rows()[static_cast<std::size_t>(row)]; }
    bool IsRow(int row) const;
    const session::FoundFile& FileAt(int row) const;
    // The full path of the row's file, as bytes.
    const std::string& PathAt(int row) const;
    // The 0-based line of a matching or context line's row; -1 on any other row.
    std::int64_t LineAt(int row) const;
    // What the row shows in its first column.
    QString RowText(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    // Changes what the rows are made of, then makes them again; the persistent indexes follow
    // what they stood for (a line no longer shown goes to its file's row).
    void Relayout(const std::function<void()>& change);
    void Rebuild();
    QVariant FileData(int row, int column, int role) const;
    QVariant LineData(const Row& row, int role) const;

    std::shared_ptr<session::SearchResults> m_results;
    FoundRows m_rows;
    std::uint64_t m_revision = 0; // of the results, when the rows were made
    std::string m_home; // the user's home folder, for folders shown as ~/...
};

// How the folder of a found file shows: below the searched folder that holds it ("." for that
// folder itself), else from the home folder as "~/...", else whole.
QString FolderShown(const session::FoundFile& file, const std::string& home);

} // namespace results
