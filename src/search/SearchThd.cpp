#include "search/SearchThd.h"

#include "platform/Paths.h"
#include "platform/Wildcard.h"
#include "search/FileScanner.h"
#include "search/SpecList.h"

#include <system_error>
#include <utility>

namespace search {
namespace {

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
      m_deep(criteria.m_deep),
      m_matchCase(criteria.m_matchCase),
      m_wholeWords(criteria.m_wholeWords),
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
    for (const std::string& path : m_pathList)
        WalkDirectory(path);
}

bool CSearchThd::WalkDirectory(const std::string& path, bool listed)
{
    if (!m_progress.WindowExists() || m_progress.IsCancelled())
        return false;
    if (path.empty())
        return false;
    // Shown with its case kept: on Linux a lower-cased path names another directory.
    m_progress.SetStatus(path);
    // A directory is read once; its file passes and its directory pass go over the same
    // listing, in the order the file system returned it.
    if (!m_listing.Read(path, listed, !listed))
        return true;
    const std::string prefix = platform::WithTrailingSlash(path);
    bool cancelled = false;
    for (std::size_t i = 0; i < m_specPatterns.size() && !cancelled; ++i)
        cancelled = !TestMatchingFiles(prefix, m_specPatterns[i]);
    if (m_deep && !cancelled)
        WalkSubdirectories(prefix);
    m_listing.Close();
    return true;
}

// One file pass; false once the search is cancelled.
bool CSearchThd::TestMatchingFiles(const std::string& prefix, const std::string& spec)
{
    for (std::size_t i = 0; i < m_listing.Count(); ++i) {
        const std::string_view name = m_listing.Name(i);
        if (IsHiddenName(name) || !platform::MatchWildcard(spec, name))
            continue;
        m_fullPath.assign(prefix).append(name);
        if (IsFileToTest(m_listing.Type(i), m_fullPath))
            TestFile(m_fullPath, i);
        if (m_progress.IsCancelled())
            return false;
    }
    return true;
}

// The directory pass. The subdirectories are gathered first, since walking one reads its own
// listing; no directory stays open while the walk descends, however deep the tree.
void CSearchThd::WalkSubdirectories(const std::string& prefix)
{
    std::vector<std::string> subdirectories;
    for (std::size_t i = 0; i < m_listing.Count() && !m_progress.IsCancelled(); ++i) {
        const std::string_view name = m_listing.Name(i);
        if (IsHiddenName(name))
            continue;
        std::string fullPath = prefix + std::string(name);
        if (IsDirectoryToEnter(m_listing.Type(i), fullPath))
            subdirectories.push_back(std::move(fullPath));
    }
    m_listing.Close();
    for (const std::string& subdirectory : subdirectories) {
        WalkDirectory(subdirectory, false);
        if (m_progress.IsCancelled())
            return;
    }
}

// Only regular files and links to them: a FIFO, socket or device could block the search.
bool CSearchThd::IsFileToTest(platform::FileType type, const std::string& fullPath) const
{
    if (type == platform::FileType::Regular)
        return true;
    if (type != platform::FileType::Link && type != platform::FileType::Unknown)
        return false;
    return platform::TypeOfPath(fullPath, true) == platform::FileType::Regular;
}

// Real directories only, never a link to one (a link cycle would recurse forever); an entry
// whose type cannot be read counts as a directory, and entering it finds nothing.
bool CSearchThd::IsDirectoryToEnter(platform::FileType type, const std::string& fullPath) const
{
    if (type != platform::FileType::Unknown)
        return type == platform::FileType::Directory;
    const platform::FileType found = platform::TypeOfPath(fullPath, false);
    return found == platform::FileType::Directory || found == platform::FileType::Unknown;
}

void CSearchThd::TestFile(const std::string& fullPath, std::size_t entry)
{
    m_progress.SetStatus(fullPath);
    if (m_text == kListAllMarker || m_scanner->SearchFile(m_listing, entry, m_pattern, m_matchCase))
        m_found.push_back(fullPath);
}

} // namespace search
