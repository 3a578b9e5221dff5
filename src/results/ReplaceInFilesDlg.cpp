/*
 * Replaces in two stages, each run as a job: OnPreview plans the changes and ShowPlan lists them
 * with ticks, then OnReplace applies the ticked plan and ShowResults reports. The file rows hold
 * indexes into m_plans, so the tree and the plans must be emptied or refilled together. TakeTicks
 * copies the ticks into the plans before they are counted or applied. Editing the replacement or
 * the binary box drops the plan, and m_job being set marks work in progress, which blocks a second
 * job and turns closing into cancelling.
 */
#include "results/ReplaceInFilesDlg.h"

#include "results/ReplaceChangeDelegate.h"
#include "text/Progress.h"
#include "text/ReplaceInFiles.h"
#include "ui/Job.h"
#include "ui/TextCodec.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace results {
namespace {

// The changes of a file that the tree lists one by one; those after them go with the file.
constexpr std::size_t kChangesShown = 500;
// These two lie beyond the delegate's roles, UserRole + 10 to 15, because a change's item holds
// values of both sets.
constexpr int kPlanRole = Qt::UserRole + 20;   // a file's index in the plan
constexpr int kChangeRole = Qt::UserRole + 21; // a change's index in its file's plan

// The progress bar as the engine's meter: 0 is no work, 1 to 100 the share done.
class BarMeter : public text::StatusMeter {
public:
    // Holds only a reference, so the bar must outlive the meter.
    explicit BarMeter(QProgressBar& bar) : m_bar(bar) {}
    void SetMeter(int percent) override { m_bar.setValue(percent); }

private:
    QProgressBar& m_bar;
};

QString SearchTextShown(const search::Matcher& matcher)
{
    const QString text = ui::DecodedLine(matcher.Text());
    return matcher.IsRegex() ? QObject::tr("%1 (regular expression)").arg(text) : text;
}

QString OutcomeShown(const text::FileResult& result)
{
    // Changed and Failed read alike, with the detail telling them apart. Without a default case, a
    // compiler can warn when an outcome is added and not handled here.
    switch (result.outcome) {
    case text::FileOutcome::Replaced:
        return QObject::tr("replaced %1").arg(Counted(result.replaced, "change", "changes"));
    case text::FileOutcome::Unchanged:
        return QObject::tr("unchanged");
    case text::FileOutcome::Changed:
    case text::FileOutcome::Failed:
        return QObject::tr("not replaced: %1").arg(ui::DecodedLine(result.detail));
    case text::FileOutcome::NotDone:
        return QObject::tr("not replaced (cancelled before its turn)");
    }
    return {};
}

} // namespace

// Only exactly one takes the singular: 0 gives "0 changes" and 1 gives "1 change".
QString Counted(std::uint64_t count, const char* one, const char* many)
{
    return QString::number(count) + u' ' + QObject::tr(count == 1 ? one : many);
}

