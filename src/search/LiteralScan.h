#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace search {

// The byte scan for a few literals at once: where the earliest of them next occurs. One literal
// is found with FindText (FindFoldedText when case is ignored); several in one pass over the
// text, a vector filter on each literal's first and last byte picking the places worth a
// compare, so that three literals cost about what one does.
class LiteralScan {
public:
    static constexpr std::size_t kMostLiterals = 8;

    // caseless: the literals are upper-cased ASCII (RequiredLiterals) and match either case.
    // At most kMostLiterals of them, none empty.
    LiteralScan(std::vector<std::string> literals, bool caseless);

    // The start of the earliest occurrence of any literal at or after from, or npos.
    std::size_t Find(std::string_view text, std::size_t from) const;

private:
    std::size_t FindAny(std::string_view text, std::size_t from) const;
    bool AnyStartsAt(const char* at, std::size_t room) const;
    bool Equals(const char* at, const std::string& literal) const;

    std::vector<std::string> m_literals;
    bool m_caseless;
    std::size_t m_longest = 0;
};

} // namespace search
