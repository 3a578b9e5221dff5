#pragma once

#include "search/SearchCrit.h"
#include "session/LineJobs.h"
#include "session/SearchResults.h"
#include "text/MatchingLines.h"

#include <QObject>
#include <QTimer>

#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace search {
class CSearchThd;
class SearchProgress;
}

namespace session {

// The searches of one main window's session and the criteria the options bar edits. The searches
// started stay here in the order started, up to the most kept (SetMostKept): beyond that the
// oldest ended ones go, never one that runs or is shown. One of the ended ones is shown. Lives on
// the interface thread: a search's thread only posts its end here.
//
// An index is a search's place among the kept ones (0 the oldest kept); its criteria's m_index
// is its place among every search the window started, which stays with it ("Search ID" shows
// it plus 1).
//
// The windows observe it: the options bar shows the criteria (criteriaChanged), the panes show
// the shown search (searchShown) and, while it runs, the search started last (searchStarted,
// then filesAdded as the search commits its files), the status bar what ended (searchEnded).
class SearchSession : public QObject {
    Q_OBJECT

public:
    // A search and the criteria it was started with.
    struct Search {
        search::CSearchCrit criteria;
        std::unique_ptr<search::CSearchThd> thread;
        std::vector<std::string> missing; // listed folders that did not exist at the start
        bool ended = false;               // its end has been taken here
        // What it found, as the windows show it; filled while it runs.
        std::shared_ptr<SearchResults> results = {};
    };

    // What a new search is made of.
    struct Request {
        // As the options bar shows them; m_paths is the list as typed.
        search::CSearchCrit criteria;
        // Directories the walk takes whole, in place of the list (never split); none: the list.
        std::vector<std::string> wholePaths = {};
        std::vector<std::string> missing = {};
        unsigned threads = 0; // CSearchThd::SetThreads
        // Each found file's matching lines are found as it is found, with these options.
        std::optional<text::MatchingLines::Options> lines = {};
        // The files to test in place of a walk (a search within another's results), and the
        // folders its files are shown below; none: the walk's folders.
        std::vector<std::string> files = {};
        std::vector<std::string> bases = {};
    };

    // The folders a search's files are shown below: the listed paths (split as the walk splits
    // them) and then the directories taken whole.
    static std::vector<std::string> SearchedFolders(const search::CSearchCrit& walked,
                                                    const std::vector<std::string>& wholePaths);

    explicit SearchSession(QObject* parent = nullptr);
    // Stops the searches that still run and waits for their threads.
    ~SearchSession() override;

    // The criteria being edited: what a new search, Find Next, Find/Replace and the highlights
    // take. Showing a search puts its criteria here.
    const search::CSearchCrit& Criteria() const { return m_criteria; }
    void SetCriteria(const search::CSearchCrit& criteria);

    // Makes the next search, numbered after the running ones, without starting it, so that its
    // progress can be watched from its first file; false without the memory for it.
    bool Prepare(Request request);
    search::SearchProgress& PreparedProgress();
    int PreparedRunNumber() const;
    // Starts the prepared search and keeps it; false, dropping it, when its thread cannot start.
    bool StartPrepared();

    // How many searches are kept at most (at least 1); by default all.
    void SetMostKept(int most);

    int Count() const { return static_cast<int>(m_searches.size()); }
    const Search& At(int index) const { return m_searches[static_cast<std::size_t>(index)]; }
    int Running() const { return m_running; }
    int Started() const { return m_started; }
    int ShownIndex() const { return m_shown; }
    // The shown search, or null before the first has ended.
    const Search* Shown() const;

    // Shows the search with the index: it becomes the shown one and its criteria the edited
    // ones. An index out of range changes nothing.
    void Show(int index);
    // Whether Next and Prior Search may step: nothing runs and a search was started.
    bool CanStep() const { return m_running == 0 && m_started != 0; }
    // Shows the next (1) or prior (-1) search, the first after the last and the last before
    // the first; nothing while searches run or with fewer than two.
    void Step(int step);
    // Asks every running search to stop and waits for their threads.
    void StopAll();

    // What a file's lines are found with when a window asks for them (RequestLines): a change
    // has the lines known so far found again as they are asked for (linesStale).
    void SetLineOptions(const text::MatchingLines::Options& options);
    // Finds the lines of the results' file off the interface thread, unless they are known (with
    // the options in force) or being found, or the search has none to find; linesFound follows.
    void RequestLines(const std::shared_ptr<SearchResults>& results, std::size_t file);

signals:
    void criteriaChanged();
    // A search was started (its index); it runs, and its files arrive by filesAdded.
    void searchStarted(int index);
    // A running search committed more files: they are at the end of its results' files once
    // this is sent.
    void filesAdded(const session::SearchResults* results);
    // The lines of a file of these results are known now (RequestLines).
    void linesFound(const session::SearchResults* results, std::size_t file);
    // The line options changed: the lines known were found with others.
    void linesStale();
    void searchShown(int index);
    // A search ended (after it was shown); also when it was cancelled.
    void searchEnded(int index);

protected:
    bool event(QEvent* event) override;

private:
    void OnSearchDone(int startedIndex);
    void DropOldestEnded();
    void TakeAddedFiles();
    void TakeAddedFiles(Search& search);

    search::CSearchCrit m_criteria;
    std::vector<Search> m_searches;
    std::optional<Search> m_prepared;
    static constexpr int kDropsPerReturn = 16;

    int m_mostKept = std::numeric_limits<int>::max();
    int m_droppedSinceReturn = 0;
    int m_shown = -1;
    int m_running = 0;
    int m_started = 0;
    QTimer m_addedTimer; // while searches run: takes what they committed
    text::MatchingLines::Options m_lineOptions;
    LineJobs m_lineJobs;
};

} // namespace session