ReplaceInFilesDlg::ReplaceInFilesDlg(Setup setup, QWidget* parent)
    : QDialog(parent), m_setup(std::move(setup)), m_replacement(new QLineEdit(this)),
      m_binary(new QCheckBox(tr("Also in &binary files"), this)), m_preview(new QPushButton(tr("&Preview"), this)), m_tree(new QTreeWidget(this)),
      m_count(new QLabel(this)), m_progress(new QProgressBar(this)),
      m_report(new QPlainTextEdit(this)), m_replace(new QPushButton(tr("&Replace"), this)),
      m_close(new QPushButton(tr("Close"), this)), m_recount(new QTimer(this))
{
    setWindowTitle(tr("Replace in Files"));
    setObjectName(QStringLiteral("ReplaceInFilesDlg"));
    auto* form = new QFormLayout;
    auto* searched = new QLabel(SearchTextShown(m_setup.matcher), this);
    searched->setTextInteractionFlags(Qt::TextSelectableByMouse);
    form->addRow(tr("Find:"), searched);
    auto* replaceRow = new QHBoxLayout;
    replaceRow->addWidget(m_replacement, 1);
    replaceRow->addWidget(m_preview);
    form->addRow(tr("Replace &with:"), replaceRow);
    m_replacement->setObjectName(QStringLiteral("replacement"));
    // A form row whose field is a layout gets no buddy by itself, so the label's shortcut key
    // needs one set to reach the edit.
    if (auto* label = qobject_cast<QLabel*>(form->labelForField(replaceRow)))
        label->setBuddy(m_replacement);
    form->addRow(tr("Files:"), new QLabel(QString::number(m_setup.files.size()), this));
    form->addRow(QString(), m_binary);

    m_tree->setHeaderHidden(true);
    m_tree->setItemDelegate(new ReplaceChangeDelegate(m_tree));
    // A change's row is two lines high and a file's row usually one, so the heights cannot be
    // shared.
    m_tree->setUniformRowHeights(false);
    m_tree->setTextElideMode(Qt::ElideMiddle);
    m_progress->setRange(0, 100);
    m_progress->setVisible(false);
    m_report->setReadOnly(true);
    m_report->setVisible(false);
    m_report->setMaximumHeight(fontMetrics().height() * 6);
    m_replace->setEnabled(false);
    m_preview->setDefault(true);
    // Ticking a file also changes the items under it, each with its own itemChanged. Every signal
    // restarts this zero timer, so the burst ends in a single Recount once the event loop is
    // reached.
    m_recount->setSingleShot(true);
    m_recount->setInterval(0);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_count, 1);
    buttons->addWidget(m_replace);
    buttons->addWidget(m_close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_tree, 1);
    layout->addWidget(m_progress);
    layout->addWidget(m_report);
    layout->addLayout(buttons);
    resize(760, 520);

    connect(m_preview, &QPushButton::clicked, this, &ReplaceInFilesDlg::OnPreview);
    connect(m_replacement, &QLineEdit::returnPressed, this, &ReplaceInFilesDlg::OnPreview);
    connect(m_replace, &QPushButton::clicked, this, &ReplaceInFilesDlg::OnReplace);
    connect(m_close, &QPushButton::clicked, this, &ReplaceInFilesDlg::reject);
    connect(m_replacement, &QLineEdit::textChanged, this, &ReplaceInFilesDlg::PlanOutdated);
    connect(m_binary, &QCheckBox::toggled, this, &ReplaceInFilesDlg::PlanOutdated);
    connect(m_tree, &QTreeWidget::itemChanged, m_recount, qOverload<>(&QTimer::start));
    connect(m_recount, &QTimer::timeout, this, &ReplaceInFilesDlg::Recount);
    m_count->setText(tr("Type the replacement and press Preview."));
}

ReplaceInFilesDlg::~ReplaceInFilesDlg() = default;

// What is replaced is always what the preview showed: a replacement or box changed since
// wants a new preview first.
void ReplaceInFilesDlg::PlanOutdated()
{
    // With no plans the tree may be showing the results of a replace; those stay while the next
    // replacement is typed.
    if (m_plans.empty() || m_job)
        return;
    m_plans.clear();
    m_tree->clear();
    m_replace->setEnabled(false);
    m_count->setText(tr("Press Preview to see the changes with this replacement."));
}

// While work runs, Close (and Escape) cancel it instead; the dialog closes only when idle.
void ReplaceInFilesDlg::reject()
{
    if (m_job) {
        // Remembered in the dialog because the job has been let go by the time ShowResults asks
        // whether the run was cancelled.
        m_cancelled = true;
        m_job->Cancel();
        return;
    }
    QDialog::reject();
}

// Turns the inputs off while a job runs, so neither the replacement nor the ticks can change under
// it. The close button stays enabled, being the way to cancel.
void ReplaceInFilesDlg::SetWorking(bool working)
{
    m_progress->setVisible(working);
    m_progress->setValue(0);
    m_preview->setEnabled(!working);
    m_replacement->setEnabled(!working);
    m_binary->setEnabled(!working);
    m_replace->setEnabled(!working && !m_plans.empty());
    m_tree->setEnabled(!working);
    m_close->setText(working ? tr("Cancel") : tr("Close"));
}

