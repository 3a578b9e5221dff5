#include "search/LiteralScan.h"

#include "search/FindText.h"

#include <algorithm>
#include <cstring>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace search {
namespace {

constexpr std::size_t npos = std::string_view::npos;

char AsciiUpper(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
}

char AsciiLower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
}

} // namespace

LiteralScan::LiteralScan(std::vector<std::string> literals, bool caseless)
    : m_literals(std::move(literals)), m_caseless(caseless)
{
    for (const std::string& literal : m_literals)
        m_longest = std::max(m_longest, literal.size());
}

std::size_t LiteralScan::Find(std::string_view text, std::size_t from) const
{
    if (from > text.size())
        return npos;
    if (m_literals.size() > 1)
        return FindAny(text, from);
    const std::string& literal = m_literals.front();
    if (!m_caseless)
        return FindText(text, literal, from);
    const std::size_t at = FindFoldedText(text.substr(from), literal);
    return at == npos ? npos : from + at;
}

bool LiteralScan::Equals(const char* at, const std::string& literal) const
{
    if (!m_caseless)
        return std::memcmp(at, literal.data(), literal.size()) == 0;
    for (std::size_t i = 0; i < literal.size(); ++i)
        if (AsciiUpper(at[i]) != literal[i])
            return false;
    return true;
}

// Whether a literal that fits in the `room` bytes from `at` starts there.
bool LiteralScan::AnyStartsAt(const char* at, std::size_t room) const
{
    for (const std::string& literal : m_literals)
        if (literal.size() <= room && Equals(at, literal))
            return true;
    return false;
}

std::size_t LiteralScan::FindAny(std::string_view text, std::size_t from) const
{
    const char* h = text.data();
    const std::size_t size = text.size();
    std::size_t i = from;
#if defined(__SSE2__)
    struct Probe {
        __m128i first;
        __m128i firstOther; // the other case, or the same byte
        __m128i last;
        __m128i lastOther;
        std::size_t lastAt;
    };
    Probe probes[kMostLiterals];
    const std::size_t count = m_literals.size();
    for (std::size_t k = 0; k < count; ++k) {
        const std::string& literal = m_literals[k];
        const char first = literal.front();
        const char last = literal.back();
        probes[k] = {_mm_set1_epi8(first), _mm_set1_epi8(m_caseless ? AsciiLower(first) : first),
                     _mm_set1_epi8(last), _mm_set1_epi8(m_caseless ? AsciiLower(last) : last),
                     literal.size() - 1};
    }
    // Every load stays inside the text: the blocks end where the longest literal still fits.
    for (; i + 16 + m_longest - 1 <= size; i += 16) {
        unsigned mask = 0;
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(h + i));
        for (std::size_t k = 0; k < count; ++k) {
            const Probe& probe = probes[k];
            const __m128i end = _mm_loadu_si128(reinterpret_cast<const __m128i*>(h + i + probe.lastAt));
            const __m128i atFirst = _mm_or_si128(_mm_cmpeq_epi8(block, probe.first),
                                                 _mm_cmpeq_epi8(block, probe.firstOther));
            const __m128i atLast = _mm_or_si128(_mm_cmpeq_epi8(end, probe.last),
                                                _mm_cmpeq_epi8(end, probe.lastOther));
            mask |= static_cast<unsigned>(_mm_movemask_epi8(_mm_and_si128(atFirst, atLast)));
        }
        for (; mask != 0; mask &= mask - 1) {
            const std::size_t at = i + static_cast<std::size_t>(__builtin_ctz(mask));
            if (AnyStartsAt(h + at, size - at))
                return at;
        }
    }
#endif
    for (; i < size; ++i)
        if (AnyStartsAt(h + i, size - i))
            return i;
    return npos;
}

} // namespace search
