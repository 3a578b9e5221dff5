/*
 * Joins container and member names into one path and takes such a path apart again. Names may hold
 * braces themselves, so splitting gives candidates instead of one answer, and ListedNameAt relies
 * on the first candidate without asking whether its file exists.
 */
#include "search/MemberPath.h"

namespace search {
namespace {

constexpr std::string_view kBetweenMembers = "}{";

// The members in text ("a}{b}{c", without the outer braces); false when one is empty.
bool SplitMembers(std::string_view text, std::vector<std::string>& members)
{
    while (true) {
        const std::size_t end = text.find(kBetweenMembers);
        const std::string_view member = text.substr(0, end);
        // Members gathered before an empty one stay in the vector; the caller drops them with the
        // whole split.
        if (member.empty())
            return false;
        members.emplace_back(member);
        if (end == std::string_view::npos)
            return true;
        text.remove_prefix(end + kBetweenMembers.size());
    }
}

} // namespace

std::string MemberPath(std::string_view container, std::string_view member)
{
    std::string path;
    path.reserve(container.size() + member.size() + 2);
    path.append(container);
    path.push_back('{');
    path.append(member);
    path.push_back('}');
    return path;
}

std::vector<MemberPathParts> MemberPathSplits(std::string_view path)
{
    std::vector<MemberPathParts> splits;
    if (path.size() < 3 || path.back() != '}')
        return splits;
    for (std::size_t brace = path.find('{'); brace != std::string_view::npos;
         brace = path.find('{', brace + 1)) {
        // A brace that begins the path or follows a slash would leave the file without a name.
        if (brace == 0 || path[brace - 1] == '/')
            continue;
        MemberPathParts parts{std::string(path.substr(0, brace)), {}};
        // For "a{b}{c}" the brace at 1 leaves "b}{c", so file "a" with members b and c; the brace
        // at 4 gives file "a{b}" with member c.
        if (SplitMembers(path.substr(brace + 1, path.size() - brace - 2), parts.members))
            splits.push_back(std::move(parts));
    }
    return splits;
}

std::string_view BaseNameOf(std::string_view name)
{
    const std::size_t slash = name.rfind('/');
    return slash == std::string_view::npos ? name : name.substr(slash + 1);
}

std::size_t ListedNameAt(std::string_view path)
{
    const auto splits = MemberPathSplits(path);
    const std::string_view file = splits.empty() ? path : std::string_view(splits.front().file);
    const std::size_t slash = file.rfind('/');
    return slash == std::string_view::npos ? 0 : slash + 1;
}

} // namespace search
