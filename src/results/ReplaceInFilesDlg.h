#pragma once

#include "search/Matcher.h"
#include "text/ReplaceJournal.h"
#include "text/ReplacePlan.h"

#include <QDialog>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;

namespace text {
class Progress;
}

namespace ui {
class Job;
}

namespace results {

// "1 change", "3 changes": the count and the word that goes with it.
QString Counted(std::uint64_t count, const char* one, const char* many);

// Replace in Files: the found files of a search, the search text that found them and a
// replacement. Preview plans the replace (reading only) and shows it as a tree, each file with
// its changes under it as pairs of lines (as it is, as it becomes); each file and each change
// can be ticked off, and the count of what is ticked stands below ("312 changes in 41
// files"). Replace applies what is ticked, keeping the originals first, with a progress bar
// and Cancel (a cancel lets the files being written finish, so each file is wholly old or
// wholly new); the report below says what became of the files. An empty replacement is
// confirmed first.
class ReplaceInFilesDlg : public QDialog {
    Q_OBJECT

public:
    struct Setup {
        search::Matcher matcher;
        std::vector<std::string> files;
        std::string journalRoot;
        text::BackupPlace backups = text::BackupPlace::Journal;
        int keptReplaces = 10;
    };

    explicit ReplaceInFilesDlg(Setup setup, QWidget* parent = nullptr);
    ~ReplaceInFilesDlg() override;

    // What the last Replace did to each file (none before).
    const std::vector<text::FileResult>& Results() const { return m_results; }

    QLineEdit* ReplacementField() const { return m_replacement; }
    QPushButton* PreviewButton() const { return m_preview; }
    QPushButton* ReplaceButton() const { return m_replace; }
    QTreeWidget* Tree() const { return m_tree; }
    QLabel* CountLabel() const { return m_count; }
    QPlainTextEdit* Report() const { return m_report; }
    // Whether a plan or a replace is running.
    bool IsWorking() const { return m_job != nullptr; }
    // Close and Escape: while work runs they cancel it, and the dialog stays.
    void reject() override;

signals:
    // A replace ended: Results() says what it did.
    void replaced();

private:
    void OnPreview();
    void PlanOutdated();
    void OnReplace();
    void ShowPlan();
    QTreeWidgetItem* AddFile(const text::FilePlan& plan);
    void TakeTicks();
    void Recount();
    void ShowResults(bool cancelled);
    void RunJob(std::function<void(text::Progress&)> work, std::function<void()> done);
    void SetWorking(bool working);

    Setup m_setup;
    std::string m_planned; // the replacement the plan was made with
    bool m_plannedBinary = false; // and whether binary files were in it
    std::vector<text::FilePlan> m_plans;
    std::vector<text::FileResult> m_results;
    std::unique_ptr<ui::Job> m_job;
    bool m_cancelled = false;

    QLineEdit* m_replacement;
    QCheckBox* m_binary;
    QPushButton* m_preview;
    QTreeWidget* m_tree;
    QLabel* m_count;
    QProgressBar* m_progress;
    QPlainTextEdit* m_report;
    QPushButton* m_replace;
    QPushButton* m_close;
    QTimer* m_recount;
};

} // namespace results
