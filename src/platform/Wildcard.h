#pragma once

#include <string_view>

namespace platform {

// File-name wildcard match as the search's file specifications use it: "*" any run of
// characters, "?" one character, letters compared without regard to case (active code page).
// In the UTF-8 code page "?" takes a whole multi-byte character. As on the system the
// specifications come from, a pattern ending in ".*" also matches names without that part,
// so "*.*" matches every name, with or without a dot.
bool MatchWildcard(std::string_view pattern, std::string_view name);

} // namespace platform
