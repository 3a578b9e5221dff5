#include "search/LiteralScan.h"

#include "search/FindText.h"

#include <utility>

namespace search {

constexpr std::size_t npos = std::string_view::npos;

LiteralScan::LiteralScan(std::vector<std::string> literals, bool caseless)
    : m_literals(std::move(literals)), m_caseless(caseless)
{
}

std::size_t LiteralScan::FindOne(std::string_view text, std::size_t from,
                                 const std::string& literal) const
{
    if (!m_caseless)
        return FindText(text, literal, from);
    const std::size_t at = FindFoldedText(text.substr(from), literal);
    return at == npos ? npos : from + at;
}

std::size_t LiteralScan::Find(std::string_view text, std::size_t from, Cursor& cursor) const
{
    if (from > text.size())
        return npos;
    if (m_literals.size() == 1)
        return FindOne(text, from, m_literals.front());
    if (cursor.text != text.data() || cursor.length != text.size()) {
        cursor.text = text.data();
        cursor.length = text.size();
        cursor.next.fill(npos);
        cursor.searchedFrom.fill(npos);
    }
    std::size_t earliest = npos;
    for (std::size_t i = 0; i < m_literals.size(); ++i) {
        // A place found before still stands while it is not behind from; a literal found
        // nowhere from an earlier start is nowhere from a later one either.
        std::size_t& next = cursor.next[i];
        const bool known = cursor.searchedFrom[i] != npos && cursor.searchedFrom[i] <= from
                           && (next == npos || next >= from);
        if (!known) {
            next = FindOne(text, from, m_literals[i]);
            cursor.searchedFrom[i] = from;
        }
        if (next < earliest)
            earliest = next;
    }
    return earliest;
}

} // namespace search
