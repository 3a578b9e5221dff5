#pragma once

#include "platform/DirectoryHandle.h"
#include "platform/DirectoryListing.h"
#include "search/FoundLines.h"
#include "search/Matching.h"
#include "search/SearchCrit.h"
#include "search/SearchProblem.h"
#include "search/SearchProgress.h"

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace search {

class DirectoryLoan;
class FileScanner;
class OrderedFileTests;

// One search: its own copy of the criteria, its lists, its file scanner and its worker thread,
// which walks the listed directories and collects the full paths of the matching files. Any
// number of searches run at once; they share nothing.
//
// Lifecycle: construct, let the window side set up Progress() (see SearchProgress), Start. The
// thread walks, has the progress window closed, releases its scanner and then calls the done
// callback with the search's index, from the search thread; the callback only hands the index
// over (posts an event, signals a waiter) and must not delete the search. After the callback
// the walk never touches the object again, and Found() may be read. The object outlives its
// thread; its destructor waits for the thread, so it cannot be deleted while the thread runs.
class CSearchThd {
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

    // How many files are tested at once, on the process's worker pool, before Start: 0 (the
    // default) one per core beside the search thread (on two cores or fewer, each file in turn
    // on the search thread), 1 each file in turn on the search thread itself; never more than
    // the pool has threads. The result is the same list in the same order
    // whatever the number.
    void SetThreads(unsigned threads) { m_threads = threads; }
    // Finds the matching lines of a found file right after its test said yes, on the thread
    // that tested it (the search's own or a worker of the pool, several at once), before Start.
    // Without one no lines are found.
    using LineFinder = std::function<void(const std::string& path, FoundLines& lines)>;
    void SetLineFinder(LineFinder finder) { m_lineFinder = std::move(finder); }
    // Takes each found file with its lines as it is committed, in the search's order, on the
    // search thread; the lines are then not kept. Before Start.
    using FoundSink = std::function<void(const std::string& path, FoundLines& lines)>;
    void SetFoundSink(FoundSink sink) { m_foundSink = std::move(sink); }
    // Starts the worker thread; false when it cannot be started (or was started before).
    bool Start();
    // Waits until the thread has ended (at once if it never started).
    void Wait();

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
    // Walks one listed directory: its files, one specification after the other, then (deep
    // search) its subdirectories, depth first. A listed path is followed even when it is a
    // link; a subdirectory is entered only when it is a real directory, its name fits none of
    // the folders to skip, and it is not on /proc, /sys or /dev. Each subdirectory is opened by its name inside its open parent, and the walk
    // keeps its own stack, so a tree of any depth is walked whole. False when it did nothing:
    // window gone, search cancelled or empty path.
    bool WalkDirectory(const std::string& path);
    // Tests one file: entry is its place in the listing of the directory being walked.
    void TestFile(const std::string& fullPath, std::size_t entry);

private:
    // A directory the walk is inside: its path ends at pathLength in m_path, and its
    // subdirectories are entered one after the other from next.
    struct Frame {
        std::shared_ptr<platform::DirectoryHandle> directory;
        std::size_t pathLength = 0;
        std::vector<std::string> subdirectories;
        std::size_t next = 0;
    };

    void OnSearchNow();
    void SearchDirectory(std::shared_ptr<platform::DirectoryHandle> directory);
    void EnterNextSubdirectory();
    void LeaveDirectory();
    bool TestMatchingFiles(const std::string& prefix, const std::string& spec);
    std::vector<std::string> SubdirectoriesToEnter();
    bool IsFileToTest(std::size_t entry) const;
    bool IsDirectoryToEnter(std::size_t entry) const;
    bool IsFolderToSkip(std::string_view name) const;
    void Report(const std::string& path, int error);
    void ReportUnlessGone(const std::string& path, int error);
    void Commit(const std::string& fullPath, FoundLines& lines);

    const std::string m_text;
    const std::string m_specs;
    const std::string m_paths;
    const std::string m_skipFolders;
    const bool m_deep;
    const bool m_matchCase;
    const std::vector<std::string> m_wholePaths;
    const SearchPattern m_pattern; // m_text folded and parsed once for every file
    std::vector<std::string> m_found;
    std::vector<FoundLines> m_foundLines;
    LineFinder m_lineFinder;
    FoundSink m_foundSink;
    std::vector<SearchProblem> m_problems;
    std::vector<std::string> m_specList;
    std::vector<std::string> m_pathList;
    std::vector<std::string> m_specPatterns; // m_specList with "*" before a leading period
    std::vector<std::string> m_skipPatterns;  // m_skipFolders split
    SearchProgress m_progress;
    const int m_runNumber;
    std::unique_ptr<FileScanner> m_scanner; // released when the walk ends
    unsigned m_threads = 0;
    // The file tests on the pool while the walk runs; with them, what the walk finds and
    // reports is put in line behind the tests handed over before it.
    std::unique_ptr<OrderedFileTests> m_tests;
    const int m_index;
    DoneCallback m_done;
    // The directory being walked, read once for its file passes and its directory pass, and
    // reused for the next one; m_fullPath likewise while its files are tried. m_path is the
    // path of the directory on top of m_stack.
    platform::DirectoryListing m_listing;
    // The directory being walked, lent to the tests of its files on the pool (or null: they
    // open their files by full path); its files' names start at m_nameAt in m_fullPath.
    std::shared_ptr<const DirectoryLoan> m_lent;
    std::size_t m_nameAt = 0;
    std::string m_fullPath;
    std::string m_path;
    std::vector<Frame> m_stack;
    std::thread m_thread;
};

} // namespace search
