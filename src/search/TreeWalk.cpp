#include "search/TreeWalk.h"

#include "platform/Paths.h"
#include "platform/Wildcard.h"
#include "search/ContainerScan.h"
#include "search/DirectoryLoan.h"
#include "search/FileScanner.h"
#include "search/SearchProblem.h"
#include "search/SearchProgress.h"
#include "search/WalkPiece.h"

#include <cerrno>
#include <utility>

namespace search {
namespace {

// Entries tried between two looks at whether part of a directory's files could be handed over,
// and the fewest entries left that are worth handing over half of.
constexpr std::size_t kEntriesBetweenOffers = 8;
constexpr std::size_t kFewestEntriesToShare = 2 * kEntriesBetweenOffers;

// What a walk without filters of its own goes by.
const WalkFilter kNoFilter;

} // namespace

TreeWalk::TreeWalk(const WalkRules& rules, FileScanner& scanner,
                   std::shared_ptr<platform::DirectoryListing>& listing, WalkOutput& output,
                   WalkPieces* pieces)
    : m_rules(rules),
      m_filter(rules.filter ? *rules.filter : kNoFilter),
      m_scanner(scanner),
      m_output(output),
      m_pieces(pieces),
      m_depthKeptOpen(rules.depthKeptOpen),
      m_reading(listing)
{
    m_scanner.SetSkipBinary(m_filter.Crit().skipBinary);
}

TreeWalk::~TreeWalk() = default;

bool TreeWalk::Walk(const WalkPiece& piece)
{
    switch (piece.kind) {
    case WalkPiece::Kind::ListedPaths:
        WalkPaths(piece.paths);
        break;
    case WalkPiece::Kind::Subdirectories:
        WalkSubdirectories(piece);
        break;
    case WalkPiece::Kind::Files:
        TestFiles(piece);
        break;
    }
    FlushCounts();
    return !m_stopped;
}

void TreeWalk::WalkPaths(const std::vector<std::string>& paths)
{
    for (const std::string& path : paths)
        WalkDirectory(path);
    FlushCounts();
}

// One listed directory; nothing once the window is gone or the search cancelled, nor for an
// empty path.
void TreeWalk::WalkDirectory(const std::string& path)
{
    if (path.empty())
        return;
    if (!m_rules.progress.WindowExists()) {
        m_stopped = true;
        return;
    }
    if (Stopped())
        return;
    auto directory = std::make_shared<platform::DirectoryHandle>();
    if (!directory->Open(path, true)) {
        Report(path, directory->Error());
        return;
    }
    m_path = path;
    const FolderRules rules =
        m_filter.ForListedPath(path, directory->Device(), directory->Inode());
    SearchDirectory(std::move(directory), rules);
    WalkStack();
}

// The piece's directory stands at the bottom of the stack, as if the walk had just read it;
// it belongs to the walk that lent it and is never closed here.
void TreeWalk::WalkSubdirectories(const WalkPiece& piece)
{
    m_path = piece.path;
    m_stack.push_back({piece.directory->Handle(), m_path.size(), piece.paths, 0, {}, piece.folder});
    WalkStack();
}

void TreeWalk::TestFiles(const WalkPiece& piece)
{
    m_directory = piece.directory->Handle();
    m_listing = piece.listing;
    m_folder = piece.folder;
    m_path = piece.path;
    m_fullPath = platform::WithTrailingSlash(m_path);
    m_nameAt = m_fullPath.size();
    TestMatchingFiles(piece.spec, piece.begin, piece.end);
}

void TreeWalk::WalkStack()
{
    while (!m_stack.empty() && !Stopped()) {
        if (m_stack.back().next < m_stack.back().subdirectories.size()) {
            HandOverSubdirectories();
            EnterNextSubdirectory();
        } else {
            LeaveDirectory();
        }
    }
    m_stack.clear();
}

// The directory at m_path, open: its file passes, then (deep search) its place on the stack
// with the subdirectories to enter. A directory is read once; its file passes and its
// directory pass go over the same listing, in the order the file system returned it.
void TreeWalk::SearchDirectory(std::shared_ptr<platform::DirectoryHandle> directory,
                               const FolderRules& entered)
{
    // Shown with its case kept: on Linux a lower-cased path names another directory.
    ShowStatus(m_path);
    m_listing.reset();
    if (!m_reading)
        m_reading = std::make_shared<platform::DirectoryListing>();
    m_output.BeforeLongStep();
    // A folder removed after it was opened reads as ENOENT: it was there to search no longer.
    if (!m_reading->Read(*directory)) {
        ReportUnlessGone(m_path, m_reading->Error());
        return;
    }
    m_listing = m_reading;
    m_directory = directory;
    m_folder = m_filter.ForFolder(entered, *m_listing, m_path);
    m_counts.entries += m_listing->Count();
    m_fullPath = platform::WithTrailingSlash(m_path);
    m_nameAt = m_fullPath.size();
    // The subdirectories are gathered (and every entry counted) before the file passes, which
    // take back the count of each file that fits.
    const bool enter = m_rules.deep && m_filter.EntersBelow(m_folder);
    std::vector<std::string> subdirectories = SubdirectoriesToEnter(enter);
    bool cancelled = false;
    for (std::size_t i = 0; i < m_rules.specPatterns.size() && !cancelled; ++i)
        cancelled = !TestMatchingFiles(i, 0, m_listing->Count());
    if (!cancelled && enter) {
        if (m_stack.size() >= m_depthKeptOpen)
            m_stack.back().directory->Close();
        m_stack.push_back(
            {std::move(directory), m_path.size(), std::move(subdirectories), 0, {}, m_folder});
    }
    m_directory.reset();
    m_listing.reset();
    if (m_reading)
        m_reading->Close();
    FlushCounts();
}

void TreeWalk::EnterNextSubdirectory()
{
    Frame& parent = m_stack.back();
    const std::string& name = parent.subdirectories[parent.next++];
    m_path.resize(parent.pathLength);
    if (m_path.back() != '/')
        m_path.push_back('/');
    m_path.append(name);
    auto directory = std::make_shared<platform::DirectoryHandle>();
    bool link = false;
    if (!OpenSubdirectory(*directory, *parent.directory, name, link)) {
        ++m_counts.unreadable;
        ReportUnlessGone(m_path, directory->Error());
        return;
    }
    if (const auto reason = m_filter.SkipOpened(parent.folder, *directory, link)) {
        Skip({*reason}, m_path);
        return;
    }
    // Only a listed path may lie on /proc, /sys or /dev, whose files can block or never end.
    if (directory->IsOnPseudoFileSystem()) {
        Skip({SkipReason::PseudoFiles}, m_path);
        return;
    }
    ++m_counts.folders;
    const FolderRules below = m_filter.Below(parent.folder, directory->Device(), directory->Inode());
    SearchDirectory(std::move(directory), below);
}

// A real directory, or (links followed) the one a link leads to, with link saying which.
bool TreeWalk::OpenSubdirectory(platform::DirectoryHandle& directory,
                                const platform::DirectoryHandle& parent, const std::string& name,
                                bool& link)
{
    if (directory.OpenAt(parent, name, false))
        return true;
    link = m_filter.Crit().followLinks
           && (directory.Error() == ELOOP || directory.Error() == ENOTDIR);
    return link && directory.OpenAt(parent, name, true);
}

// Pops the directory on top, after the pieces handed over from it; the one below it is opened
// again if it was closed meanwhile. One that was moved away while the walk was below it is
// left, with what it still held reported.
void TreeWalk::LeaveDirectory()
{
    Frame done = std::move(m_stack.back());
    m_stack.pop_back();
    for (auto piece = done.handedOver.rbegin(); piece != done.handedOver.rend(); ++piece)
        m_output.HandedOver(std::move(*piece));
    if (m_stack.empty())
        return;
    Frame& parent = m_stack.back();
    if (parent.directory->IsOpen() || parent.directory->ReopenAsParentOf(*done.directory))
        return;
    // The ".." of a folder reached through a link is the link target's own parent.
    if (m_filter.Crit().followLinks
        && parent.directory->ReopenAt(m_path.substr(0, parent.pathLength)))
        return;
    m_path.resize(parent.pathLength);
    Report(m_path, parent.directory->Error());
    parent.next = parent.subdirectories.size();
}

// One file pass over the entries from begin to end; false once the search is cancelled.
// Whenever a worker is idle, the later half of the entries still to try is handed over, so a
// large folder is shared out among every thread that comes free. The parts handed over follow
// the part kept in the order of their entries: the last handed over first.
bool TreeWalk::TestMatchingFiles(std::size_t spec, std::size_t begin, std::size_t end)
{
    const std::string& pattern = m_rules.specPatterns[spec];
    const bool severalSpecs = m_rules.specPatterns.size() > 1;
    std::vector<std::shared_ptr<WalkPiece>> rest;
    for (std::size_t i = begin; i < end; ++i) {
        if ((i - begin) % kEntriesBetweenOffers == 0) {
            if (auto piece = HandOverFiles(spec, i, end)) {
                end = piece->begin;
                rest.push_back(std::move(piece));
            }
        }
        const std::string_view name = m_listing->Name(i);
        if (!(platform::MatchWildcard(pattern, name) || IsToLookInside(name)))
            continue;
        m_fullPath.resize(m_nameAt);
        m_fullPath.append(name);
        // A file that fits several specifications is counted where it first fits.
        const bool counted = !severalSpecs || spec == 0 || !FitsEarlierSpec(spec, name);
        if (IsFileToTest(i, counted)) {
            TestFile(i, spec, counted);
            m_output.Checkpoint();
        }
        if (Stopped())
            return false;
    }
    for (auto piece = rest.rbegin(); piece != rest.rend(); ++piece)
        m_output.HandedOver(std::move(*piece));
    return true;
}

// The directory pass: the names of the subdirectories, gathered before any is entered, since
// walking one reads its own listing; without enter none is entered, and each is counted as too
// deep. Entries that are no folders are counted here when they fit no specification; with one
// specification every such entry is, and its file pass takes back the count of those that fit
// (which spares a second match of every name).
std::vector<std::string> TreeWalk::SubdirectoriesToEnter(bool enter)
{
    std::vector<std::string> subdirectories;
    for (std::size_t i = 0; i < m_listing->Count() && !Stopped(); ++i) {
        const std::string_view name = m_listing->Name(i);
        const EntryKind kind = KindOf(i);
        if (kind == EntryKind::File || kind == EntryKind::Other) {
            if (m_rules.specPatterns.size() == 1 || (!FitsAnySpec(name) && !IsToLookInside(name)))
                ++m_counts[SkipReason::Specs];
            continue;
        }
        m_fullPath.resize(m_nameAt);
        m_fullPath.append(name);
        if (!enter)
            Skip({SkipReason::TooDeep}, m_fullPath);
        else if (IsSubdirectoryToEnter(i, kind == EntryKind::FolderLink))
            subdirectories.emplace_back(name);
    }
    return subdirectories;
}

// An archive is entered whatever its name, as a folder is, for the members that fit.
bool TreeWalk::IsToLookInside(std::string_view name) const
{
    const ContainerKind kind = KindOfName(name, m_rules.archives, false);
    return kind == ContainerKind::Archive || kind == ContainerKind::Compressed;
}

// The folder at m_fullPath, unless the filters or the folders to skip leave it out.
bool TreeWalk::IsSubdirectoryToEnter(std::size_t entry, bool link)
{
    if (auto verdict = m_filter.SkipFolder(m_folder, m_fullPath, m_nameAt, link)) {
        Skip(*verdict, m_fullPath);
        return false;
    }
    if (IsFolderToSkip(m_listing->Name(entry))) {
        Skip({SkipReason::SkipFolder}, m_fullPath);
        return false;
    }
    return true;
}

// Only regular files and links to them are tested: a FIFO, socket or device could block the
// search. A directory, never a link to one unless links are followed (a link cycle would
// recurse forever), is entered; an entry whose type cannot be read counts as a directory, and
// entering it says why it cannot be.
TreeWalk::EntryKind TreeWalk::KindOf(std::size_t entry) const
{
    platform::FileType type = m_listing->Type(entry);
    if (type == platform::FileType::Unknown) {
        type = m_listing->TypeAsked(entry, false);
        if (type == platform::FileType::Unknown)
            return EntryKind::Folder;
    }
    switch (type) {
    case platform::FileType::Regular: return EntryKind::File;
    case platform::FileType::Directory: return EntryKind::Folder;
    case platform::FileType::Link:
        switch (m_listing->TypeAsked(entry, true)) {
        case platform::FileType::Regular: return EntryKind::File;
        case platform::FileType::Directory: return EntryKind::FolderLink;
        default: return EntryKind::Other;
        }
    default: return EntryKind::Other;
    }
}

bool TreeWalk::FitsAnySpec(std::string_view name) const
{
    for (const std::string& pattern : m_rules.specPatterns)
        if (platform::MatchWildcard(pattern, name))
            return true;
    return false;
}

bool TreeWalk::FitsEarlierSpec(std::size_t spec, std::string_view name) const
{
    for (std::size_t i = 0; i < spec; ++i)
        if (platform::MatchWildcard(m_rules.specPatterns[i], name))
            return true;
    return false;
}

// A file fitting a specification, at m_fullPath: folders are the directory pass's; counted
// says whether what becomes of it is counted here.
bool TreeWalk::IsFileToTest(std::size_t entry, bool counted)
{
    const EntryKind kind = KindOf(entry);
    if (kind == EntryKind::Folder || kind == EntryKind::FolderLink)
        return false;
    if (m_rules.specPatterns.size() == 1)
        --m_counts[SkipReason::Specs]; // it fits after all (SubdirectoriesToEnter)
    std::optional<SkipVerdict> verdict;
    if (kind == EntryKind::Other)
        verdict = SkipVerdict{SkipReason::Special};
    else
        verdict = m_filter.SkipFile(m_folder, *m_listing, entry, m_fullPath, m_nameAt);
    if (verdict && counted)
        Skip(*verdict, m_fullPath);
    return !verdict;
}

// Matched as the file specifications are, case ignored, but never with "*" put before a
// leading period: ".git" is the folder of that name only.
bool TreeWalk::IsFolderToSkip(std::string_view name) const
{
    for (const std::string& pattern : m_rules.skipPatterns) {
        if (platform::MatchWildcard(pattern, name))
            return true;
    }
    return false;
}

void TreeWalk::TestFile(std::size_t entry, std::size_t spec, bool counted)
{
    ShowStatus(m_fullPath);
    const ContainerKind kind =
        KindOfName(m_listing->Name(entry), m_rules.archives, m_rules.documents);
    if (kind != ContainerKind::None) {
        if (!m_inside)
            m_inside = std::make_unique<ContainerScan>(m_rules, m_scanner, m_output);
        m_inside->Search(*m_listing, entry, m_fullPath, kind, m_rules.specPatterns[spec]);
        m_counts.containers += counted;
        return;
    }
    FoundLines lines;
    if (m_rules.listAll) {
        m_counts.found += counted;
        m_output.Found(m_fullPath, lines);
        return;
    }
    if (m_rules.fileDecider != nullptr && DecidedByLines(entry, lines, counted))
        return;
    const bool matched =
        m_scanner.SearchFile(*m_listing, entry, m_rules.matcher);
    if (matched && m_rules.lineFinder)
        FindLines([this](FoundLines& found) { m_rules.lineFinder(m_fullPath, found); }, lines);
    if (matched) {
        m_counts.found += counted;
        lines.binary = m_scanner.WasBinary();
        m_output.Found(m_fullPath, lines);
    } else if (m_scanner.SkippedBinary()) {
        if (counted)
            Skip({SkipReason::Binary}, m_fullPath);
    } else if (m_scanner.Error() != 0) {
        m_counts.unreadable += counted;
        ReportUnlessGone(m_fullPath, m_scanner.Error());
    } else {
        m_counts.notMatched += counted;
    }
}

void TreeWalk::Skip(const SkipVerdict& verdict, const std::string& path)
{
    ++m_counts[verdict.reason];
    if (m_rules.reportSkips)
        m_output.Skipped(path, verdict.Text());
}

void TreeWalk::FlushCounts()
{
    if (m_counts == SkipCounts{})
        return;
    m_rules.progress.AddCounts(m_counts);
    m_counts = {};
}

// The lines of the file at hand, handed on as they are found when the file comes next.
void TreeWalk::FindLines(const std::function<void(FoundLines&)>& finder, FoundLines& lines)
{
    m_output.BeforeLongStep();
    const std::function<void(FoundLines&)> passOn = [this](FoundLines& early) {
        (*m_rules.earlyLines)(m_fullPath, early);
    };
    const std::function<bool()> stopAsked = [this] { return m_rules.progress.IsCancelled(); };
    lines.passOn = m_rules.earlyLines != nullptr && m_output.FoundComesNext() ? &passOn : nullptr;
    lines.stopAsked = &stopAsked;
    finder(lines);
    lines.passOn = nullptr;
    lines.stopAsked = nullptr;
}

// The file read once, its lines found as it is read; false when the decider could not tell.
bool TreeWalk::DecidedByLines(std::size_t entry, FoundLines& lines, bool counted)
{
    const WalkFile file{m_fullPath, m_listing->Descriptor(), m_listing->Name(entry).data()};
    FindLines([this, &file](FoundLines& found) { (*m_rules.fileDecider)(file, found); }, lines);
    if (!lines.decided)
        return false;
    if (lines.matches == 0)
        return true;
    m_counts.found += counted;
    m_output.Found(m_fullPath, lines);
    return true;
}

void TreeWalk::Report(const std::string& path, int error)
{
    m_output.Problem(path, error);
}

void TreeWalk::ReportUnlessGone(const std::string& path, int error)
{
    if (!VanishedMeanwhile(error))
        Report(path, error);
}

// A walk that hands pieces over is one of many threads of its search: each offers its status,
// and the one that finds it being set by another leaves it.
void TreeWalk::ShowStatus(std::string_view text)
{
    if (m_pieces)
        m_rules.progress.OfferStatus(text);
    else
        m_rules.progress.SetStatus(text);
}

// Whether the search is cancelled, which leaves the rest of the walk undone.
bool TreeWalk::Stopped()
{
    if (m_rules.progress.IsCancelled())
        m_stopped = true;
    return m_stopped;
}

// A directory at depth (0: the bottom of the stack) is never closed while the walk is below it.
bool TreeWalk::CanHandOver(std::size_t depth) const
{
    return m_pieces && depth + 1 < m_depthKeptOpen && m_pieces->WantsPiece();
}

// Before the next subdirectory is entered: the later half of the subdirectories still to enter
// at the shallowest level that has any besides the one entered now.
void TreeWalk::HandOverSubdirectories()
{
    if (!CanHandOver(0))
        return;
    for (std::size_t depth = 0; depth < m_stack.size() && depth + 1 < m_depthKeptOpen; ++depth) {
        Frame& frame = m_stack[depth];
        const std::size_t keep = depth + 1 == m_stack.size() ? 1 : 0;
        const std::size_t left = frame.subdirectories.size() - frame.next;
        if (left <= keep)
            continue;
        auto loan = DirectoryLoan::Lend(frame.directory, m_rules.mostLent);
        if (!loan)
            return;
        const std::size_t from = frame.subdirectories.size() - (left - keep + 1) / 2;
        auto piece = std::make_shared<WalkPiece>();
        piece->kind = WalkPiece::Kind::Subdirectories;
        piece->directory = std::move(loan);
        piece->path = m_path.substr(0, frame.pathLength);
        piece->folder = frame.folder;
        piece->paths.assign(std::make_move_iterator(frame.subdirectories.begin() + from),
                            std::make_move_iterator(frame.subdirectories.end()));
        frame.subdirectories.resize(from);
        frame.handedOver.push_back(piece);
        m_pieces->Post(std::move(piece));
        return;
    }
}

// The later half of the entries from..end of the directory being read, when they are enough to
// share and a piece would be taken up at once; null otherwise.
std::shared_ptr<WalkPiece> TreeWalk::HandOverFiles(std::size_t spec, std::size_t from,
                                                   std::size_t end)
{
    if (end - from < kFewestEntriesToShare || !CanHandOver(m_stack.size()))
        return nullptr;
    auto loan = DirectoryLoan::Lend(m_directory, m_rules.mostLent);
    if (!loan)
        return nullptr;
    auto piece = std::make_shared<WalkPiece>();
    piece->kind = WalkPiece::Kind::Files;
    piece->directory = std::move(loan);
    piece->path = m_path;
    piece->folder = m_folder;
    piece->listing = m_listing;
    piece->spec = spec;
    piece->begin = from + (end - from) / 2;
    piece->end = end;
    // The listing is the piece's too from now on: the next directory is read into a new one.
    if (m_listing == m_reading)
        m_reading.reset();
    m_pieces->Post(piece);
    return piece;
}

} // namespace search
