#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace search {

// The name of a member inside an archive or a document, as the search lists it and the viewer
// opens it: the file's path and each member's name in braces, outermost first
// ("logs.zip{2026/app.log}", "src.tar.gz{docs.zip}{manual.odt}{content.xml}",
// "report.pdf{page 3}").
std::string MemberPath(std::string_view container, std::string_view member);

struct MemberPathParts {
    std::string file;
    std::vector<std::string> members;
};

// The ways a path may split into a file and members, the split at the first brace first: a
// brace may also stand in a folder's or a member's own name, so the caller takes the first
// whose file exists. Empty for a path that names no member.
std::vector<MemberPathParts> MemberPathSplits(std::string_view path);

// The last part of a member's name inside its archive ("in/b.txt" is "b.txt").
std::string_view BaseNameOf(std::string_view name);

// Where the name a path is listed under starts: after the last slash, or for a member path
// after the last slash of its file's path, so that "d/a.zip{in/b.txt}" is listed as
// "a.zip{in/b.txt}" in folder "d".
std::size_t ListedNameAt(std::string_view path);

} // namespace search
