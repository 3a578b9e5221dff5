/*
 * Runs one search on a thread of its own, from criteria to a list of found files. Start fits the
 * walk to the free descriptors and launches the thread, which splits the lists, builds the rules
 * and takes one of three ways: testing listed files, a walk shared among pool threads, or a walk
 * on this thread alone. Each way hands its finds to Commit. The result vectors carry no lock, so
 * they are to be read only after the done callback.
 */
#include "search/SearchThd.h"

#include "platform/Descriptors.h"
#include "platform/WorkerPool.h"
#include "search/BytesStream.h"
#include "search/FileScanner.h"
#include "search/MemberCache.h"
#include "search/MemberPath.h"
#include "search/MemberText.h"
#include "search/ParallelWalk.h"
#include "search/SpecList.h"
#include "search/TreeWalk.h"
#include "search/UserExcludes.h"
#include "search/WalkFilter.h"
#include "search/WalkRules.h"

#include <ctime>

#include <system_error>
#include <utility>

namespace search {

bool CheckCriteria(const CSearchCrit& criteria, RegexError& error)
{
    return !criteria.m_regex || Matcher::Make(criteria.m_text, RulesOf(criteria), error);
}

// Members are initialised in declaration order, and m_error is declared before m_matcher, so it
// exists when Matcher::Make writes to it. A pattern that fails leaves m_matcher empty, which Start
// checks.
CSearchThd::CSearchThd(const CSearchCrit& criteria, DoneCallback done,
                       std::vector<std::string> wholePaths)
    : m_text(criteria.m_text),
      m_specs(criteria.m_specs),
      m_paths(criteria.m_paths),
      m_skipFolders(criteria.m_skipFolders),
      m_deep(criteria.m_deep),
      m_inArchives(criteria.m_inArchives),
      m_inDocuments(criteria.m_inDocuments),
      m_insideLimits(criteria.m_insideLimits),
      m_filters(criteria.m_filters),
      m_wholePaths(std::move(wholePaths)),
      m_matcher(Matcher::Make(criteria.m_text, RulesOf(criteria), m_error)),
      m_runNumber(criteria.m_runNumber),
      m_scanner(std::make_unique<FileScanner>()),
      m_index(criteria.m_index),
      m_done(std::move(done))
{
}

CSearchThd::~CSearchThd()
{
    Wait();
}

bool CSearchThd::Start()
{
    // Once a run is over and waited for, the thread is no longer joinable, but the released
    // scanner still refuses a second start.
    if (m_thread.joinable() || !m_scanner || !m_matcher)
        return false;
    // Fitted before the thread exists, so Fit() can be read at once without racing it.
    FitTheWalk();
    try {
        m_thread = std::thread(&CSearchThd::OnSearchNow, this);
    } catch (const std::system_error&) {
        return false;
    }
    return true;
}

void CSearchThd::Wait()
{
    if (m_thread.joinable())
        m_thread.join();
}

void CSearchThd::OnSearchNow()
{
    WalkAll();
    m_progress.CloseWindow();
    m_scanner.reset();
    if (m_done)
        m_done(m_index);
}

void CSearchThd::WalkAll()
{
    m_specList = SplitList(m_specs, kListSeparators);
    m_pathList = SplitList(m_paths, kListSeparators);
    m_pathList.insert(m_pathList.end(), m_wholePaths.begin(), m_wholePaths.end());
    // The marker sets the list-all rule only as plain text; as a regular expression the same
    // characters are matched like any pattern.
    WalkRules rules{{}, SplitList(m_skipFolders, kSkipFolderSeparators), m_deep,
                    m_text == kListAllMarker && !m_matcher->IsRegex(), *m_matcher, m_lineFinder,
                    m_progress};
    rules.archives = m_inArchives;
    rules.documents = m_inDocuments;
    rules.insideLimits = m_insideLimits;
    if (m_lineFinder && m_fileDecider)
        rules.fileDecider = &m_fileDecider;
    if (m_lineFinder && m_foundSink && m_linesEarly)
        rules.earlyLines = &m_foundSink;
    for (const std::string& spec : m_specList)
        rules.specPatterns.push_back(SpecPattern(spec));
    const WalkFilter filter(m_filters,
                            m_filters.ignoreFiles ? UserExcludesFile() : nullptr,
                            static_cast<std::int64_t>(std::time(nullptr)));
    // The rules hold a pointer to this local, so it must outlive the walks below.
    rules.filter = &filter;
    rules.reportSkips = static_cast<bool>(m_skipSink);
    m_scanner->SetSkipBinary(m_filters.skipBinary);
    // Comes after SetSkipBinary, so that setting holds for listed files too; the specifications
    // and the filter are not applied to them. An empty list means the walk.
    if (!m_filesToTest.empty()) {
        TestListedFiles(rules.listAll);
        return;
    }
    if (!m_fitted)
        FitTheWalk();
    rules.depthKeptOpen = m_fit.depthKeptOpen;
    rules.mostLent = m_fit.mostLent;
    if (m_fit.threads > 1) {
        ParallelWalk walk(
            platform::WorkerPool::Shared(), m_fit.threads, rules,
            [this](std::string&& path, FoundLines& lines) { Commit(std::move(path), lines); },
            m_problems);
        if (m_skipSink)
            walk.SetSkipSink([this](std::string&& path, std::string&& reason) {
                m_skipSink(path, reason);
            });
        walk.Run(m_pathList);
        return;
    }
    auto listing = std::make_shared<platform::DirectoryListing>();
    TreeWalk walk(rules, *m_scanner, listing, *this);
    walk.WalkPaths(m_pathList);
}

void CSearchThd::TestListedFiles(bool listAll)
{
    for (const std::string& path : m_filesToTest) {
        if (m_progress.IsCancelled() || !m_progress.WindowExists())
            return;
        m_progress.SetStatus(path);
        FoundLines lines;
        int error = 0;
        // With listAll the path is committed untested. Otherwise error 0 means the file simply
        // does not match, and only a value other than ENOENT becomes a problem.
        if (!listAll && !TestFileOrMember(path, error)) {
            if (error != 0 && !VanishedMeanwhile(error))
                Problem(path, error);
            continue;
        }
        if (m_lineFinder)
            m_lineFinder(path, lines);
        Commit(path, lines);
    }
}

// A member of an archive that an earlier search found is read through its archive, and kept
// for its lines.
bool CSearchThd::TestFileOrMember(const std::string& path, int& error)
{
    if (m_scanner->SearchFile(path, *m_matcher))
        return true;
    error = m_scanner->Error();
    // Only a path the system does not find is tried as a member. If it cannot be one, error keeps
    // ENOENT and the caller passes over it.
    if (!VanishedMeanwhile(error) || MemberPathSplits(path).empty())
        return false;
    std::string text;
    error = ReadMemberText(path, m_insideLimits, text);
    if (error != 0)
        return false;
    BytesStream stream(text);
    const bool matched = m_scanner->SearchStream(stream, *m_matcher, m_insideLimits.memoryPerWorker);
    error = m_scanner->Error();
    if (matched)
        MemberCache::Keep(path, std::move(text));
    return matched;
}

// One per core by default, up to the most that still gain; on one core the search thread alone.
unsigned CSearchThd::ThreadsToUse() const
{
    const unsigned cores = platform::WorkerPool::UsableCores();
    // Comes before m_threads, so one core means one thread even when a number was set.
    if (cores < 2)
        return 1;
    // With 16 cores and no number set, a plain search gets min(16, 6) = 6 threads and one inside
    // archives or documents 16; SetThreads(12) gives 12.
    if (m_threads != 0)
        return m_threads;
    // Decompressing is work for every core, not for the kernel's descriptor table.
    return m_inArchives || m_inDocuments ? cores : std::min(cores, kMostThreadsByDefault);
}

// Every search fits itself to the descriptors free when it starts, those of the searches
// running then counted out.
void CSearchThd::FitTheWalk()
{
    m_fit = WalkFit::For(ThreadsToUse(), platform::DescriptorsFree());
    m_fitted = true;
}

void CSearchThd::Found(const std::string& path, FoundLines& lines)
{
    Commit(path, lines);
}

void CSearchThd::Problem(const std::string& path, int error)
{
    m_problems.push_back({path, error});
}

// The search thread's own walk hands nothing over.
void CSearchThd::HandedOver(std::shared_ptr<WalkPiece>) {}

void CSearchThd::Skipped(const std::string& path, std::string reason)
{
    if (m_skipSink)
        m_skipSink(path, reason);
}

void CSearchThd::Commit(std::string fullPath, FoundLines& lines)
{
    m_found.push_back(std::move(fullPath));
    m_progress.AddMatches(lines.matches);
    // Without a sink, lines are stored even when there are none, which keeps m_foundLines at the
    // same index as m_found. The matches are added up before this, as the move may empty lines.
    if (m_foundSink)
        m_foundSink(m_found.back(), lines);
    else if (m_lineFinder)
        m_foundLines.push_back(std::move(lines));
    m_progress.SetFoundCount(m_found.size());
}

} // namespace search
