// Starting searches, their end, and stepping through the kept searches.
#include "app/MainFrame.h"

#include "app/search/OptionsBar.h"
#include "app/search/SearchDoneEvent.h"
#include "app/status/StsMtr.h"
#include "app/search/UnsearchedText.h"
#include "platform/DirectoryListing.h"
#include "platform/CodePage.h"
#include "platform/Paths.h"
#include "search/SearchThd.h"
#include "search/SpecList.h"
#include "search/ui/ResultPanes.h"
#include "search/ui/SearchingDlg.h"
#include "text/MatchingLines.h"
#include "ui/AppTitle.h"
#include "ui/CommandIds.h"
#include "ui/TextCodec.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QMessageBox>

#include <limits>
#include <memory>
#include <new>

namespace app {

namespace {

// What the search pane shows of a found file's matching lines: the first lines (the rest are
// counted in a row "N more") and the start of each.
constexpr std::size_t kMostLines = 100;
constexpr std::size_t kLongestLineText = 1000;

} // namespace

std::recursive_mutex& CMainFrame::SearchLock()
{
    static std::recursive_mutex lock;
    return lock;
}

// The "Paths:" list as typed, of any length; or the open file's directory, which goes to the
// walk whole (its name may hold a list separator) and is shown as a quoted list item followed
// by ";". Both empty when there is nothing to search.
CMainFrame::SearchPathList CMainFrame::SearchPaths(int command) const
{
    if (command == ui::id::kThreadedSearchDirList)
        return {GetOptionText(ui::id::kPaths, std::numeric_limits<int>::max()), {}};
    if (m_lastFile.empty() || m_showsSearchList)
        return {};
    const std::string directory = platform::DirectoryOf(m_lastFile);
    if (directory.empty())
        return {};
    return {search::QuotedListItem(directory, search::kListSeparators) + ";", {directory}};
}

QString CMainFrame::PathsItem(const std::string& directory)
{
    return ui::FromFileName(search::QuotedListItem(directory, search::kListSeparators));
}

void CMainFrame::StartSearch(int command)
{
    search::CSearchCrit criteria;
    criteria.m_text = GetCriteriaText(ui::id::kSearchText);
    if (criteria.m_text.empty()) {
        m_statusBar->SetIdleText(tr("Type a search text first"));
        return;
    }
    criteria.m_specs = platform::LowerCased(GetCriteriaText(ui::id::kFileSpecs));
    if (criteria.m_specs.empty())
        return;
    SearchPathList paths = SearchPaths(command);
    if (paths.list.empty())
        return;
    const std::vector<std::string> missing = MissingFolders(paths);
    if (!missing.empty() && missing.size() == CountFolders(paths)) {
        m_statusBar->SetIdleText(NoSuchFolderText(missing));
        return;
    }
    criteria.m_matchCase = IsOptionChecked(ui::id::kCheckCase);
    criteria.m_wholeWords = IsOptionChecked(ui::id::kWholeWords);
    criteria.m_deep = IsOptionChecked(ui::id::kDeepSearch);
    criteria.m_skipFolders = m_skipFolders;
    // What was searched goes to the top of its list, as Enter puts it there.
    if (command == ui::id::kThreadedSearchDirList)
        PushComboHistory(ui::id::kPaths);
    PushComboHistory(ui::id::kSearchText);
    PushComboHistory(ui::id::kFileSpecs);

    std::lock_guard lock(SearchLock());
    criteria.m_runNumber = m_running + 1;
    criteria.m_index = static_cast<int>(m_searches.size());
    // The kept criteria show the list as the options bar had it; the walk takes a directory
    // the program supplied as it stands.
    search::CSearchCrit walked = criteria;
    walked.m_paths = paths.whole.empty() ? paths.list : std::string();
    criteria.m_paths = paths.list;
    std::unique_ptr<search::CSearchThd> thread;
    try {
        thread = std::make_unique<search::CSearchThd>(walked, [this](int index) {
            QCoreApplication::postEvent(this, new app::SearchDoneEvent(index));
        }, std::move(paths.whole));
    } catch (const std::bad_alloc&) {
        QMessageBox::warning(this, ui::kAppTitle, QStringLiteral("Out of Memory"));
        return;
    }
    thread->SetThreads(static_cast<unsigned>(m_searchThreads));
    if (m_matchingLines) {
        // The lines of a file as the viewer will show it, at most kMostLines of them.
        auto lines = std::make_shared<const text::MatchingLines>(
            criteria.m_text, criteria.m_matchCase, criteria.m_wholeWords,
            text::MatchingLines::Options{m_tabSize, kMostLines, kLongestLineText, true,
                                         static_cast<std::size_t>(m_longestLine)});
        thread->SetLineFinder([lines](const std::string& path, search::FoundLines& found) {
            lines->FindInFile(path, found);
        });
    }
    auto* progress = new CSearchingDlg(thread->Progress(), criteria.m_runNumber, this);
    progress->SetCascadeOrigin(centralWidget()->mapToGlobal(QPoint(0, 0)));
    progress->Open();
    if (!thread->Start()) {
        delete progress;
        QMessageBox::warning(this, ui::kAppTitle, QStringLiteral("Couldn't create thread"));
        return;
    }
    m_searches.push_back(Search{criteria, std::move(thread), missing});
    ++m_running;
    ++m_started;
    ShowSearchStatus(criteria.m_index);
}

// The folders of the lists that are none (missing, or not a folder), in order.
std::vector<std::string> CMainFrame::MissingFolders(const SearchPathList& paths)
{
    std::vector<std::string> missing;
    const auto check = [&missing](const std::string& folder) {
        if (platform::TypeOfPath(folder, true) != platform::FileType::Directory)
            missing.push_back(folder);
    };
    if (paths.whole.empty())
        for (const std::string& folder : search::SplitList(paths.list, search::kListSeparators))
            check(folder);
    for (const std::string& folder : paths.whole)
        check(folder);
    return missing;
}

std::size_t CMainFrame::CountFolders(const SearchPathList& paths)
{
    return paths.whole.empty()
        ? search::SplitList(paths.list, search::kListSeparators).size()
        : paths.whole.size();
}

QString CMainFrame::NoSuchFolderText(const std::vector<std::string>& missing)
{
    QStringList names;
    for (const std::string& folder : missing)
        names << ui::FromFileName(folder);
    return tr("No such folder: %1").arg(names.join(QStringLiteral("; ")));
}

// The status bar's idle text: how many searches run, or what the last one to end found.
void CMainFrame::ShowSearchStatus(int index)
{
    if (m_running > 0) {
        m_statusBar->SetIdleText(m_running == 1 ? tr("1 search running")
                                                : tr("%1 searches running").arg(m_running));
        m_statusBar->setToolTip({});
        return;
    }
    if (index < 0 || index >= static_cast<int>(m_searches.size()))
        return;
    const Search& ended = m_searches[index];
    const std::size_t count = ended.thread->Found().size();
    QString text = count == 1 ? tr("1 file found") : tr("%1 files found").arg(count);
    if (ended.thread->Progress().IsCancelled())
        text = tr("Search cancelled - %1").arg(text);
    if (!ended.missing.empty())
        text = NoSuchFolderText(ended.missing) + QStringLiteral(" - ") + text;
    // What could not be read is counted after the rest, and listed when the pointer rests on
    // the status bar.
    const app::UnsearchedText unsearched =
        app::DescribeUnsearched(ended.thread->Problems(), ended.missing);
    if (!unsearched.note.isEmpty())
        text += QStringLiteral(" - ") + unsearched.note;
    m_statusBar->SetIdleText(text);
    m_statusBar->setToolTip(unsearched.list);
}

bool CMainFrame::event(QEvent* event)
{
    if (event->type() == app::SearchDoneEvent::EventType()) {
        const int index = static_cast<app::SearchDoneEvent*>(event)->Index();
        ShowSearch(index);
        ShowSearchStatus(index);
        return true;
    }
    return QMainWindow::event(event);
}

int CMainFrame::ShowSearch(int index)
{
    std::lock_guard lock(SearchLock());
    if (index < 0 || index >= static_cast<int>(m_searches.size()))
        return 0;
    m_shown = index;
    const Search& shown = m_searches[index];
    ShowFoundFiles();

    const search::CSearchCrit& criteria = shown.criteria;
    m_optionsBar->Combo(ui::id::kPaths)->setEditText(ui::FromFileName(criteria.m_paths));
    m_optionsBar->Combo(ui::id::kFileSpecs)->setEditText(ui::FromFileName(criteria.m_specs));
    m_optionsBar->Combo(ui::id::kSearchText)->setEditText(ui::DecodedLine(criteria.m_text));
    SetOptionCheck(ui::id::kDeepSearch, criteria.m_deep);
    SetOptionCheck(ui::id::kCheckCase, criteria.m_matchCase);
    SetOptionCheck(ui::id::kWholeWords, criteria.m_wholeWords);
    m_optionsBar->SearchId()->setText(QString::number(index + 1));
    if (m_running > 0)
        --m_running;
    return 0;
}

// The shown search's files in the search pane, with their matching lines when it found them and
// Matching Lines is on.
void CMainFrame::ShowFoundFiles()
{
    std::lock_guard lock(SearchLock());
    if (m_shown < 0 || m_shown >= static_cast<int>(m_searches.size()))
        return;
    const search::CSearchThd& thread = *m_searches[m_shown].thread;
    const bool lines = m_matchingLines && !thread.FoundLinesList().empty();
    m_panes->ShowFoundFiles(thread.Found(), lines ? &thread.FoundLinesList() : nullptr);
}

bool CMainFrame::CanStepSearches() const
{
    return m_running == 0 && !m_busy && m_started != 0;
}

void CMainFrame::OnNextSearch()
{
    StepSearch(1);
}

void CMainFrame::OnPriorSearch()
{
    StepSearch(-1);
}

// After the last search comes the first, before the first the last.
void CMainFrame::StepSearch(int step)
{
    if (m_busy || m_running != 0)
        return;
    const int count = static_cast<int>(m_searches.size());
    if (count < 2)
        return;
    if (step > 0)
        m_shown = m_shown < count - 1 ? m_shown + 1 : 0;
    else
        m_shown = m_shown > 0 ? m_shown - 1 : count - 1;
    ShowSearch(m_shown);
}

} // namespace app
