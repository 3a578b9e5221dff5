#pragma once

#include "results/FoundRows.h"
#include "results/NotifyingPane.h"
#include "search/FoundLines.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class QTimer;

namespace session {
class SearchResults;
}

namespace results {

class FoundModel;
class FoundView;

// The search pane: the found files of the search shown, in columns (name, folder, matches, size,
// modified) under a header that sorts them (a click orders by the column, a second click the
// other way, a third back in the search's order) and, while lines are shown, each file's lines
// under it. A filter field above them narrows the rows as the user types; beside it, how many
// files it lets through, a Lines box that shows or hides the lines, and a Context box with the
// lines shown around each matching line. A selection change of one row by the user (also by the arrow keys) and a double
// click are posted to the owner (NotifyingPane).
class SearchPane : public NotifyingPane {
    Q_OBJECT

public:
    explicit SearchPane(QWidget* parent = nullptr);
    ~SearchPane() override;

    FoundView* View() const { return m_view; }
    FoundModel* Model() const { return m_model; }
    QLineEdit* Filter() const { return m_filter; }
    QCheckBox* LinesBox() const { return m_lines; }
    QSpinBox* ContextBox() const { return m_context; }
    // Sets the Context box (0 to 99 lines), telling nobody.
    void SetContextLines(int lines);
    // "12 of 41 files" while the filter holds back files; empty otherwise.
    QString ShownCountText() const;

    // Shows these results (none: an empty pane), in the order chosen; the results shown
    // already keep their rows, selection and folds, and show the files they gained.
    void ShowResults(std::shared_ptr<session::SearchResults> results);
    // The results gained files at their end: shown, if these are the results shown.
    void FilesAdded(const session::SearchResults* results);
    // Shows the files as results of their own, with their lines (by the files' index) when given.
    void ShowFoundFiles(const std::vector<std::string>& files,
                        const std::vector<search::FoundLines>* lines = nullptr);
    void SetShowLines(bool show);
    // Orders the files by a column (SortKey::SearchOrder: as the search found them).
    void SortBy(SortKey key, bool descending = false);

    // The rows, as the list box's operations on bytes: the count, the selected row (-1: none or
    // several) and the path of a row's file.
    int GetCount() const;
    int GetCurSel() const;
    // -1 clears the selection; notifies nothing.
    void SetCurSel(int row);
    std::string GetText(int row) const;
    bool IsFileRow(int row) const;
    bool IsMoreRow(int row) const;
    // The 0-based line of a matching or context line's row; -1 on any other row.
    std::int64_t GetLine(int row) const;
    // The paths of the files shown, in order.
    std::vector<std::string> GetFiles() const;
    bool IsFolded(int row) const;
    // False for a row that is no file with lines.
    bool SetFolded(int row, bool folded);
    // What the row shows in its first column.
    QString RowText(int row) const;
    // The selected rows, in order.
    std::vector<int> SelectedRows() const;
    // Drops the selected files and matching lines from the results (what the files' rows stand
    // for goes with them); the row after them becomes the current one, opening nothing.
    void RemoveSelected();
    // The lines of a file of these results are known now: its rows and count follow soon.
    void LinesFound(const session::SearchResults* results, std::size_t file);
    // Asks for the lines of the files shown whose lines are not known (or were found with other
    // options), soon; the pane does so itself whenever other rows come into view.
    void WantShownLines();
    // Selects the row of the file's matching line (its file's row while the line is not shown),
    // scrolled into view, opening nothing.
    void SelectLine(std::uint32_t file, std::uint32_t line);

signals:
    // Files or lines were removed from the results shown.
    void resultsChanged();
    // The lines of this file of the results shown are wanted (for its rows or its count).
    void linesWanted(std::uint32_t file);
    // The user ticked or cleared Lines, or chose another number of context lines.
    void showLinesChosen(bool show);
    void contextLinesChosen(int lines);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void OnSelectionChanged();
    void OnHeaderClicked(int column);
    void ShowSortIndicator();
    void FitColumns();
    // Before a model reset (false) the widths are kept, after it (true) given back.
    void KeepColumnWidths(bool reset);
    void ShowCounts();
    void AskShownLines();

    FoundModel* m_model;
    QLineEdit* m_filter;
    QLabel* m_shownCount;
    QCheckBox* m_lines;
    QSpinBox* m_context;
    FoundView* m_view;
    QTimer* m_shownLinesTimer; // asks for the lines of the rows in view once scrolling rests
    bool m_changingSelection = false; // the program, not the user, changes the selection
    bool m_fittingColumns = false;
    std::vector<int> m_widths;
    bool m_columnsSized = false;      // the user has sized a column: the pane leaves them
};

} // namespace results
