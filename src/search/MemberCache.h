#pragma once

#include <string>

namespace search {

// The bytes of the member a search thread found last, kept for its lines, which are found
// right after on the same thread: ReadMemberText takes them instead of reading the archive
// again up to the member (which would read an archive of many found members once for each).
class MemberCache {
public:
    static void Keep(std::string path, std::string bytes);
    // The bytes kept for path, once; false when others are kept.
    static bool Take(const std::string& path, std::string& bytes);
};

} // namespace search
