/*
 * Holds one member's bytes per thread, so another thread's Take never finds them; a new Keep
 * replaces them and a successful Take empties the place.
 */
#include "search/MemberCache.h"

#include <utility>

namespace search {
namespace {

struct Kept {
    std::string path;
    std::string bytes;
};

thread_local Kept t_kept;

} // namespace

void MemberCache::Keep(std::string path, std::string bytes)
{
    t_kept = {std::move(path), std::move(bytes)};
}

bool MemberCache::Take(const std::string& path, std::string& bytes)
{
    if (t_kept.path.empty() || t_kept.path != path)
        return false;
    bytes = std::move(t_kept.bytes);
    t_kept = {};
    return true;
}

} // namespace search
