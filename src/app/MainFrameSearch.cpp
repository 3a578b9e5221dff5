// Starting searches, their end, and stepping through the kept searches.
#include "app/MainFrame.h"

#include "app/optionsbar/OptionsBar.h"
#include "app/status/StsMtr.h"
#include "app/optionsbar/UnsearchedText.h"
#include "platform/DirectoryListing.h"
#include "platform/CodePage.h"
#include "platform/Paths.h"
#include "search/FilterValues.h"
#include "search/SearchThd.h"
#include "search/SkipSummary.h"
#include "search/SpecList.h"
#include "results/FoundModel.h"
#include "results/ResultPanes.h"
#include "results/SearchPane.h"
#include "results/SearchingDlg.h"
#include "session/SearchResults.h"
#include "text/MatchingLines.h"
#include "ui/AppTitle.h"
#include "ui/CommandIds.h"
#include "ui/TextCodec.h"

#include <QComboBox>
#include <QLabel>
#include <QMessageBox>


namespace app {

namespace {

// What the search pane shows of a found file's matching lines: the first lines (the rest are
// counted in a row "N more") and the start of each.
constexpr std::size_t kMostLines = 100;
constexpr std::size_t kLongestLineText = 1000;

} // namespace

// The "Paths:" list as typed, of any length; or the open file's directory, which goes to the
// walk whole (its name may hold a list separator) and is shown as a quoted list item followed
// by ";". Both empty when there is nothing to search.
CMainFrame::SearchPathList CMainFrame::SearchPaths(int command) const
{
    if (command == ui::id::kThreadedSearchDirList)
        return {m_session.Criteria().m_paths, {}};
    if (m_lastFile.empty() || m_showsSearchList)
        return {};
    const std::string directory = platform::DirectoryOf(m_lastFile);
    if (directory.empty())
        return {};
    return {search::QuotedListItem(directory, search::kListSeparators) + ";", {directory}};
}

std::string CMainFrame::PathsItem(const std::string& directory)
{
    return search::QuotedListItem(directory, search::kListSeparators);
}

// The edited criteria and the settings a search goes by; false, saying why in the status bar
// when it can, when they make no search.
bool CMainFrame::TakeCriteria(session::SearchSession::Request& request)
{
    search::CSearchCrit& criteria = request.criteria;
    if (criteria.m_text.empty()) {
        m_statusBar->SetIdleText(tr("Type a search text first"));
        return false;
    }
    search::RegexError error;
    if (!search::CheckCriteria(criteria, error)) {
        m_statusBar->SetIdleText(RegexErrorText(error));
        return false;
    }
    criteria.m_specs = platform::LowerCased(criteria.m_specs);
    if (criteria.m_specs.empty())
        return false;
    criteria.m_skipFolders = m_settings.Bytes("SkipFolders");
    criteria.m_encoding = EncodingRulesFor({});
    criteria.m_insideLimits = SearchInsideLimits();
    request.threads = static_cast<unsigned>(m_settings.Int("Threads"));
    if (m_settings.IsOn("MatchingLines"))
        request.lines = LineOptions();
    return true;
}

search::InsideLimits CMainFrame::SearchInsideLimits() const
{
    search::InsideLimits limits;
    limits.maxDepth = m_settings.Int("InsideDepth");
    limits.maxExpanded = static_cast<std::uint64_t>(m_settings.Int("InsideMostMiB")) << 20;
    limits.maxRatio = static_cast<std::uint64_t>(m_settings.Int("InsideRatio"));
    limits.memoryPerWorker = static_cast<std::uint64_t>(m_settings.Int("InsideMemoryMiB")) << 20;
    return limits;
}

// The lines of a file as the viewer will show it, at most kMostLines of them, with the context
// asked for around each.
text::MatchingLines::Options CMainFrame::LineOptions() const
{
    const auto context = static_cast<std::size_t>(m_settings.Int("ContextLines"));
    return {m_settings.Int("TabSize"), kMostLines, kLongestLineText, true,
            static_cast<std::size_t>(m_settings.Int("LongestLine")), context, context};
}

void CMainFrame::StartSearch(int command)
{
    session::SearchSession::Request request{m_session.Criteria()};
    if (!TakeCriteria(request))
        return;
    SearchPathList paths = SearchPaths(command);
    if (paths.list.empty())
        return;
    request.missing = MissingFolders(paths);
    if (!request.missing.empty() && request.missing.size() == CountFolders(paths)) {
        m_statusBar->SetIdleText(NoSuchFolderText(request.missing));
        return;
    }
    request.criteria.m_paths = paths.list;
    request.wholePaths = std::move(paths.whole);
    // What was searched goes to the top of its list, as Enter puts it there.
    if (command == ui::id::kThreadedSearchDirList)
        PushComboHistory(ui::id::kPaths);
    LaunchSearch(std::move(request));
}

// The files the search pane lists, searched again with the edited criteria; the new search
// keeps the folders of the one it searches within, and its files are shown below them.
void CMainFrame::OnSearchWithinResults()
{
    std::vector<std::string> files = m_searchPane->GetFiles();
    if (m_busy || files.empty())
        return;
    session::SearchSession::Request request{m_session.Criteria()};
    if (!TakeCriteria(request))
        return;
    if (const session::SearchSession::Search* shown = m_session.Shown())
        request.criteria.m_paths = shown->criteria.m_paths;
    request.files = std::move(files);
    request.bases = m_searchPane->Model()->Results()->Bases();
    LaunchSearch(std::move(request));
}

bool CMainFrame::CanSearchWithinResults() const
{
    return !m_busy && m_searchPane->Model()->Rows().ShownFileCount() != 0;
}

void CMainFrame::LaunchSearch(session::SearchSession::Request request)
{
    PushComboHistory(ui::id::kSearchText);
    PushComboHistory(ui::id::kFileSpecs);
    m_session.SetMostKept(m_settings.Int("KeptSearches"));
    if (!m_session.Prepare(std::move(request))) {
        QMessageBox::warning(this, ui::kAppTitle, QStringLiteral("Out of Memory"));
        return;
    }
    auto* progress =
        new results::CSearchingDlg(m_session.PreparedProgress(), m_session.PreparedRunNumber(), this);
    if (m_session.Criteria().m_regex)
        progress->setWindowTitle(tr("Searching (regular expression)..."));
    progress->SetCascadeOrigin(centralWidget()->mapToGlobal(QPoint(0, 0)));
    progress->Open();
    if (!m_session.StartPrepared()) {
        delete progress;
        QMessageBox::warning(this, ui::kAppTitle, QStringLiteral("Couldn't create thread"));
        return;
    }
    ShowSearchStatus(m_session.Count() - 1);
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

QString CMainFrame::RegexErrorText(const search::RegexError& error)
{
    return tr("The regular expression does not compile: %1")
        .arg(QString::fromStdString(search::DescribeRegexError(error)));
}

QString CMainFrame::NoSuchFolderText(const std::vector<std::string>& missing)
{
    QStringList names;
    for (const std::string& folder : missing)
        names << ui::OneLineName(folder);
    return tr("No such folder: %1").arg(names.join(QStringLiteral("; ")));
}

// "41 files, 312 matches" once the lines of every file are known, else "41 files found".
QString CMainFrame::FoundText(const session::SearchResults& results)
{
    const std::size_t files = results.FileCount();
    const std::optional<std::uint64_t> matches = results.MatchCount();
    if (!matches || *matches == 0)
        return files == 1 ? tr("1 file found") : tr("%1 files found").arg(files);
    return (files == 1 ? tr("1 file") : tr("%1 files").arg(files)) + QStringLiteral(", ")
           + (*matches == 1 ? tr("1 match") : tr("%1 matches").arg(*matches));
}

// The status bar's idle text: how many searches run, or what the last one to end found.
void CMainFrame::ShowSearchStatus(int index)
{
    const int running = m_session.Running();
    if (running > 0) {
        m_statusBar->SetIdleText(running == 1 ? tr("1 search running")
                                              : tr("%1 searches running").arg(running));
        m_statusBar->setToolTip({});
        return;
    }
    if (index < 0 || index >= m_session.Count())
        return;
    const session::SearchSession::Search& ended = m_session.At(index);
    QString text = FoundText(*ended.results);
    // What the filters left out follows what was found: "41 files found; 310 skipped hidden".
    const std::string skipped =
        search::SkippedSummary(ended.thread->Progress().Counts(), ended.criteria.m_deep);
    if (!skipped.empty())
        text += QStringLiteral("; ") + QString::fromStdString(skipped);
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
    if (ended.criteria.m_regex)
        text += tr(" - regular expression");
    if (const std::string filters = search::FilterSummary(ended.criteria.m_filters);
        !filters.empty())
        text += QStringLiteral(" - ") + ui::DecodedLine(filters);
    m_statusBar->SetIdleText(text);
    m_statusBar->setToolTip(unsearched.list);
}

// The session shows a search: its files fill the search pane and its number the Search ID.
void CMainFrame::OnSearchShown(int index)
{
    ShowFoundFiles();
    m_optionsBar->SearchId()->setText(QString::number(m_session.At(index).criteria.m_index + 1));
}

// A search that starts streams its files into the search pane as it commits them.
void CMainFrame::OnSearchStarted(int index)
{
    m_panes->ShowResults(m_session.At(index).results, m_settings.IsOn("MatchingLines"));
}

// The shown search's files in the search pane, with their matching lines when Matching Lines is
// on.
void CMainFrame::ShowFoundFiles()
{
    if (const session::SearchSession::Search* shown = m_session.Shown())
        m_panes->ShowResults(shown->results, m_settings.IsOn("MatchingLines"));
}

bool CMainFrame::CanStepSearches() const
{
    return m_session.CanStep() && !m_busy;
}

void CMainFrame::OnNextSearch()
{
    if (!m_busy)
        m_session.Step(1);
}

void CMainFrame::OnPriorSearch()
{
    if (!m_busy)
        m_session.Step(-1);
}

} // namespace app
