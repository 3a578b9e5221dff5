#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace search {

// The byte scan for a few literals at once (FindText, or FindFoldedText when case is ignored):
// where the earliest of them next occurs. Each literal keeps the place of its next occurrence
// in a cursor, so that a scan of one text that moves on after a rejected candidate looks at
// every byte once per literal, not once per candidate.
class LiteralScan {
public:
    static constexpr std::size_t kMostLiterals = 8;

    // Where each literal next occurs in the text being scanned (npos: nowhere from there on).
    struct Cursor {
        const char* text = nullptr;
        std::size_t length = 0;
        std::array<std::size_t, kMostLiterals> next{};
        std::array<std::size_t, kMostLiterals> searchedFrom{};
    };

    // caseless: the literals are upper-cased ASCII (RequiredLiterals) and match either case.
    // At most kMostLiterals of them, none empty.
    LiteralScan(std::vector<std::string> literals, bool caseless);

    // The start of the earliest occurrence of any literal at or after from, or npos.
    std::size_t Find(std::string_view text, std::size_t from, Cursor& cursor) const;

private:
    std::size_t FindOne(std::string_view text, std::size_t from, const std::string& literal) const;

    std::vector<std::string> m_literals;
    bool m_caseless;
};

} // namespace search
