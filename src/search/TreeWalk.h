#pragma once

#include "platform/DirectoryHandle.h"
#include "platform/DirectoryListing.h"
#include "search/FolderRules.h"
#include "search/SkipCounts.h"
#include "search/WalkFilter.h"
#include "search/WalkOutput.h"
#include "search/WalkRules.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace search {

class ContainerScan;
class DirectoryLoan;
class FileScanner;
struct WalkPiece;

// The walk of one search, or of a piece of it, on one thread: each directory's files, one
// specification after the other, then (deep search) its subdirectories, depth first. A listed
// path is followed even when it is a link; a subdirectory is entered only when it is a real
// directory (or, following links, a link to one that is not a folder the walk is inside), its
// name fits none of the folders to skip, the filters (WalkFilter) keep it, and it is not on
// /proc, /sys or /dev. Every entry of every directory read is counted once in the search's
// SkipCounts: as what the test made of it, a folder entered, or the reason it was left out.
// Each subdirectory is opened by its name inside its open parent and each file by its name in
// its directory, and the walk keeps its own stack, so a tree of any depth is walked whole.
//
// Given somewhere to hand pieces over (WalkPieces), the walk, whenever a piece would be taken
// up at once, hands over the later half of what it has still to do at the shallowest level
// it can: the remaining subdirectories of a directory it is inside, or the remaining files of
// the directory it is reading. The piece goes into the output at the place where its results
// belong, so the output read in order, pieces read where they stand, is the walk's order.
class TreeWalk {
public:
    // listing: what each directory is read into, kept by the caller so that the next walk on
    // the thread reuses its storage; one that a piece handed over shares is replaced by a new one.
    TreeWalk(const WalkRules& rules, FileScanner& scanner,
             std::shared_ptr<platform::DirectoryListing>& listing, WalkOutput& output,
             WalkPieces* pieces = nullptr);
    ~TreeWalk();
    TreeWalk(const TreeWalk&) = delete;
    TreeWalk& operator=(const TreeWalk&) = delete;

    // Walks a piece handed over (or the listed paths of the whole search); false when the walk
    // stopped before its end (the search was cancelled or its window is gone), so that what it
    // gave is only the start of what the piece holds.
    bool Walk(const WalkPiece& piece);
    // Walks the listed directories one after the other.
    void WalkPaths(const std::vector<std::string>& paths);

private:
    // A directory the walk is inside: its path ends at pathLength in m_path, and its
    // subdirectories are entered one after the other from next. Pieces handed over from its
    // subdirectories follow, last handed first, once all of its own are walked.
    struct Frame {
        std::shared_ptr<platform::DirectoryHandle> directory;
        std::size_t pathLength = 0;
        std::vector<std::string> subdirectories;
        std::size_t next = 0;
        std::vector<std::shared_ptr<WalkPiece>> handedOver;
        FolderRules folder;
    };

    // What an entry stands for, links followed: a regular file, a folder (or an entry whose
    // type cannot be read, which counts as one), a link to a folder, or something else (a
    // special file, a link to nothing).
    enum class EntryKind { File, Folder, FolderLink, Other };

    void WalkDirectory(const std::string& path);
    void WalkSubdirectories(const WalkPiece& piece);
    void TestFiles(const WalkPiece& piece);
    void WalkStack();
    void SearchDirectory(std::shared_ptr<platform::DirectoryHandle> directory,
                         const FolderRules& entered);
    void EnterNextSubdirectory();
    bool OpenSubdirectory(platform::DirectoryHandle& directory,
                          const platform::DirectoryHandle& parent, const std::string& name,
                          bool& link);
    void LeaveDirectory();
    bool TestMatchingFiles(std::size_t spec, std::size_t begin, std::size_t end);
    std::vector<std::string> SubdirectoriesToEnter(bool enter);
    bool IsSubdirectoryToEnter(std::size_t entry, bool link);
    EntryKind KindOf(std::size_t entry) const;
    bool IsFolderToSkip(std::string_view name) const;
    bool DecidedByLines(std::size_t entry, FoundLines& lines, bool counted);
    void FindLines(const std::function<void(FoundLines&)>& finder, FoundLines& lines);
    bool IsToLookInside(std::string_view name) const;
    bool FitsAnySpec(std::string_view name) const;
    bool FitsEarlierSpec(std::size_t spec, std::string_view name) const;
    bool IsFileToTest(std::size_t entry, bool counted);
    void TestFile(std::size_t entry, std::size_t spec, bool counted);
    void Skip(const SkipVerdict& verdict, const std::string& path);
    void FlushCounts();
    void Report(const std::string& path, int error);
    void ReportUnlessGone(const std::string& path, int error);
    void ShowStatus(std::string_view text);
    bool Stopped();

    bool CanHandOver(std::size_t depth) const;
    void HandOverSubdirectories();
    std::shared_ptr<WalkPiece> HandOverFiles(std::size_t spec, std::size_t from,
                                             std::size_t end);

    const WalkRules& m_rules;
    const WalkFilter& m_filter;
    FileScanner& m_scanner;
    WalkOutput& m_output;
    WalkPieces* const m_pieces;
    // Beyond this depth a directory is closed while the walk is below it and opened again on
    // the way back, so that a deep tree does not hold a descriptor per level; those the walk
    // may close are never lent.
    const std::size_t m_depthKeptOpen;
    std::shared_ptr<platform::DirectoryListing>& m_reading;
    // The directory whose files are being tried, its entries and where its files' names start
    // in m_fullPath (reused for every file).
    std::shared_ptr<platform::DirectoryHandle> m_directory;
    std::shared_ptr<const platform::DirectoryListing> m_listing;
    FolderRules m_folder; // what the filters know of that directory
    std::size_t m_nameAt = 0;
    std::string m_fullPath;
    // The path of the directory on top of m_stack.
    std::string m_path;
    std::vector<Frame> m_stack;
    std::unique_ptr<ContainerScan> m_inside; // made for the first archive or document met
    bool m_stopped = false; // the walk left work undone
    SkipCounts m_counts;    // not yet added to the search's
};

} // namespace search
