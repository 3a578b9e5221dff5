/*
 * Decides which files and folders a walk leaves out, and why. A FolderRules value carries what is
 * known on the way down: ForListedPath makes the first one from the folders above, ForFolder adds
 * a folder's own ignore files once its listing is read, and Below makes the value its subfolders
 * are entered with. SkipFile and SkipFolder judge an entry by the rules of the folder that holds
 * it; SkipOpened needs the subfolder open, as it compares device and inode. The filter's own
 * members are const, so what changes during a walk lives in the FolderRules passed along.
 */
#include "search/WalkFilter.h"

#include "platform/Paths.h"
#include "search/IgnoreFile.h"
#include "search/IgnoreRules.h"

#include <algorithm>
#include <vector>

namespace search {
namespace {

constexpr std::string_view kOwnIgnore = ".trawlixignore";
constexpr std::string_view kDotIgnore = ".ignore";
constexpr std::string_view kGitIgnore = ".gitignore";
constexpr std::string_view kGitFolder = ".git";
constexpr std::string_view kGitExclude = ".git/info/exclude";

// The path made absolute, "." and ".." taken as they read, without a trailing slash.
std::string NormalPath(const std::string& path)
{
    // The parts are views into full, which therefore has to outlive them. "/a/./b/../c/" gives
    // "/a/c"; a ".." at the root stays there, and the root itself gives an empty string.
    std::vector<std::string_view> parts;
    const std::string full = platform::FullPath(path);
    std::size_t start = 0;
    while (start < full.size()) {
        std::size_t end = full.find('/', start);
        if (end == std::string::npos)
            end = full.size();
        const std::string_view part = std::string_view(full).substr(start, end - start);
        if (part == "..") {
            if (!parts.empty())
                parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        start = end + 1;
    }
    std::string normal;
    for (std::string_view part : parts)
        normal.append("/").append(part);
    return normal;
}

} // namespace

// For Ignored with a pattern, file must be set as well; Decide is handed both to fill in.
std::string SkipVerdict::Text() const
{
    switch (reason) {
    case SkipReason::Specs: return "fits no file specification";
    case SkipReason::Ignored:
        // Ignored without a pattern comes from the IsRepositoryFolder tests, where the name ".git"
        // alone decides and there is no file or line to quote.
        if (!pattern)
            return "a repository's own";
        return "ignored by " + file->Path() + ":" + std::to_string(pattern->line) + ": "
               + pattern->written;
    case SkipReason::Hidden: return "hidden";
    case SkipReason::SkipFolder: return "among the folders to skip";
    case SkipReason::TooDeep: return "below the depth searched";
    case SkipReason::Link: return "a link to a folder";
    case SkipReason::Loop: return "a folder the walk is inside, reached again by a link";
    case SkipReason::Repeat: return "a link to a folder of the tree searched, which is searched itself";
    case SkipReason::Special: return "no regular file";
    case SkipReason::TooSmall: return "too small";
    case SkipReason::TooLarge: return "too large";
    case SkipReason::TooOld: return "changed too long ago";
    case SkipReason::TooNew: return "changed too recently";
    case SkipReason::Binary: return "binary";
    case SkipReason::PseudoFiles: return "on /proc, /sys or /dev";
    }
    return {};
}

// A bound of 0 means none, for sizes and dates alike. With changedAfter 1000, changedWithin 3600
// and now 5000, the window starts at 1400, and the later of the two, 1400, is kept. m_checksStamp
// reads m_changedAfter, so that member has to stay declared before it. The excludes are dropped
// here when ignore files or git's rules are off, so later code passes m_userExcludes on without
// asking again.
WalkFilter::WalkFilter(const FilterCrit& crit, std::shared_ptr<const IgnoreFile> userExcludes,
                       std::int64_t now)
    : m_crit(crit),
      m_userExcludes(crit.ignoreFiles && crit.ignoreVcs ? std::move(userExcludes) : nullptr),
      m_changedAfter(std::max(crit.changedAfter,
                              crit.changedWithin > 0 ? now - crit.changedWithin : 0)),
      m_checksStamp(crit.largerThan > 0 || crit.smallerThan > 0 || crit.changedBefore != 0
                    || m_changedAfter != 0)
{
}

FolderRules WalkFilter::ForListedPath(const std::string& path, std::uint64_t device,
                                      std::uint64_t inode) const
{
    FolderRules rules;
    // The listed folder is the chain's first link, with no parent; SkipOpened takes it as the root
    // of the tree walked. Without followLinks the chain stays null.
    if (m_crit.followLinks)
        rules.chain = std::make_shared<const FolderChain>(FolderChain{device, inode, nullptr});
    if (!m_crit.ignoreFiles)
        return rules;
    // Each folder above the listed one, from the root down, with the listed one's path below it.
    const std::string listed = NormalPath(path);
    // The walk's full paths begin with the path as given, not as made absolute, so the length to
    // cut off is taken from path. For "src" that is 4: "src/a.c" leaves "a.c", and a prefix of
    // "me/src/" before it gives the file as seen from /home.
    const std::size_t baseLength = platform::WithTrailingSlash(path).size();
    // For "/home/me/src" the turns are "/" with "home/me/src/", "/home/" with "me/src/" and
    // "/home/me/" with "src/"; then find gives npos, which ends the loop. The listed folder is not
    // among them, since ForFolder adds its files once it is read. A listed root is an empty string
    // and has no turn.
    for (std::size_t end = 0; end < listed.size(); end = listed.find('/', end + 1)) {
        const std::string folder = listed.substr(0, end + 1);
        const std::string prefix = listed.substr(end + 1) + "/";
        IgnoreRules::FolderFiles files;
        const auto read = [&](std::string_view name) {
            return IgnoreFile::Read(-1, {}, folder + std::string(name));
        };
        // This does not depend on ignoreParents: a work tree's top above the listed folder is
        // still noticed, and its exclude file read, when the parents' ignore files are not wanted.
        if (m_crit.ignoreVcs) {
            // Anything named .git counts, a file as well as a folder.
            files.isRepositoryTop =
                platform::TypeOfPath(folder + std::string(kGitFolder), false)
                != platform::FileType::Unknown;
            if (files.isRepositoryTop)
                files.exclude = read(kGitExclude);
        }
        if (m_crit.ignoreParents) {
            files.own = read(kOwnIgnore);
            files.dot = read(kDotIgnore);
            if (m_crit.ignoreVcs)
                files.git = read(kGitIgnore);
        }
        // Each turn builds on the rules of the one before, so the order from the root down
        // matters. A repository's top makes new rules even when it has no ignore file. The exclude
        // file needs no test, as it is read only at such a top.
        if (files.isRepositoryTop || files.own || files.dot || files.git)
            rules.ignore = IgnoreRules::ForFolder(rules.ignore, files, baseLength, prefix,
                                                  m_userExcludes);
    }
    return rules;
}

FolderRules WalkFilter::ForFolder(const FolderRules& entered,
                                  const platform::DirectoryListing& listing,
                                  const std::string& path) const
{
    if (!m_crit.ignoreFiles)
        return entered;
    IgnoreRules::FolderFiles files;
    const std::string folder = platform::WithTrailingSlash(path);
    // Set when one of the names is met, even if reading it yields nothing; otherwise the rules the
    // folder was entered with are returned as they are.
    bool any = false;
    for (std::size_t i = 0; i < listing.Count(); ++i) {
        const std::string_view name = listing.Name(i);
        // The names looked for below begin with a period, so other entries are passed over without
        // comparing them.
        if (!name.starts_with('.'))
            continue;
        const auto read = [&] {
            any = true;
            return IgnoreFile::Read(listing.Descriptor(), std::string(name), folder + std::string(name));
        };
        if (name == kOwnIgnore)
            files.own = read();
        else if (name == kDotIgnore)
            files.dot = read();
        else if (m_crit.ignoreVcs && name == kGitIgnore)
            files.git = read();
        else if (m_crit.ignoreVcs && name == kGitFolder) {
            any = files.isRepositoryTop = true;
            files.exclude = IgnoreFile::Read(listing.Descriptor(), std::string(kGitExclude),
                                             folder + std::string(kGitExclude));
        }
    }
    if (!any)
        return entered;
    FolderRules rules = entered;
    // The prefix is empty because these files lie in the folder itself: the part of a full path
    // after folder is already relative to them.
    rules.ignore =
        IgnoreRules::ForFolder(entered.ignore, files, folder.size(), {}, m_userExcludes);
    return rules;
}

// The depth counted here is what EntersBelow compares: with maxDepth 2, a folder at depth 2 has
// none of its subfolders entered. The new chain link points to the parent's, so sibling folders
// share the links above them.
FolderRules WalkFilter::Below(const FolderRules& parent, std::uint64_t device,
                              std::uint64_t inode) const
{
    FolderRules rules{parent.ignore, nullptr, parent.depth + 1};
    if (m_crit.followLinks)
        rules.chain = std::make_shared<const FolderChain>(FolderChain{device, inode, parent.chain});
    return rules;
}

// parent must be the rules of the folder that holds this one. Rules that Below has already made
// for the folder itself would have it on their chain, and it would be reported as a loop.
std::optional<SkipReason> WalkFilter::SkipOpened(const FolderRules& parent,
                                                 const platform::DirectoryHandle& folder,
                                                 bool link) const
{
    if (!parent.chain)
        return std::nullopt;
    // Asked before the test for a repeat, because a link back to a folder the walk is inside
    // usually lies within the root's tree too, and the loop is the closer reason.
    if (parent.chain->Holds(folder.Device(), folder.Inode()))
        return SkipReason::Loop;
    const FolderChain& root = parent.chain->Root();
    if (link && folder.LiesWithin(root.device, root.inode))
        return SkipReason::Repeat;
    return std::nullopt;
}

// The name must not be empty, as its first character is read directly. The tests on the name come
// first; the file's status is read last, and only when a size or date bound is set.
std::optional<SkipVerdict> WalkFilter::SkipFile(const FolderRules& folder,
                                                const platform::DirectoryListing& listing,
                                                std::size_t entry, std::string_view fullPath,
                                                std::size_t nameAt) const
{
    if (!m_crit.hidden && fullPath[nameAt] == '.')
        return SkipVerdict{SkipReason::Hidden};
    // A work tree of several has a .git file that names its repository.
    if (IsRepositoryFolder(fullPath.substr(nameAt)))
        return SkipVerdict{SkipReason::Ignored};
    if (folder.ignore) {
        SkipVerdict verdict{SkipReason::Ignored};
        verdict.pattern = folder.ignore->Decide(fullPath, nameAt, false, verdict.file);
        // A negated pattern such as "!keep.o" only lifts the ignoring: the file still has to pass
        // the size and date bounds.
        if (verdict.pattern && !verdict.pattern->negated)
            return verdict;
    }
    if (m_checksStamp)
        return SkipByStamp(listing, entry);
    return std::nullopt;
}

// Goes by the name alone, so it holds for a .git file too. With ignoreVcs off, .git is an entry
// like others.
bool WalkFilter::IsRepositoryFolder(std::string_view name) const
{
    return m_crit.ignoreFiles && m_crit.ignoreVcs && name == kGitFolder;
}

// The name is passed on without its length, so it has to end with a zero byte.
std::optional<SkipVerdict> WalkFilter::SkipByStamp(const platform::DirectoryListing& listing,
                                                   std::size_t entry) const
{
    platform::FileStamp stamp;
    // One whose status cannot be read is tested, which says why it cannot be.
    if (!platform::ReadFileStampAt(listing.Descriptor(), listing.Name(entry).data(), stamp))
        return std::nullopt;
    // Both size bounds leave out the size itself: with largerThan 100 a file of 100 bytes is
    // skipped and one of 101 kept.
    if (m_crit.largerThan > 0 && stamp.size <= m_crit.largerThan)
        return SkipVerdict{SkipReason::TooSmall};
    if (m_crit.smallerThan > 0 && stamp.size >= m_crit.smallerThan)
        return SkipVerdict{SkipReason::TooLarge};
    // The date window includes its start and not its end: a file changed exactly at m_changedAfter
    // is kept, one changed exactly at changedBefore is not.
    if (m_changedAfter != 0 && stamp.modified < m_changedAfter)
        return SkipVerdict{SkipReason::TooOld};
    if (m_crit.changedBefore != 0 && stamp.modified >= m_crit.changedBefore)
        return SkipVerdict{SkipReason::TooNew};
    return std::nullopt;
}

std::optional<SkipVerdict> WalkFilter::SkipFolder(const FolderRules& folder,
                                                  std::string_view fullPath, std::size_t nameAt,
                                                  bool link) const
{
    const std::string_view name = fullPath.substr(nameAt);
    if (!m_crit.hidden && name.starts_with('.'))
        return SkipVerdict{SkipReason::Hidden};
    // Git never looks into its own folder.
    if (IsRepositoryFolder(name))
        return SkipVerdict{SkipReason::Ignored};
    if (folder.ignore) {
        // As a link is not passed as a folder, a pattern like "build/", which fits folders only,
        // does not leave out a link named build.
        SkipVerdict verdict{SkipReason::Ignored};
        // Git takes a link for a file, whatever it points to.
        verdict.pattern = folder.ignore->Decide(fullPath, nameAt, !link, verdict.file);
        if (verdict.pattern && !verdict.pattern->negated)
            return verdict;
    }
    // Comes last, so a hidden or ignored link is reported as that. A link that may be followed
    // passes here and is checked by SkipOpened once it is open.
    if (link && !m_crit.followLinks)
        return SkipVerdict{SkipReason::Link};
    return std::nullopt;
}

} // namespace search
