#include "platform/Wildcard.h"

#include "platform/CodePage.h"

namespace platform {
namespace {

bool IsContinuation(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Position after the character that starts at at.
std::size_t NextCharacter(std::string_view name, std::size_t at)
{
    ++at;
    if (ActiveCodePage() == CodePage::Utf8)
        while (at < name.size() && IsContinuation(name[at]))
            ++at;
    return at;
}

bool SameLetter(char a, char b)
{
    return ToUpper(static_cast<unsigned char>(a)) == ToUpper(static_cast<unsigned char>(b));
}

// Greedy match that backs up to the last star on a mismatch: linear in practice, never
// exponential.
bool MatchPlain(std::string_view pattern, std::string_view name)
{
    constexpr std::size_t none = std::string_view::npos;
    std::size_t p = 0;
    std::size_t n = 0;
    std::size_t starPattern = none;
    std::size_t starName = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            starPattern = p++;
            starName = n;
        } else if (p < pattern.size() && pattern[p] == '?') {
            ++p;
            n = NextCharacter(name, n);
        } else if (p < pattern.size() && SameLetter(pattern[p], name[n])) {
            ++p;
            ++n;
        } else if (starPattern != none) {
            p = starPattern + 1;
            starName = NextCharacter(name, starName);
            n = starName;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

} // namespace

bool MatchWildcard(std::string_view pattern, std::string_view name)
{
    if (MatchPlain(pattern, name))
        return true;
    return pattern.ends_with(".*") && MatchPlain(pattern.substr(0, pattern.size() - 2), name);
}

} // namespace platform
