#pragma once

#include "search/FoundLines.h"
#include "search/Matcher.h"
#include "search/SearchCrit.h"
#include "search/SearchProblem.h"
#include "search/SearchProgress.h"
#include "search/WalkFit.h"
#include "search/WalkOutput.h"
#include "search/WalkRules.h"

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace search {

class FileScanner;

// Whether the criteria's search text reads: true, or false with the reason in error for a
// regular expression that does not compile.
bool CheckCriteria(const CSearchCrit& criteria, RegexError& error);

// One search: its own copy of the criteria, its lists, its file scanner and its worker thread,
// which walks the listed directories (alone, or in pieces with the threads of the process's
// worker pool) and collects the full paths of the matching files in the walk's order. Any
// number of searches run at once; they share nothing but the pool.
//
// Lifecycle: construct, let the window side set up Progress() (see SearchProgress), Start. The
// thread walks, has the progress window closed, releases its scanner and then calls the done
// callback with the search's index, from the search thread; the callback only hands the index
// over (posts an event, signals a waiter) and must not delete the search. After the callback
// the walk never touches the object again, and Found() may be read. The object outlives its
// thread; its destructor waits for the thread, so it cannot be deleted while the thread runs.
class CSearchThd : private WalkOutput {
public:
    using DoneCallback = std::function<void(int index)>;

    // wholePaths are walked after the path list of the criteria, each taken as it stands and
    // never split (trawlix-cli's own PATH arguments).
    CSearchThd(const CSearchCrit& criteria, DoneCallback done,
               std::vector<std::string> wholePaths = {});
    ~CSearchThd();
    CSearchThd(const CSearchThd&) = delete;
    CSearchThd& operator=(const CSearchThd&) = delete;

    SearchProgress& Progress() { return m_progress; }
    // The most files one search may be asked to test at once.
    static constexpr unsigned kMaxThreads = 1024;
    // Threads of a process open and close their files through one descriptor table behind one
    // kernel lock; past about this many walking at once, they wait on it longer than a further
    // thread gains, and a search on every core of a large machine is slower than on these.
    static constexpr unsigned kMostThreadsByDefault = 6;

    // How many threads of the process's worker pool walk the search at once, before Start: 0
    // (the default) one per core up to kMostThreadsByDefault, every core for a search that looks
    // inside archives (on one core, the search thread walks alone), 1 the search thread alone; never more than the pool has threads. The result
    // is the same list in the same order whatever the number.
    void SetThreads(unsigned threads) { m_threads = threads; }
    // Finds the matching lines of a found file right after its test said yes, on the thread
    // that tested it (the search's own or a worker of the pool, several at once), before Start.
    // Without one no lines are found.
    using LineFinder = std::function<void(const std::string& path, FoundLines& lines)>;
    void SetLineFinder(LineFinder finder) { m_lineFinder = std::move(finder); }
    // Finds the lines of a file of the walk in place of its test, where it can: when it sets
    // lines.decided, the file is found if it has matching lines, and is read only once; when it
    // does not (having read no more than it needed to tell), the file is tested and its lines
    // found as without it. Goes with a line finder, before Start.
    using FileDecider = WalkRules::FileDecider;
    void SetFileDecider(FileDecider decider) { m_fileDecider = std::move(decider); }
    // Takes each found file with its lines as it is committed, in the search's order, on the
    // search thread; the lines are then not kept. Before Start.
    using FoundSink = std::function<void(const std::string& path, FoundLines& lines)>;
    void SetFoundSink(FoundSink sink) { m_foundSink = std::move(sink); }
    // With takesLinesEarly, the sink is also handed a found file's lines while they are found
    // (FoundLines::passOn), before the file with the rest of them, when the file is the next
    // to commit: lines printed as they come.
    void SetFoundSink(FoundSink sink, bool takesLinesEarly)
    {
        m_foundSink = std::move(sink);
        m_linesEarly = takesLinesEarly;
    }
    // Tests exactly these files, each whatever its name, one after the other on the search
    // thread, in place of the walk (a search within what another found), before Start. A file
    // that is no longer there is left out; one that cannot be read is a problem.
    void SetFilesToTest(std::vector<std::string> files) { m_filesToTest = std::move(files); }
    // Takes each entry the walk leaves out (SkipCounts), with its reason in words, in the walk's
    // order, on the search thread, before Start. Without one the entries are only counted.
    using SkipSink = std::function<void(const std::string& path, const std::string& reason)>;
    void SetSkipSink(SkipSink sink) { m_skipSink = std::move(sink); }
    // Starts the worker thread; false when it cannot be started (or was started before), and
    // for a regular expression that does not compile (callers check it first: CheckCriteria).
    bool Start();
    // Waits until the thread has ended (at once if it never started).
    void Wait();
    // How the walk fits the descriptors the process may still open, from Start on (fitted
    // there); slowed when it walks on fewer threads, keeps fewer folders open or lends fewer
    // than it would have.
    const WalkFit& Fit() const { return m_fit; }

    // Read these only once the done callback has run.
    const std::vector<std::string>& Found() const { return m_found; }
    // With a line finder and no sink: the lines of each found file, by Found()'s index.
    const std::vector<FoundLines>& FoundLinesList() const { return m_foundLines; }
    // What could not be searched, in the order met: a listed path that is missing, no
    // directory, too long or without rights, and in the walk a folder or file without rights
    // or one that broke off. Entries that vanished while the walk went by are left out.
    const std::vector<SearchProblem>& Problems() const { return m_problems; }
    const std::vector<std::string>& SpecList() const { return m_specList; }
    const std::vector<std::string>& PathList() const { return m_pathList; }
    int Index() const { return m_index; }
    int RunNumber() const { return m_runNumber; }

    // The walk, on the search thread.
    void WalkAll();

private:
    void OnSearchNow();
    void TestListedFiles(bool listAll);
    bool TestFileOrMember(const std::string& path, int& error);
    unsigned ThreadsToUse() const;
    void FitTheWalk();
    void Found(const std::string& path, FoundLines& lines) override;
    void Problem(const std::string& path, int error) override;
    void HandedOver(std::shared_ptr<WalkPiece> piece) override;
    void Skipped(const std::string& path, std::string reason) override;
    bool FoundComesNext() override { return true; }
    void Commit(std::string fullPath, FoundLines& lines);

    const std::string m_text;
    const std::string m_specs;
    const std::string m_paths;
    const std::string m_skipFolders;
    const bool m_deep;
    const bool m_inArchives;
    const bool m_inDocuments;
    const InsideLimits m_insideLimits;
    const FilterCrit m_filters;
    const std::vector<std::string> m_wholePaths;
    std::vector<std::string> m_filesToTest;
    RegexError m_error;
    const std::optional<Matcher> m_matcher; // m_text read once for every file
    std::vector<std::string> m_found;
    std::vector<FoundLines> m_foundLines;
    LineFinder m_lineFinder;
    FileDecider m_fileDecider;
    bool m_linesEarly = false;
    FoundSink m_foundSink;
    SkipSink m_skipSink;
    std::vector<SearchProblem> m_problems;
    std::vector<std::string> m_specList;
    std::vector<std::string> m_pathList;
    SearchProgress m_progress;
    const int m_runNumber;
    std::unique_ptr<FileScanner> m_scanner; // released when the walk ends
    unsigned m_threads = 0;
    WalkFit m_fit;
    bool m_fitted = false;
    const int m_index;
    DoneCallback m_done;
    std::thread m_thread;
};

} // namespace search
