#include "search/TreeWalk.h"

#include "platform/Paths.h"
#include "platform/Wildcard.h"
#include "search/ContainerScan.h"
#include "search/DirectoryLoan.h"
#include "search/FileScanner.h"
#include "search/SearchProblem.h"
#include "search/SearchProgress.h"
#include "search/WalkPiece.h"

#include <utility>

namespace search {
namespace {

// Entries tried between two looks at whether part of a directory's files could be handed over,
// and the fewest entries left that are worth handing over half of.
constexpr std::size_t kEntriesBetweenOffers = 8;
constexpr std::size_t kFewestEntriesToShare = 2 * kEntriesBetweenOffers;

bool IsHiddenName(std::string_view name)
{
    return name.starts_with('.');
}

} // namespace

TreeWalk::TreeWalk(const WalkRules& rules, FileScanner& scanner,
                   std::shared_ptr<platform::DirectoryListing>& listing, WalkOutput& output,
                   WalkPieces* pieces)
    : m_rules(rules),
      m_scanner(scanner),
      m_output(output),
      m_pieces(pieces),
      m_depthKeptOpen(rules.depthKeptOpen),
      m_reading(listing)
{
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
    return !m_stopped;
}

void TreeWalk::WalkPaths(const std::vector<std::string>& paths)
{
    for (const std::string& path : paths)
        WalkDirectory(path);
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
    SearchDirectory(std::move(directory));
    WalkStack();
}

// The piece's directory stands at the bottom of the stack, as if the walk had just read it;
// it belongs to the walk that lent it and is never closed here.
void TreeWalk::WalkSubdirectories(const WalkPiece& piece)
{
    m_path = piece.path;
    m_stack.push_back({piece.directory->Handle(), m_path.size(), piece.paths, 0, {}});
    WalkStack();
}

void TreeWalk::TestFiles(const WalkPiece& piece)
{
    m_directory = piece.directory->Handle();
    m_listing = piece.listing;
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
void TreeWalk::SearchDirectory(std::shared_ptr<platform::DirectoryHandle> directory)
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
    m_fullPath = platform::WithTrailingSlash(m_path);
    m_nameAt = m_fullPath.size();
    bool cancelled = false;
    for (std::size_t i = 0; i < m_rules.specPatterns.size() && !cancelled; ++i)
        cancelled = !TestMatchingFiles(i, 0, m_listing->Count());
    if (m_rules.deep && !cancelled) {
        if (m_stack.size() >= m_depthKeptOpen)
            m_stack.back().directory->Close();
        m_stack.push_back({std::move(directory), m_path.size(), SubdirectoriesToEnter(), 0, {}});
    }
    m_directory.reset();
    m_listing.reset();
    if (m_reading)
        m_reading->Close();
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
    if (!directory->OpenAt(*parent.directory, name)) {
        ReportUnlessGone(m_path, directory->Error());
        return;
    }
    // Only a listed path may lie on /proc, /sys or /dev, whose files can block or never end.
    if (!directory->IsOnPseudoFileSystem())
        SearchDirectory(std::move(directory));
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
    std::vector<std::shared_ptr<WalkPiece>> rest;
    for (std::size_t i = begin; i < end; ++i) {
        if ((i - begin) % kEntriesBetweenOffers == 0) {
            if (auto piece = HandOverFiles(spec, i, end)) {
                end = piece->begin;
                rest.push_back(std::move(piece));
            }
        }
        const std::string_view name = m_listing->Name(i);
        if (IsHiddenName(name)
            || !(platform::MatchWildcard(pattern, name) || IsToLookInside(name)))
            continue;
        m_fullPath.resize(m_nameAt);
        m_fullPath.append(name);
        if (IsFileToTest(i)) {
            TestFile(i, spec);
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
// walking one reads its own listing.
std::vector<std::string> TreeWalk::SubdirectoriesToEnter()
{
    std::vector<std::string> subdirectories;
    for (std::size_t i = 0; i < m_listing->Count() && !Stopped(); ++i) {
        const std::string_view name = m_listing->Name(i);
        if (!IsHiddenName(name) && !IsFolderToSkip(name) && IsDirectoryToEnter(i))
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

// Only regular files and links to them: a FIFO, socket or device could block the search.
bool TreeWalk::IsFileToTest(std::size_t entry) const
{
    return m_listing->TargetType(entry) == platform::FileType::Regular;
}

// Real directories only, never a link to one (a link cycle would recurse forever); an entry
// whose type cannot be read counts as a directory, and entering it says why it cannot be.
bool TreeWalk::IsDirectoryToEnter(std::size_t entry) const
{
    const platform::FileType type = m_listing->Type(entry);
    if (type != platform::FileType::Unknown)
        return type == platform::FileType::Directory;
    const platform::FileType found = m_listing->TypeAsked(entry, false);
    return found == platform::FileType::Directory || found == platform::FileType::Unknown;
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

void TreeWalk::TestFile(std::size_t entry, std::size_t spec)
{
    ShowStatus(m_fullPath);
    const ContainerKind kind =
        KindOfName(m_listing->Name(entry), m_rules.archives, m_rules.documents);
    if (kind != ContainerKind::None) {
        if (!m_inside)
            m_inside = std::make_unique<ContainerScan>(m_rules, m_scanner, m_output);
        m_inside->Search(*m_listing, entry, m_fullPath, kind, m_rules.specPatterns[spec]);
        return;
    }
    FoundLines lines;
    if (m_rules.listAll) {
        m_output.Found(m_fullPath, lines);
        return;
    }
    const bool matched =
        m_scanner.SearchFile(*m_listing, entry, m_rules.matcher);
    if (matched && m_rules.lineFinder) {
        m_output.BeforeLongStep();
        m_rules.lineFinder(m_fullPath, lines);
    }
    if (matched)
        m_output.Found(m_fullPath, lines);
    else if (m_scanner.Error() != 0)
        ReportUnlessGone(m_fullPath, m_scanner.Error());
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
