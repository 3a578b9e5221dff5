#pragma once

#include "search/InsideLimits.h"

#include <string>

namespace search {

// The bytes of the member a member path names (MemberPath.h), for the viewer and the lines of
// a found member: an archive member's bytes as they are, an office document's text part and
// a PDF's page as their text. Returns 0, or ENOENT when the path names no member of an
// existing file, or why the member could not be read (an errno value or a search error code).
// The member is read whole into text, within the limits' expansion.
int ReadMemberText(const std::string& path, const InsideLimits& limits, std::string& text);

// Whether the path names a member of a file that exists and can be read (the member itself
// is looked for only when it is read).
bool IsMemberOfReadableFile(const std::string& path);

} // namespace search
