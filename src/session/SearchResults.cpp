/*
 * Gathers the files one search finds and keeps what the windows know of them. Add completes an
 * entry on the calling thread and queues it under a lock; TakeAdded moves the queue into m_files,
 * which has no lock and so belongs to the interface thread alone. Removed files keep their place,
 * so that indexes hold, while m_fileCount leaves them out.
 */
#include "session/SearchResults.h"

#include "platform/Paths.h"
#include "search/MemberPath.h"

#include <algorithm>
#include <iterator>

namespace session {
namespace {

// Where the part of the path below the folder begins, or 0 when the folder does not hold it.
std::uint32_t BelowFolder(std::string_view path, std::string_view folder)
{
    // For "/a/bc/d" the folder "/a" gives 3, while "/a/b" gives 0: it is a prefix, but the next
    // character is no slash. The length test also keeps that next character within the path.
    if (folder.empty() || path.size() <= folder.size() || path.substr(0, folder.size()) != folder)
        return 0;
    if (folder.back() == '/')
        return static_cast<std::uint32_t>(folder.size());
    return path[folder.size()] == '/' ? static_cast<std::uint32_t>(folder.size() + 1) : 0;
}

// Lines are kept for as long as the search is: the room their vectors grew into goes back.
search::FoundLines Kept(search::FoundLines lines)
{
    lines.lines.shrink_to_fit();
    lines.context.shrink_to_fit();
    lines.texts.shrink_to_fit();
    lines.spans.shrink_to_fit();
    return lines;
}

} // namespace

SearchResults::SearchResults(std::vector<std::string> bases) : m_bases(std::move(bases)) {}

FoundFile SearchResults::MakeFile(std::string path, search::FoundLines& lines,
                                  bool linesKnown) const
{
    FoundFile file;
    file.nameAt = static_cast<std::uint32_t>(search::ListedNameAt(path));
    for (const std::string& base : m_bases) {
        if (const std::uint32_t below = BelowFolder(path, base); below != 0) {
            file.relativeAt = below;
            break;
        }
    }
    platform::FileStamp stamp;
    // When the status can't be read, size and time stay 0 and the file is listed all the same.
    if (platform::ReadFileStamp(path, stamp)) {
        file.size = stamp.size;
        file.modified = stamp.modified;
    }
    // Moved only now: the name, the folder and the file's status were all read from path above.
    file.path = std::move(path);
    file.binary = lines.binary;
    if (linesKnown) {
        file.lines = Kept(std::move(lines));
        file.linesKnown = true;
        file.linesCurrent = true;
    }
    return file;
}

void SearchResults::Add(std::string path, search::FoundLines& lines, bool linesKnown)
{
    // Built before the lock is taken, so that reading the file's status does not hold up
    // TakeAdded.
    FoundFile file = MakeFile(std::move(path), lines, linesKnown);
    const std::lock_guard lock(m_addedLock);
    m_added.push_back(std::move(file));
}

std::size_t SearchResults::TakeAdded()
{
    std::vector<FoundFile> added;
    {
        const std::lock_guard lock(m_addedLock);
        added.swap(m_added);
    }
    m_files.insert(m_files.end(), std::make_move_iterator(added.begin()),
                   std::make_move_iterator(added.end()));
    m_fileCount += added.size();
    return added.size();
}

void SearchResults::SetLineFinder(std::shared_ptr<const text::MatchingLines> finder)
{
    m_finder = std::move(finder);
}

void SearchResults::SetLines(std::size_t file, search::FoundLines lines)
{
    FoundFile& found = m_files[file];
    ++m_revision;
    found.lines = Kept(std::move(lines));
    found.linesKnown = true;
    found.linesAsked = false;
    found.linesCurrent = true;
}

void SearchResults::MarkLinesStale()
{
    for (FoundFile& file : m_files)
        file.linesCurrent = false;
}

std::optional<std::uint64_t> SearchResults::MatchCount() const
{
    std::uint64_t matches = 0;
    for (const FoundFile& file : m_files) {
        if (file.removed)
            continue;
        // One file with unknown lines leaves the whole total unknown; with no files left the total
        // is 0.
        if (!file.linesKnown)
            return std::nullopt;
        matches += file.lines.matches;
    }
    return matches;
}

void SearchResults::Remove(std::size_t file)
{
    // A second removal would lower the file count twice.
    if (m_files[file].removed)
        return;
    m_files[file].removed = true;
    --m_fileCount;
    ++m_revision;
}

void SearchResults::MarkReplaced(std::size_t file, std::uint64_t changes, std::uint64_t size,
                                 std::int64_t modified)
{
    FoundFile& found = m_files[file];
    found.replaced += changes;
    found.size = size;
    found.modified = modified;
    // linesKnown stays set, so the old lines can be shown until new ones are found.
    found.linesCurrent = false;
    ++m_revision;
}

// The line's matches go with it (at least one: a line kept without its spans had one).
void SearchResults::RemoveLine(std::size_t file, std::size_t line)
{
    search::FoundLines& found = m_files[file].lines;
    if (line >= found.lines.size())
        return;
    ++m_revision;
    // In a file with 5 matches, dropping a line with 3 spans leaves 2, and dropping one without
    // spans leaves 4. The minimum below keeps the unsigned total from wrapping.
    const std::uint64_t matches = std::max<std::uint64_t>(found.lines[line].spanCount, 1);
    found.matches -= std::min(found.matches, matches);
    // The lines after it move down by one, so line indexes taken earlier no longer fit.
    found.lines.erase(found.lines.begin() + static_cast<std::ptrdiff_t>(line));
}

} // namespace session
