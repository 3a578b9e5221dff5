#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct hs_database;

namespace search {

// The scan for the literals a regular expression requires: where the first of them to end at
// or after a place lies. One literal is found with the byte scan (FindText, FindFoldedText when
// case is ignored); several with Hyperscan's literal matcher in one pass, which reports the
// literals in the order they end, so the first report lies in the earliest line that holds one.
// Shared by every thread; each thread scans with a Hyperscan scratch of its own.
class LiteralScan {
public:
    static constexpr std::size_t kMostLiterals = 8;

    // caseless: the literals are upper-cased ASCII (RequiredLiterals) and match either case.
    // nullopt when there are none, more than kMostLiterals, or Hyperscan cannot take them (it
    // needs SSSE3): the expression is then matched without a scan in front.
    static std::optional<LiteralScan> Make(std::vector<std::string> literals, bool caseless);

    // A byte of the first occurrence of a literal to end that begins at or after from, or npos.
    std::size_t Find(std::string_view text, std::size_t from) const;

private:
    LiteralScan(std::vector<std::string> literals, bool caseless);

    std::vector<std::string> m_literals;
    bool m_caseless;
    std::size_t m_longest = 0;
    std::shared_ptr<hs_database> m_database; // several literals only
    unsigned long long m_id = 0;              // tells the threads' scratch which database it serves
};

} // namespace search
