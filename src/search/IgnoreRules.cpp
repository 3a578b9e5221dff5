#include "search/IgnoreRules.h"

namespace search {
namespace {

// The entry's path below the file's folder; built in a buffer of the thread only when the
// file's folder lies above the walk's first folder.
std::string_view RelativePath(const IgnoreRules::Placed& placed, std::string_view fullPath)
{
    const std::string_view below = fullPath.substr(placed.baseLength);
    if (placed.prefix.empty())
        return below;
    thread_local std::string joined;
    joined.assign(placed.prefix).append(below);
    return joined;
}

} // namespace

std::shared_ptr<const IgnoreRules> IgnoreRules::ForFolder(
    const std::shared_ptr<const IgnoreRules>& parent, const FolderFiles& files,
    std::size_t baseLength, const std::string& prefix,
    const std::shared_ptr<const IgnoreFile>& global)
{
    auto rules = std::make_shared<IgnoreRules>();
    if (parent)
        *rules = *parent;
    const auto place = [&](Layer layer, const std::shared_ptr<const IgnoreFile>& file) {
        if (file)
            rules->m_layers[layer].insert(rules->m_layers[layer].begin(),
                                          std::make_shared<const Placed>(
                                              Placed{file, baseLength, prefix}));
    };
    if (files.isRepositoryTop) {
        // A work tree inside another is a repository of its own: the outer one's files stop.
        rules->m_inRepository = true;
        for (Layer layer : {kGit, kExclude, kGlobal})
            rules->m_layers[layer].clear();
        place(kGlobal, global);
        place(kExclude, files.exclude);
    }
    place(kOwn, files.own);
    place(kDot, files.dot);
    if (rules->m_inRepository)
        place(kGit, files.git);
    return rules;
}

const IgnorePattern* IgnoreRules::Decide(std::string_view fullPath, std::size_t nameAt,
                                         bool isFolder, const IgnoreFile*& file) const
{
    const std::string_view name = fullPath.substr(nameAt);
    for (const auto& layer : m_layers) {
        for (const auto& placed : layer) {
            const IgnorePattern* pattern =
                placed->file->LastFitting(RelativePath(*placed, fullPath), name, isFolder);
            if (pattern) {
                file = placed->file.get();
                return pattern;
            }
        }
    }
    return nullptr;
}

} // namespace search
