#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace search {

// What a regular expression (Perl syntax, already known to compile) says about the text it can
// match, read from the pattern without running it.
//
// literals: one text per top-level alternative that every match of that alternative holds, so
// that a unit holding none of them cannot match; empty when some alternative has none, or when
// the pattern uses a form this reader does not follow (inline options, verbs, \Q..\E, octal
// escapes). With caseless, the literals hold only ASCII characters that fold to ASCII alone
// (never K or S, whose caseless forms include the Kelvin sign and the long s), upper-cased.
//
// lineLocal: whether searching many lines at once finds every line that matches alone: false
// when the pattern looks beyond a line through lookaround, \A, \z, \Z, \G or \K, or holds
// atomic groups, possessive quantifiers or anything this reader does not follow.
struct RequiredLiterals {
    std::vector<std::string> literals;
    bool lineLocal = false;
};

RequiredLiterals FindRequiredLiterals(std::string_view pattern, bool caseless);

} // namespace search
