#pragma once

#include "search/FoundLines.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace text {
class MatchingLines;
}

namespace session {

// One found file as the windows show it.
struct FoundFile {
    std::string path;              // the full path, as the walk found it
    std::uint32_t nameAt = 0;      // where the file's name begins in path
    std::uint32_t relativeAt = 0;  // where the part below the searched folder begins (0: none)
    std::uint64_t size = 0;
    std::int64_t modified = 0;     // seconds since 1970; 0 when the file's status was unreadable
                                   // (its size is then unknown too)
    search::FoundLines lines;      // meaningful once linesKnown
    bool linesKnown = false;
    bool linesAsked = false;       // a finder is at work on them
    bool linesCurrent = false;     // known lines were found with the line options now in force
    bool removed = false;          // dropped from the results by the user
    bool binary = false;           // its start read as binary when it was searched
    std::uint64_t replaced = 0;    // changes Replace in Files made in it

    std::string_view Name() const { return std::string_view(path).substr(nameAt); }
    std::string_view Relative() const { return std::string_view(path).substr(relativeAt); }
    // Whether the lines should be looked for (again): unknown, or found with other options.
    bool WantsLines() const { return !linesAsked && (!linesKnown || !linesCurrent); }
};

// The found files of one search, for the windows. The search thread adds each file as the search
// commits it (Add); the interface thread takes what was added in batches (TakeAdded) and owns
// everything else: the files' lines found later, the files and lines the user removed.
// Indexes into Files() stay valid for the object's life: a removed file is only marked.
class SearchResults {
public:
    // The folders the search was made in: each file is shown below the first that holds it.
    explicit SearchResults(std::vector<std::string> bases = {});

    // On the search thread: a found file, with its lines when the search found them.
    void Add(std::string path, search::FoundLines& lines, bool linesKnown);
    // On the interface thread: moves what was added since the last call to the end of Files();
    // how many.
    std::size_t TakeAdded();

    const std::vector<FoundFile>& Files() const { return m_files; }
    std::size_t Count() const { return m_files.size(); }
    const std::vector<std::string>& Bases() const { return m_bases; }

    // What finds the lines of a file of these results later; none when there is nothing to find
    // (a search that lists every file).
    void SetLineFinder(std::shared_ptr<const text::MatchingLines> finder);
    const std::shared_ptr<const text::MatchingLines>& LineFinder() const { return m_finder; }
    void MarkAsked(std::size_t file) { m_files[file].linesAsked = true; }
    void SetLines(std::size_t file, search::FoundLines lines);
    // The line options changed: the known lines are kept for showing until found again.
    void MarkLinesStale();

    void Remove(std::size_t file);
    // Replace in Files changed the file: its size and time now, its lines to be found again.
    void MarkReplaced(std::size_t file, std::uint64_t changes, std::uint64_t size,
                      std::int64_t modified);
    // Drops the matching line with the index from the file's lines.
    void RemoveLine(std::size_t file, std::size_t line);

    // Counts the changes of the files' lines and of what was removed: rows made from the
    // results are out of date once it has moved on.
    std::uint64_t Revision() const { return m_revision; }
    // The files not removed.
    std::size_t FileCount() const { return m_fileCount; }
    // The matches of the files not removed, once the lines of every one are known.
    std::optional<std::uint64_t> MatchCount() const;

private:
    FoundFile MakeFile(std::string path, search::FoundLines& lines, bool linesKnown) const;

    const std::vector<std::string> m_bases;
    std::mutex m_addedLock;
    std::vector<FoundFile> m_added; // under m_addedLock
    std::vector<FoundFile> m_files;
    std::size_t m_fileCount = 0;
    std::uint64_t m_revision = 0;
    std::shared_ptr<const text::MatchingLines> m_finder;
};

} // namespace session
