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

// Greedy match that backs up to the last star on a mismatch: linear in practice, never
// exponential. Both sides come folded to upper case.
bool MatchFolded(std::string_view pattern, std::string_view name)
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
        } else if (p < pattern.size() && pattern[p] == name[n]) {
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

// Folds a short text into the buffer, or into the string when it does not fit.
std::string_view Folded(std::string_view text, char* buffer, std::size_t size, std::string& spill)
{
    char* target = buffer;
    if (text.size() > size) {
        spill.assign(text);
        target = spill.data();
    } else {
        text.copy(buffer, text.size());
    }
    UpperCaseInPlace(target, text.size());
    return std::string_view(target, text.size());
}

} // namespace

bool MatchWildcard(std::string_view pattern, std::string_view name)
{
    // File names hold at most 255 bytes: folding each side once into a buffer on the stack
    // beats folding every byte compared.
    constexpr std::size_t kBuffer = 256;
    char patternBuffer[kBuffer];
    char nameBuffer[kBuffer];
    std::string patternSpill;
    std::string nameSpill;
    const std::string_view foldedPattern = Folded(pattern, patternBuffer, kBuffer, patternSpill);
    const std::string_view foldedName = Folded(name, nameBuffer, kBuffer, nameSpill);
    if (MatchFolded(foldedPattern, foldedName))
        return true;
    return foldedPattern.ends_with(".*")
           && MatchFolded(foldedPattern.substr(0, foldedPattern.size() - 2), foldedName);
}

} // namespace platform
