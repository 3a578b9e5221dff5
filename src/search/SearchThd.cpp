#include "search/SearchThd.h"

#include "platform/Paths.h"
#include "platform/Wildcard.h"
#include "platform/WorkerPool.h"
#include "search/DirectoryLoan.h"
#include "search/FileScanner.h"
#include "search/OrderedFileTests.h"
#include "search/SpecList.h"

#include <system_error>
#include <utility>

namespace search {
namespace {

// Beyond this depth a directory is closed while the walk is below it and opened again on the
// way back, so that a deep tree does not hold a descriptor per level.
constexpr std::size_t kDepthKeptOpen = 32;

bool IsHiddenName(std::string_view name)
{
    return name.starts_with('.');
}

} // namespace

CSearchThd::CSearchThd(const CSearchCrit& criteria, DoneCallback done,
                       std::vector<std::string> wholePaths)
    : m_text(criteria.m_text),
      m_specs(criteria.m_specs),
      m_paths(criteria.m_paths),
      m_skipFolders(criteria.m_skipFolders),
      m_deep(criteria.m_deep),
      m_matchCase(criteria.m_matchCase),
      m_wholePaths(std::move(wholePaths)),
      m_pattern(MakeSearchPattern(criteria.m_text, criteria.m_matchCase, criteria.m_wholeWords)),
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
    if (m_thread.joinable() || !m_scanner)
        return false;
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
    for (const std::string& spec : m_specList)
        m_specPatterns.push_back(SpecPattern(spec));
    m_skipPatterns = SplitList(m_skipFolders, kSkipFolderSeparators);
    // Only the files' contents are tested on the pool; a list-all search reads none.
    if (m_threads != 1 && m_text != kListAllMarker) {
        platform::WorkerPool& pool = platform::WorkerPool::Shared();
        // One thread per core, the walk's own among them. With one worker beside the walk the
        // tests by full path cost more than running them on the walk's thread saves.
        const unsigned threads = m_threads != 0 ? m_threads : pool.Threads() - 1;
        if (pool.Threads() > 1 && threads > 1)
            m_tests = std::make_unique<OrderedFileTests>(
                pool, threads, m_pattern, m_matchCase, m_progress, m_lineFinder,
                [this](const std::string& path, FoundLines& lines) { Commit(path, lines); },
                m_problems);
    }
    for (const std::string& path : m_pathList)
        WalkDirectory(path);
    if (m_tests) {
        m_tests->Finish();
        m_tests.reset();
    }
}

bool CSearchThd::WalkDirectory(const std::string& path)
{
    if (!m_progress.WindowExists() || m_progress.IsCancelled())
        return false;
    if (path.empty())
        return false;
    auto directory = std::make_shared<platform::DirectoryHandle>();
    if (!directory->Open(path, true)) {
        Report(path, directory->Error());
        return true;
    }
    m_path = path;
    SearchDirectory(std::move(directory));
    while (!m_stack.empty() && !m_progress.IsCancelled()) {
        if (m_stack.back().next < m_stack.back().subdirectories.size())
            EnterNextSubdirectory();
        else
            LeaveDirectory();
    }
    m_stack.clear();
    return true;
}

// The directory at m_path, open: its file passes, then (deep search) its place on the stack
// with the subdirectories to enter. A directory is read once; its file passes and its
// directory pass go over the same listing, in the order the file system returned it.
void CSearchThd::SearchDirectory(std::shared_ptr<platform::DirectoryHandle> directory)
{
    // Shown with its case kept: on Linux a lower-cased path names another directory.
    m_progress.SetStatus(m_path);
    // A folder removed after it was opened reads as ENOENT: it was there to search no longer.
    if (!m_listing.Read(*directory)) {
        ReportUnlessGone(m_path, m_listing.Error());
        return;
    }
    const std::string prefix = platform::WithTrailingSlash(m_path);
    // A directory the walk may close while below it (see LeaveDirectory) is not lent.
    if (m_tests && m_stack.size() + 1 < kDepthKeptOpen)
        m_lent = DirectoryLoan::Lend(directory);
    m_nameAt = prefix.size();
    bool cancelled = false;
    for (std::size_t i = 0; i < m_specPatterns.size() && !cancelled; ++i)
        cancelled = !TestMatchingFiles(prefix, m_specPatterns[i]);
    m_lent.reset();
    if (m_deep && !cancelled) {
        if (m_stack.size() >= kDepthKeptOpen)
            m_stack.back().directory->Close();
        m_stack.push_back({std::move(directory), m_path.size(), SubdirectoriesToEnter(), 0});
    }
    m_listing.Close();
}

