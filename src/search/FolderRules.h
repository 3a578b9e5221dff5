#pragma once

#include <cstdint>
#include <memory>

namespace search {

class IgnoreRules;

// The folders a walk is inside, by device and inode, innermost first: a folder reached again
// through a link is a loop.
struct FolderChain {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::shared_ptr<const FolderChain> parent;

    // The listed folder the walk started from.
    const FolderChain& Root() const
    {
        const FolderChain* folder = this;
        while (folder->parent)
            folder = folder->parent.get();
        return *folder;
    }

    bool Holds(std::uint64_t otherDevice, std::uint64_t otherInode) const
    {
        for (const FolderChain* folder = this; folder; folder = folder->parent.get())
            if (folder->device == otherDevice && folder->inode == otherInode)
                return true;
        return false;
    }
};

// What the filters know of a folder of the walk, carried down to its subfolders and with the
// pieces of the walk handed to other threads: the ignore rules of its entries (null: none),
// the folders around it (only when links are followed) and its depth below the listed path.
struct FolderRules {
    std::shared_ptr<const IgnoreRules> ignore;
    std::shared_ptr<const FolderChain> chain;
    int depth = 0;
};

} // namespace search
