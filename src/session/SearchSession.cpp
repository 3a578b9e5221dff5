/*
 * Runs searches on their own threads and keeps the latest of them with their results. Prepare
 * builds a search and StartPrepared runs it; PreparedProgress, PreparedRunNumber and StartPrepared
 * need a Prepare that succeeded. Found files wait in the search's results until a timer takes them
 * on the session's thread, and a posted SearchDoneEvent brings the end there too. The ended search
 * is then shown, and older ones beyond the limit are dropped. Lines not found during the search
 * are looked for on request through m_lineJobs.
 */
#include "session/SearchSession.h"

#include "platform/MemoryLimit.h"
#include "search/SearchThd.h"
#include "search/SpecList.h"
#include "session/SearchDoneEvent.h"

#include <QCoreApplication>

#include <algorithm>
#include <new>

namespace session {

namespace {

// How often the files a running search committed go to the windows.
constexpr int kAddedIntervalMs = 100;

// What finds a search's lines later; none for a search that lists every file, or a regular
// expression that does not compile.
std::shared_ptr<const text::MatchingLines> MakeLineFinder(
    const search::CSearchCrit& criteria, const text::MatchingLines::Options& options)
{
    // The marker means "every file" only as plain text; as a regular expression it is searched for
    // like any other.
    if (criteria.m_text == search::kListAllMarker && !criteria.m_regex)
        return nullptr;
    search::RegexError error;
    const std::optional<search::Matcher> matcher =
        search::Matcher::Make(criteria.m_text, search::RulesOf(criteria), error);
    if (!matcher)
        return nullptr;
    return std::make_shared<const text::MatchingLines>(*matcher, options);
}

bool SameCriteria(const search::CSearchCrit& a, const search::CSearchCrit& b)
{
    // m_index and m_runNumber are left out: they tell runs apart, and comparing them would report
    // changed criteria for a repeat of the same search.
    return a.m_text == b.m_text && a.m_specs == b.m_specs && a.m_paths == b.m_paths
        && a.m_skipFolders == b.m_skipFolders && a.m_deep == b.m_deep
        && a.m_matchCase == b.m_matchCase && a.m_wholeWords == b.m_wholeWords
        && a.m_regex == b.m_regex && a.m_multiline == b.m_multiline
        && a.m_filters == b.m_filters
        && a.m_inArchives == b.m_inArchives && a.m_inDocuments == b.m_inDocuments
        && a.m_insideLimits == b.m_insideLimits;
}

} // namespace

SearchSession::SearchSession(QObject* parent) : QObject(parent)
{
    m_addedTimer.setInterval(kAddedIntervalMs);
    connect(&m_addedTimer, &QTimer::timeout, this, qOverload<>(&SearchSession::TakeAddedFiles));
    connect(&m_lineJobs, &LineJobs::linesFound, this, &SearchSession::linesFound);
}

std::vector<std::string> SearchSession::SearchedFolders(const search::CSearchCrit& walked,
                                                        const std::vector<std::string>& wholePaths)
{
    std::vector<std::string> folders = search::SplitList(walked.m_paths, search::kListSeparators);
    // Added without splitting, so a separator inside one of these paths does not break it in two.
    folders.insert(folders.end(), wholePaths.begin(), wholePaths.end());
    return folders;
}

SearchSession::~SearchSession()
{
    // The threads post their end to this object, so they must be finished before it goes.
    StopAll();
}

void SearchSession::SetCriteria(const search::CSearchCrit& criteria)
{
    if (SameCriteria(criteria, m_criteria))
        return;
    m_criteria = criteria;
    emit criteriaChanged();
}

bool SearchSession::Prepare(Request request)
{
    // The run number counts the searches running now: with two running, this one gets 3. m_index
    // counts the searches started, so it tells this one from those kept. Both counters move only
    // in StartPrepared, so a prepared search that never starts uses up neither number.
    request.criteria.m_runNumber = m_running + 1;
    request.criteria.m_index = m_started;
    // The kept criteria show the list as the options bar had it; the walk takes a directory
    // the program supplied as it stands.
    search::CSearchCrit walked = request.criteria;
    if (!request.wholePaths.empty())
        walked.m_paths.clear();
    try {
        Search search{request.criteria, nullptr, std::move(request.missing)};
        search.results = std::make_shared<SearchResults>(
            request.bases.empty() ? SearchedFolders(walked, request.wholePaths)
                                  : std::move(request.bases));
        // The thread only posts its end; the session takes it on its own thread.
        search.thread = std::make_unique<search::CSearchThd>(walked, [this](int index) {
            // postEvent may be called from any thread and takes over the event.
            QCoreApplication::postEvent(this, new SearchDoneEvent(index));
        }, std::move(request.wholePaths));
        search.thread->SetThreads(request.threads);
        search.thread->SetFilesToTest(std::move(request.files));
        auto lines = MakeLineFinder(walked, request.lines.value_or(m_lineOptions));
        search.results->SetLineFinder(lines);
        // With line options in the request, the search finds the lines as it goes; otherwise they
        // are left to RequestLines. The callbacks hold the finder themselves, so SetLineOptions
        // can replace the one in the results while the search runs.
        if (request.lines && lines) {
            search.thread->SetLineFinder(
                [lines](const std::string& path, search::FoundLines& found) {
                    lines->FindInFile(path, found);
                });
            search.thread->SetFileDecider(
                [lines](const search::WalkFile& file, search::FoundLines& found) {
                    lines->DecideFile(file, found);
                });
        }
        // The sink shares ownership of the results, so they last as long as the thread may add to
        // them.
        search.thread->SetFoundSink(
            [results = search.results, withLines = request.lines.has_value()](
                const std::string& path, search::FoundLines& found) {
                results->Add(path, found, withLines);
            });
        m_prepared = std::move(search);
    } catch (const std::bad_alloc&) {
        // Out of memory, nothing stays prepared, not even a search from an earlier call.
        m_prepared.reset();
        return false;
    }
    return true;
}

search::SearchProgress& SearchSession::PreparedProgress()
{
    return m_prepared->thread->Progress();
}

int SearchSession::PreparedRunNumber() const
{
    return m_prepared->criteria.m_runNumber;
}

bool SearchSession::StartPrepared()
{
    // Taken out first, so that a failed start leaves nothing prepared and no counter changed.
    Search search = std::move(*m_prepared);
    m_prepared.reset();
    if (!search.thread->Start())
        return false;
    m_searches.push_back(std::move(search));
    ++m_running;
    ++m_started;
    // Done before the signal, as dropping earlier searches shifts the new one's index.
    DropOldestEnded();
    m_addedTimer.start();
    emit searchStarted(Count() - 1);
    return true;
}

void SearchSession::SetMostKept(int most)
{
    m_mostKept = std::max(most, 1);
    DropOldestEnded();
}

// A search whose end is still on its way is not dropped: its thread may not have let go of it.
// Its found files were gathered on the threads of the walk, and their freed memory goes back
// to the system now and then, so that a long session does not keep its high-water mark.
void SearchSession::DropOldestEnded()
{
    // After an erase the next search has moved into this index, so the index stays. With four
    // ended searches, two to keep and m_shown at 2, the first two go and m_shown falls to 1, then
    // 0, still naming the same search. Running searches and the shown one are passed over, so more
    // than m_mostKept may remain.
    for (int index = 0; Count() > m_mostKept && index < Count();) {
        if (!At(index).ended || index == m_shown) {
            ++index;
            continue;
        }
        m_searches.erase(m_searches.begin() + index);
        if (index < m_shown)
            --m_shown;
        if (++m_droppedSinceReturn == kDropsPerReturn) {
            platform::ReturnFreedMemory();
            m_droppedSinceReturn = 0;
        }
    }
}

const SearchSession::Search* SearchSession::Shown() const
{
    return m_shown >= 0 && m_shown < Count() ? &m_searches[static_cast<std::size_t>(m_shown)]
                                            : nullptr;
}

void SearchSession::Show(int index)
{
    if (index < 0 || index >= Count())
        return;
    m_shown = index;
    // m_shown is already set here, so whoever handles criteriaChanged finds the new search shown;
    // searchShown follows.
    SetCriteria(At(index).criteria);
    emit searchShown(index);
}

void SearchSession::Step(int step)
{
    // Stepping waits until no search runs, since the end of each one changes what is shown.
    if (m_running != 0 || Count() < 2)
        return;
    // Wraps at both ends: of three searches, a step forward from index 2 shows 0, and a step back
    // from 0 shows 2.
    if (step > 0)
        Show(m_shown < Count() - 1 ? m_shown + 1 : 0);
    else
        Show(m_shown > 0 ? m_shown - 1 : Count() - 1);
}

void SearchSession::StopAll()
{
    // All are cancelled before the first wait, so they wind down side by side and not one after
    // another.
    for (Search& search : m_searches)
        search.thread->Progress().Cancel();
    for (Search& search : m_searches)
        search.thread->Wait();
}

void SearchSession::SetLineOptions(const text::MatchingLines::Options& options)
{
    if (options == m_lineOptions)
        return;
    m_lineOptions = options;
    for (Search& search : m_searches) {
        search.results->SetLineFinder(MakeLineFinder(search.criteria, options));
        search.results->MarkLinesStale();
    }
    emit linesStale();
}

void SearchSession::RequestLines(const std::shared_ptr<SearchResults>& results, std::size_t file)
{
    if (!results || file >= results->Count() || !results->Files()[file].WantsLines()
        || !results->LineFinder())
        return;
    // Marked before the request goes out: WantsLines is then false, and asking again for the same
    // file does nothing until SetLines clears the mark. The job shares ownership of the results,
    // so the search may be dropped meanwhile.
    results->MarkAsked(file);
    m_lineJobs.Find(results, file, results->LineFinder());
}

bool SearchSession::event(QEvent* event)
{
    if (event->type() != SearchDoneEvent::EventType())
        return QObject::event(event);
    OnSearchDone(static_cast<SearchDoneEvent*>(event)->Index());
    return true;
}

void SearchSession::TakeAddedFiles()
{
    for (Search& search : m_searches)
        if (!search.ended)
            TakeAddedFiles(search);
}

void SearchSession::TakeAddedFiles(Search& search)
{
    if (search.results->TakeAdded() != 0)
        emit filesAdded(search.results.get());
}

// The search that ended is shown at once, whatever was shown before.
void SearchSession::OnSearchDone(int startedIndex)
{
    // The list is ordered by m_index, since searches are appended as they start and dropping keeps
    // their order. With 2, 5 and 6 kept, 5 is found at position 1; the check below catches an
    // index no longer kept.
    const auto search = std::lower_bound(m_searches.begin(), m_searches.end(), startedIndex,
        [](const Search& kept, int wanted) { return kept.criteria.m_index < wanted; });
    if (search == m_searches.end() || search->criteria.m_index != startedIndex)
        return;
    // The last files must be taken before ended is set, because the timer passes over ended
    // searches.
    TakeAddedFiles(*search);
    search->ended = true;
    if (m_running > 0)
        --m_running;
    if (m_running == 0)
        m_addedTimer.stop();
    const int index = static_cast<int>(search - m_searches.begin());
    Show(index);
    emit searchEnded(index);
    // Comes last: erasing shifts positions, which would make both the iterator and the index wrong
    // for the calls above. Show has made this search the shown one, which keeps it from being
    // dropped here.
    DropOldestEnded();
}

} // namespace session
