#pragma once

#include "platform/DirectoryListing.h"
#include "search/FilterCrit.h"
#include "search/FolderRules.h"
#include "search/SkipCounts.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace search {

class IgnoreFile;
struct IgnorePattern;

// Why an entry is left out, with the ignore file's pattern that said so.
struct SkipVerdict {
    SkipReason reason = SkipReason::Specs;
    const IgnoreFile* file = nullptr;
    const IgnorePattern* pattern = nullptr;

    // The reason in words: "ignored by /src/.gitignore:3: *.o", "hidden", "larger than 1M"...
    std::string Text() const;
};

// The filters of one search, made when it starts and then only read by every thread of its
// walk: what they leave out of each folder's entries, in this order: hidden names, ignore
// files, then (files) special files, size and date, (folders) the folders to skip and the
// depth. Binary files are the file test's to find (FileScanner).
class WalkFilter {
public:
    // userExcludes: the user's excludes file (core.excludesFile), null for none; now: when the
    // search starts, for changedWithin.
    WalkFilter(const FilterCrit& crit, std::shared_ptr<const IgnoreFile> userExcludes,
               std::int64_t now);
    // The default filters, with no ignore files read.
    WalkFilter() : WalkFilter(FilterCrit{}, nullptr, 0) {}

    const FilterCrit& Crit() const { return m_crit; }
    bool UsesIgnoreFiles() const { return m_crit.ignoreFiles; }

    // The rules a listed folder (device and inode) starts from: those of the folders above it
    // (and whether it is inside a git work tree).
    FolderRules ForListedPath(const std::string& path, std::uint64_t device,
                              std::uint64_t inode) const;
    // The rules of a folder just read, at path: its own ignore files added to those it was
    // entered with.
    FolderRules ForFolder(const FolderRules& entered, const platform::DirectoryListing& listing,
                          const std::string& path) const;
    // The rules a subfolder is entered with.
    FolderRules Below(const FolderRules& parent, std::uint64_t device, std::uint64_t inode) const;
    // Why a subfolder just opened (link: through a link) is not walked when links are
    // followed: the walk is inside it already (a loop), or a link leads into the listed
    // folder's own tree, which the walk reaches without it. Nothing when it is to be walked.
    std::optional<SkipReason> SkipOpened(const FolderRules& parent,
                                         const platform::DirectoryHandle& folder, bool link) const;

    // A file fitting a specification, entry of listing at fullPath (its name from nameAt): why
    // it is left out, or nothing when it is to be tested.
    std::optional<SkipVerdict> SkipFile(const FolderRules& folder,
                                        const platform::DirectoryListing& listing,
                                        std::size_t entry, std::string_view fullPath,
                                        std::size_t nameAt) const;
    // A subfolder: why it is not entered, or nothing. link: it is a link to a folder.
    std::optional<SkipVerdict> SkipFolder(const FolderRules& folder, std::string_view fullPath,
                                          std::size_t nameAt, bool link) const;
    // Whether a folder at this depth has its subfolders entered at all.
    bool EntersBelow(const FolderRules& folder) const
    {
        return m_crit.maxDepth < 0 || folder.depth < m_crit.maxDepth;
    }
    bool ShowsHidden() const { return m_crit.hidden; }

private:
    bool IsRepositoryFolder(std::string_view name) const;
    std::optional<SkipVerdict> SkipByStamp(const platform::DirectoryListing& listing,
                                           std::size_t entry) const;

    const FilterCrit m_crit;
    const std::shared_ptr<const IgnoreFile> m_userExcludes;
    const std::int64_t m_changedAfter; // the later of changedAfter and changedWithin's start
    const bool m_checksStamp;
};

} // namespace search