// Runs work as a job and calls done after it has finished and the controls are back. The caller
// must have checked that no job is running, since m_job is overwritten here.
void ReplaceInFilesDlg::RunJob(std::function<void(text::Progress&)> work, std::function<void()> done)
{
    m_cancelled = false;
    // The job gets a bare pointer, so the finished handler holds a share of the meter and keeps it
    // alive as long as the connection.
    auto meter = std::make_shared<BarMeter>(*m_progress);
    m_job = std::make_unique<ui::Job>(std::move(work), meter.get());
    connect(m_job.get(), &ui::Job::finished, this, [this, meter, done = std::move(done)] {
        // The job's own handler has joined its thread; it goes once this slot returns.
        m_job.release()->deleteLater();
        // By now m_job is empty, which done relies on: Recount enables Replace only when there is
        // no job. The controls are restored first so that done can still override their state.
        SetWorking(false);
        done();
    });
    SetWorking(true);
    // Started last, after the handler is connected and m_job is set, so the end of even a very
    // short job is handled.
    m_job->Start();
}

void ReplaceInFilesDlg::OnPreview()
{
    if (m_job)
        return;
    // The widgets are read here, before the job starts, so that the work itself need not touch
    // them.
    const std::string replacement = ui::ToCodePage(m_replacement->text());
    const bool binary = m_binary->isChecked();
    auto replace = std::make_shared<text::ReplaceInFiles>(m_setup.matcher, replacement, binary);
    // Asked before anything is cleared, so a refusal leaves the current plan, tree and report as
    // they are.
    if (const std::string refusal = replace->Refusal(); !refusal.empty()) {
        m_count->setText(tr("Cannot replace: %1.").arg(QString::fromStdString(refusal)));
        return;
    }
    // OnReplace builds its replacer from these saved values, not from the widgets, so it applies
    // what was planned.
    m_planned = replacement;
    m_plannedBinary = binary;
    m_plans.clear();
    m_results.clear();
    m_tree->clear();
    m_report->setVisible(false);
    RunJob([this, replace](text::Progress& progress) {
        m_plans = replace->Plan(m_setup.files, kChangesShown, &progress);
    }, [this] { ShowPlan(); });
}

void ReplaceInFilesDlg::ShowPlan()
{
    // Filling the tree would otherwise emit itemChanged for the new items and start the recount
    // timer; Recount is called once at the end instead.
    const QSignalBlocker quiet(m_tree);
    m_tree->clear();
    for (std::size_t index = 0; index < m_plans.size(); ++index) {
        // Files with neither a match nor a problem get no row, so a row's position is not its
        // plan's index. If plan 1 of 0 to 2 is left out, the second row holds index 2.
        if (m_plans[index].matches != 0 || !m_plans[index].problem.empty())
            AddFile(m_plans[index])->setData(0, kPlanRole, static_cast<qulonglong>(index));
    }
    m_replace->setEnabled(!m_plans.empty());
    Recount();
}

