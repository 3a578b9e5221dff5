#pragma once

#include <QDialog>

#include <QPoint>

#include <cstddef>
#include <cstdint>
#include <optional>

class QLabel;
class QPushButton;
class QTimer;

namespace search {
class SearchProgress;
}

namespace results {

// The small progress window of one running search: "Searching..." with a status line (the
// directory entered or the file tested, read from the search's progress on a short timer), the
// number of files found so far ("12 found", with their matches when the search finds its files'
// lines: "12 found, 40 matches"; read with the status line) and a Cancel button. Cancel and
// Escape ask the walk to stop; the window stays until the walk has ended, when the search closes
// it (the close hook that Open installs) and it deletes itself. Windows of searches that run at
// once cascade by their run numbers.
//
// The progress belongs to the search, which outlives the window.
class CSearchingDlg : public QDialog {
    Q_OBJECT

public:
    CSearchingDlg(search::SearchProgress& progress, int runNumber, QWidget* parent = nullptr);
    ~CSearchingDlg() override;

    // Places and shows the window and tells the search that it exists, with the close hook
    // that closes it from the search thread. Call before the search starts.
    void Open();
    // Asks the search to stop at its next check; the window stays open.
    void OnCancel();
    QString GetStatus() const;
    QString GetFoundText() const;
    // What the filters have left out so far ("3 skipped by ignore files, 2 hidden"), shown
    // under the status line; empty (and hidden) while nothing was.
    QString GetSkippedText() const;

    // Where the cascade starts: the top-left corner of the main window's client area, so that
    // no progress window covers the toolbar (the screen's corner when none is set).
    void SetCascadeOrigin(const QPoint& origin);
    // Where window n (the run number) goes: 30 pixels right and 40 down per run number and 40
    // more down, from the origin, and held on the screen.
    static QPoint CascadePosition(const QRect& screen, const QPoint& origin, const QSize& window,
                                  int runNumber);

    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void OnInitDialog();
    void ReadStatus();
    void Finish();

    search::SearchProgress& m_progress;
    const int m_runNumber;
    std::optional<QPoint> m_origin;
    QLabel* m_status;
    QLabel* m_found;
    QLabel* m_skipped; // what the filters left out so far, under the status line
    std::size_t m_foundShown = 0;
    std::uint64_t m_matchesShown = 0;
    QPushButton* m_cancel;
    QTimer* m_statusTimer;
    bool m_finished = false;
};

} // namespace results