void CSearchThd::EnterNextSubdirectory()
{
    Frame& parent = m_stack.back();
    const std::string& name = parent.subdirectories[parent.next++];
    m_path.resize(parent.pathLength);
    if (m_path.back() != '/')
        m_path.push_back('/');
    m_path.append(name);
    auto directory = std::make_shared<platform::DirectoryHandle>();
    if (!directory->OpenAt(*parent.directory, name)) {
        ReportUnlessGone(m_path, directory->Error());
        return;
    }
    // Only a listed path may lie on /proc, /sys or /dev, whose files can block or never end.
    if (!directory->IsOnPseudoFileSystem())
        SearchDirectory(std::move(directory));
}

// Pops the directory on top; the one below it is opened again if it was closed meanwhile. One
// that was moved away while the walk was below it is left, with what it still held reported.
void CSearchThd::LeaveDirectory()
{
    Frame done = std::move(m_stack.back());
    m_stack.pop_back();
    if (m_stack.empty())
        return;
    Frame& parent = m_stack.back();
    if (parent.directory->IsOpen() || parent.directory->ReopenAsParentOf(*done.directory))
        return;
    m_path.resize(parent.pathLength);
    Report(m_path, parent.directory->Error());
    parent.next = parent.subdirectories.size();
}

// One file pass; false once the search is cancelled.
bool CSearchThd::TestMatchingFiles(const std::string& prefix, const std::string& spec)
{
    for (std::size_t i = 0; i < m_listing.Count(); ++i) {
        const std::string_view name = m_listing.Name(i);
        if (IsHiddenName(name) || !platform::MatchWildcard(spec, name))
            continue;
        m_fullPath.assign(prefix).append(name);
        if (IsFileToTest(i))
            TestFile(m_fullPath, i);
        if (m_progress.IsCancelled())
            return false;
    }
    return true;
}

// The directory pass: the names of the subdirectories, gathered before any is entered, since
// walking one reads its own listing.
std::vector<std::string> CSearchThd::SubdirectoriesToEnter()
{
    std::vector<std::string> subdirectories;
    for (std::size_t i = 0; i < m_listing.Count() && !m_progress.IsCancelled(); ++i) {
        const std::string_view name = m_listing.Name(i);
        if (!IsHiddenName(name) && !IsFolderToSkip(name) && IsDirectoryToEnter(i))
            subdirectories.emplace_back(name);
    }
    return subdirectories;
}

// Only regular files and links to them: a FIFO, socket or device could block the search.
bool CSearchThd::IsFileToTest(std::size_t entry) const
{
    return m_listing.TargetType(entry) == platform::FileType::Regular;
}

// Real directories only, never a link to one (a link cycle would recurse forever); an entry
// whose type cannot be read counts as a directory, and entering it says why it cannot be.
bool CSearchThd::IsDirectoryToEnter(std::size_t entry) const
{
    const platform::FileType type = m_listing.Type(entry);
    if (type != platform::FileType::Unknown)
        return type == platform::FileType::Directory;
    const platform::FileType found = m_listing.TypeAsked(entry, false);
    return found == platform::FileType::Directory || found == platform::FileType::Unknown;
}

// Matched as the file specifications are, case ignored, but never with "*" put before a
// leading period: ".git" is the folder of that name only.
bool CSearchThd::IsFolderToSkip(std::string_view name) const
{
    for (const std::string& pattern : m_skipPatterns) {
        if (platform::MatchWildcard(pattern, name))
            return true;
    }
    return false;
}

void CSearchThd::Report(const std::string& path, int error)
{
    if (m_tests)
        m_tests->AddProblem(path, error);
    else
        m_problems.push_back({path, error});
}

void CSearchThd::ReportUnlessGone(const std::string& path, int error)
{
    if (!VanishedMeanwhile(error))
        Report(path, error);
}

void CSearchThd::TestFile(const std::string& fullPath, std::size_t entry)
{
    m_progress.SetStatus(fullPath);
    FoundLines lines;
    if (m_text == kListAllMarker) {
        Commit(fullPath, lines);
        return;
    }
    // A path too long to be opened whole, in a directory not lent, is tested here, from the
    // open directory, in its turn.
    if (m_tests && (m_lent || platform::FitsOneLookup(fullPath))) {
        m_tests->Add(fullPath, m_lent, m_nameAt);
        return;
    }
    const bool matched = m_scanner->SearchFile(m_listing, entry, m_pattern, m_matchCase);
    if (matched && m_lineFinder)
        m_lineFinder(fullPath, lines);
    if (m_tests)
        m_tests->AddTested(fullPath, matched, m_scanner->Error(), std::move(lines));
    else if (matched)
        Commit(fullPath, lines);
    else if (m_scanner->Error() != 0)
        ReportUnlessGone(fullPath, m_scanner->Error());
}

void CSearchThd::Commit(const std::string& fullPath, FoundLines& lines)
{
    m_found.push_back(fullPath);
    if (m_foundSink)
        m_foundSink(fullPath, lines);
    else if (m_lineFinder)
        m_foundLines.push_back(std::move(lines));
    m_progress.SetFoundCount(m_found.size());
}

} // namespace search