// Makes a file's row at the end of the tree with its changes under it, and returns it so that
// ShowPlan can attach the plan's index. The tree owns the items.
QTreeWidgetItem* ReplaceInFilesDlg::AddFile(const text::FilePlan& plan)
{
    auto* file = new QTreeWidgetItem(m_tree);
    const QString path = ui::OneLineName(plan.path);
    if (!plan.problem.empty()) {
        file->setText(0, tr("%1 — not replaced: %2").arg(path, ui::DecodedLine(plan.problem)));
        // Enabled only: a file that cannot be replaced gets no check box and cannot be selected.
        file->setFlags(Qt::ItemIsEnabled);
        return file;
    }
    file->setText(0, tr("%1 — %2").arg(path, Counted(plan.matches, "change", "changes")));
    // The tristate flag ties the file's tick to those below: with three changes, unticking one
    // leaves the file partly checked, and ticking the file ticks all three.
    file->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable
                   | Qt::ItemIsAutoTristate);
    file->setCheckState(0, Qt::Checked);
    file->setToolTip(0, ui::FromFileName(plan.path));
    for (std::size_t index = 0; index < plan.changes.size(); ++index) {
        const text::ReplaceChange& change = plan.changes[index];
        auto* item = new QTreeWidgetItem(file);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        item->setCheckState(0, Qt::Checked);
        // The column and the old text's size count bytes, and both must lie within the preview,
        // since substr throws when it starts past the end. For "ab foo cd" with column 3 and "foo"
        // becoming "x", the head is "ab ", the tail " cd" and the new line "ab x cd".
        const std::string_view preview = change.preview;
        const QString head = ui::DecodedLine(preview.substr(0, change.previewColumn));
        const QString tail = ui::DecodedLine(preview.substr(change.previewColumn + change.oldText.size()));
        const QString oldText = ui::DecodedLine(change.oldText);
        const QString newText = ui::DecodedLine(change.newText);
        item->setData(0, change::kBeforeRole, head + oldText + tail);
        item->setData(0, change::kAfterRole, head + newText + tail);
        // Counted on the decoded pieces, since a character may take several bytes and the delegate
        // cuts the decoded text. In the example above the mark is 3 and the lengths are 3 and 1.
        item->setData(0, change::kMarkRole, static_cast<int>(head.size()));
        item->setData(0, change::kOldLengthRole, static_cast<int>(oldText.size()));
        item->setData(0, change::kNewLengthRole, static_cast<int>(newText.size()));
        item->setData(0, change::kLineRole, static_cast<qlonglong>(change.line));
        item->setData(0, kChangeRole, static_cast<qulonglong>(index));
    }
    // With 1200 matches and 500 changes listed, this row speaks of 700. It carries no change
    // index, by which TakeTicks knows to pass over it.
    if (plan.matches > plan.changes.size()) {
        auto* more = new QTreeWidgetItem(file);
        more->setFlags(Qt::ItemIsEnabled);
        more->setText(0, tr("%1 more, replaced with the file")
                             .arg(Counted(plan.matches - plan.changes.size(), "change", "changes")));
    }
    // The count already includes this file, so the twentieth still opens and the twenty-first
    // starts folded.
    file->setExpanded(m_tree->topLevelItemCount() <= 20);
    return file;
}

// The ticks of the tree into the plan.
void ReplaceInFilesDlg::TakeTicks()
{
    for (int top = 0; top < m_tree->topLevelItemCount(); ++top) {
        const QTreeWidgetItem* file = m_tree->topLevelItem(top);
        if (!file->data(0, kPlanRole).isValid())
            continue; // a result's row
        // The index is valid because the places that empty m_plans also clear the tree or replace
        // its rows with results, which have no plan index.
        text::FilePlan& plan = m_plans[file->data(0, kPlanRole).toULongLong()];
        // A partly checked file counts as chosen; the ticks of its changes then say which of them.
        plan.chosen = plan.problem.empty() && file->checkState(0) != Qt::Unchecked;
        for (int child = 0; child < file->childCount(); ++child) {
            const QTreeWidgetItem* item = file->child(child);
            if (!item->data(0, kChangeRole).isValid())
                continue; // the row of the changes not listed
            plan.changes[item->data(0, kChangeRole).toULongLong()].chosen =
                item->checkState(0) == Qt::Checked;
        }
    }
}

// Takes the ticks into the plans and shows the totals. Chosen counts of 3, 0 and 2 read as "5
// changes in 2 files"; a total of zero disables Replace.
void ReplaceInFilesDlg::Recount()
{
    TakeTicks();
    std::uint64_t changes = 0;
    std::uint64_t files = 0;
    for (const text::FilePlan& plan : m_plans) {
        const std::uint64_t chosen = plan.problem.empty() ? plan.ChosenMatches() : 0;
        changes += chosen;
        files += chosen != 0 ? 1 : 0;
    }
    m_count->setText(tr("%1 in %2").arg(Counted(changes, "change", "changes"),
                                        Counted(files, "file", "files")));
    m_replace->setEnabled(changes != 0 && !m_job);
}

