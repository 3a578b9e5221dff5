#pragma once

#include <string_view>

namespace search {

// Whether text (a path below an ignore file's folder, or a name) fits one pattern of an ignore
// file, as git reads its patterns: "*" any run of characters without "/", "?" one character but
// "/", "[...]" one character of a set ("!" or "^" first negates it; ranges, "[:alpha:]" and the
// other classes), "\" takes the next character as it stands, and "**" standing alone between
// slashes (or at the pattern's start or end) any run of whole folders, none included. Other
// runs of asterisks are one "*". A "[" without its "]" fits nothing. Case counts.
bool MatchIgnoreGlob(std::string_view pattern, std::string_view text);

} // namespace search
