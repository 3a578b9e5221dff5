#pragma once

#include "search/IgnoreFile.h"

#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace search {

// The ignore files that decide about the entries of one folder, made once when the walk reads
// the folder and then shared, read only, by the threads that walk its files and subfolders (a
// folder without ignore files of its own shares its parent's rules).
//
// Files decide in layers, the first layer with a fitting pattern deciding: .trawlixignore
// files, then .ignore files, then, inside a git work tree (a folder holding .git, or one below
// it), .gitignore files up to the work tree's top, its .git/info/exclude and the user's
// excludes file (core.excludesFile). Within a layer the deepest folder's file decides first;
// within a file the last fitting pattern says. A negated pattern ("!") that decides keeps the
// entry.
class IgnoreRules {
public:
    enum Layer { kOwn, kDot, kGit, kExclude, kGlobal, kLayers };

    // An ignore file where it holds: for the entries whose walk paths start with base (its
    // folder's walk path with a trailing slash), whose path below that folder is prefix and the
    // rest of the walk path after base.
    struct Placed {
        std::shared_ptr<const IgnoreFile> file;
        std::size_t baseLength = 0;
        std::string prefix;
    };

    // What a folder's own files add to the rules of its parent (null: none yet).
    struct FolderFiles {
        std::shared_ptr<const IgnoreFile> own, dot, git, exclude;
        bool isRepositoryTop = false; // holds .git
    };

    // The rules of a folder below parent; global: the user's excludes file (or null).
    static std::shared_ptr<const IgnoreRules> ForFolder(
        const std::shared_ptr<const IgnoreRules>& parent, const FolderFiles& files,
        std::size_t baseLength, const std::string& prefix,
        const std::shared_ptr<const IgnoreFile>& global);

    // The pattern that decides about the entry at fullPath (a walk path, its name from nameAt),
    // with its file; null when none fits.
    const IgnorePattern* Decide(std::string_view fullPath, std::size_t nameAt, bool isFolder,
                                const IgnoreFile*& file) const;
    // Whether the entry is to be left out.
    bool IsIgnored(std::string_view fullPath, std::size_t nameAt, bool isFolder) const
    {
        const IgnoreFile* file = nullptr;
        const IgnorePattern* pattern = Decide(fullPath, nameAt, isFolder, file);
        return pattern && !pattern->negated;
    }
    bool InRepository() const { return m_inRepository; }

private:
    std::array<std::vector<std::shared_ptr<const Placed>>, kLayers> m_layers;
    bool m_inRepository = false;
};

} // namespace search