void ReplaceInFilesDlg::OnReplace()
{
    if (m_job || m_plans.empty())
        return;
    // Taken again here, as a recount for the latest tick may still be waiting on its timer.
    TakeTicks();
    // An empty replacement is valid but deletes text, so it needs a yes; any other answer leaves
    // the plan ready to use.
    if (m_planned.empty()
        && QMessageBox::question(this, windowTitle(),
                                 tr("The replacement is empty: every chosen match will be deleted. "
                                    "Replace with nothing?"))
               != QMessageBox::Yes)
        return;
    auto replace =
        std::make_shared<text::ReplaceInFiles>(m_setup.matcher, m_planned, m_plannedBinary);
    // Shared with the work function, so the journal outlives this call and lasts while the job
    // uses it.
    auto journal = std::make_shared<text::ReplaceJournal>(m_setup.journalRoot, m_setup.backups);
    RunJob([this, replace, journal](text::Progress& progress) {
        m_results = replace->Apply(m_plans, journal.get(), &progress);
        // Runs after Apply and within the same job, so the window is not held up by it.
        text::ReplaceJournal::Prune(m_setup.journalRoot, m_setup.keptReplaces);
    }, [this] {
        // The tree gives up its plan rows here, before the plans they point into are cleared.
        ShowResults(m_cancelled);
        m_plans.clear();
        // SetWorking enabled the button again while the plans were still there. A further replace
        // needs a new preview, since the files may have changed.
        m_replace->setEnabled(false);
        // Sent after a cancelled run too, because some files may have been replaced before it
        // stopped.
        emit replaced();
    });
}

// Sorts the results into replaced files, files not reached and problems, and writes them to the
// report. Unchanged files are in neither the totals nor the lists.
void ReplaceInFilesDlg::ShowResults(bool cancelled)
{
    std::uint64_t changes = 0;
    std::uint64_t files = 0;
    QStringList problems;
    QStringList untouched;
    for (const text::FileResult& result : m_results) {
        if (result.outcome == text::FileOutcome::Replaced) {
            changes += result.replaced;
            ++files;
        } else if (result.outcome == text::FileOutcome::NotDone) {
            untouched << ui::OneLineName(result.path);
        } else if (result.outcome != text::FileOutcome::Unchanged) {
            problems << ui::OneLineName(result.path) + QStringLiteral(": ") + OutcomeShown(result);
        }
    }
    QString text = tr("Replaced %1 in %2.").arg(Counted(changes, "change", "changes"),
                                                Counted(files, "file", "files"));
    // Only files not reached are counted as left: if 5 of 8 were handled before the cancel, this
    // says 3 files, and their names follow after the problems.
    if (cancelled)
        text += u' ' + tr("Cancelled: %1 left as they were.")
                           .arg(Counted(static_cast<std::uint64_t>(untouched.size()), "file", "files"));
    for (const QString& problem : problems)
        text += u'\n' + problem;
    if (cancelled && !untouched.isEmpty())
        text += u'\n' + tr("Not replaced: %1").arg(untouched.join(QStringLiteral(", ")));
    m_count->setText(tr("Done."));
    m_report->setPlainText(text);
    m_report->setVisible(true);
    // The plan's rows give way to one row per result, unchanged files left out. The new rows have
    // neither a plan index nor a tick.
    m_tree->clear();
    for (const text::FileResult& result : m_results) {
        if (result.outcome != text::FileOutcome::Unchanged)
            new QTreeWidgetItem(m_tree, {ui::OneLineName(result.path) + QStringLiteral(" — ")
                                         + OutcomeShown(result)});
    }
}

} // namespace results
