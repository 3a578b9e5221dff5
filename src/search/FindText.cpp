/*
 * Finds the first place of a needle in a text, either byte for byte or with the text folded to
 * upper case on the fly. Both searches compare the needle's first and last byte against 16 places
 * at once where SSE2 is there, and check the other bytes only where both fit. Places are tried in
 * rising order, so the first full match is the answer. A plain byte loop takes over for short
 * ranges and for builds without SSE2. The folded search is a template over the source of the
 * letter cases, so a code page and a charset share one body.
 */
#include "search/FindText.h"

#include "platform/Charset.h"
#include "platform/CodePage.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace search {
namespace {

constexpr std::size_t npos = std::string_view::npos;

// Compares what lies between the first and last byte, which the caller has matched already. The
// needle must have two bytes or more, or the length would wrap; with exactly two, nothing is left
// to compare and the answer is true.
bool MiddleEquals(const char* at, std::string_view needle)
{
    return std::memcmp(at + 1, needle.data() + 1, needle.size() - 2) == 0;
}

// Needles of two bytes or more; the caller made sure that the needle fits from `from` on.
std::size_t FindLong(std::string_view haystack, std::string_view needle, std::size_t from)
{
    const char* h = haystack.data();
    const std::size_t last = needle.size() - 1;
    // A needle of 3 bytes in a haystack of 10 gives last 2 and end 8, so the places 0 to 7 are
    // tried.
    const std::size_t end = haystack.size() - last; // candidates start before end
    std::size_t i = from;
#if defined(__SSE2__)
    const __m128i first = _mm_set1_epi8(needle.front());
    const __m128i final = _mm_set1_epi8(needle.back());
    // Bit k of the result is set when the needle's first byte is at at + k and its last byte at at
    // + k + last.
    const auto candidates = [&](const char* at) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + last));
        return static_cast<unsigned>(
            _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(a, first), _mm_cmpeq_epi8(b, final))));
    };
    // Two blocks a turn keep two compare chains in flight.
    for (; i + 32 <= end; i += 32) {
        const __m128i a0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(h + i));
        const __m128i a1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(h + i + 16));
        const __m128i b0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(h + i + last));
        const __m128i b1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(h + i + last + 16));
        const __m128i m0 = _mm_and_si128(_mm_cmpeq_epi8(a0, first), _mm_cmpeq_epi8(b0, final));
        const __m128i m1 = _mm_and_si128(_mm_cmpeq_epi8(a1, first), _mm_cmpeq_epi8(b1, final));
        // The second block's 16 bits go above the first's, so the lowest set bit is the earliest
        // place in the whole turn.
        unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(m0))
                        | static_cast<unsigned>(_mm_movemask_epi8(m1)) << 16;
        while (mask != 0) {
            const std::size_t at = i + static_cast<std::size_t>(__builtin_ctz(mask));
            if (MiddleEquals(h + at, needle))
                return at;
            // Clears the lowest set bit, leaving the next candidate; the loop's test keeps a zero
            // mask from __builtin_ctz, whose result for 0 is undefined.
            mask &= mask - 1;
        }
    }
    for (; i + 16 <= end; i += 16)
        for (unsigned mask = candidates(h + i); mask != 0; mask &= mask - 1) {
            const std::size_t at = i + static_cast<std::size_t>(__builtin_ctz(mask));
            if (MiddleEquals(h + at, needle))
                return at;
        }
    // The rest in one block that ends where the candidates end; the places it shares with the
    // blocks before were no match there and are no match now. Short lines need no byte loop.
    if (i < end && end - from >= 16) {
        const std::size_t at = end - 16;
        for (unsigned mask = candidates(h + at); mask != 0; mask &= mask - 1) {
            const std::size_t hit = at + static_cast<std::size_t>(__builtin_ctz(mask));
            if (hit >= i && MiddleEquals(h + hit, needle))
                return hit;
        }
        // The block reached the last candidate, so there is nothing left for the byte loop.
        return npos;
    }
#endif
    // With SSE2 this runs for fewer than 16 candidates; without it, for the whole search.
    for (; i < end; ++i)
        if (h[i] == needle.front() && h[i + last] == needle.back() && MiddleEquals(h + i, needle))
            return i;
    return npos;
}

// A byte and the one other byte (if any) that folds to the same upper-case byte: the case
// tables pair each upper-case letter with exactly one lower-case one.
struct BothCases {
    char upper;
    char lower;
    bool Holds(char c) const { return c == upper || c == lower; }
};

// The active code page's case, or a legacy encoding's.
struct CodePageCase {
    unsigned char Upper(unsigned char byte) const { return platform::ToUpper(byte); }
    unsigned char Lower(unsigned char byte) const { return platform::ToLower(byte); }
};

// Holds a reference, so the charset must outlive the object; here it lasts for one call.
struct CharsetCase {
    const platform::Charset& charset;
    unsigned char Upper(unsigned char byte) const { return charset.ToUpper(byte); }
    unsigned char Lower(unsigned char byte) const { return charset.ToLower(byte); }
};

// folded must be in upper case already, as it is taken as the upper form unchanged. A byte without
// a lower-case form of its own gives the same value twice, which does no harm.
template <typename Case>
BothCases CasesOf(char folded, const Case& letters)
{
    const auto byte = static_cast<unsigned char>(folded);
    return {folded, static_cast<char>(letters.Lower(byte))};
}

// Folds the haystack's bytes only, so a needle holding a lower-case letter that the case table
// changes would never match. It stops at the first difference.
template <typename Case>
bool FoldedEquals(const char* at, std::string_view foldedNeedle, const Case& letters)
{
    for (std::size_t i = 0; i < foldedNeedle.size(); ++i)
        if (static_cast<char>(letters.Upper(static_cast<unsigned char>(at[i]))) != foldedNeedle[i])
            return false;
    return true;
}

template <typename Case>
std::size_t FindFolded(std::string_view haystack, std::string_view foldedNeedle, const Case& letters)
{
    // Comes before the subtraction for end, which would wrap for a needle longer than the
    // haystack.
    if (foldedNeedle.size() > haystack.size())
        return npos;
    // Must precede last and front(), which need at least one byte.
    if (foldedNeedle.empty())
        return 0;
    const char* h = haystack.data();
    // A needle of one byte gives last 0: the first and last tests then look at the same byte, and
    // no separate path is needed.
    const std::size_t last = foldedNeedle.size() - 1;
    const std::size_t end = haystack.size() - last;
    const BothCases first = CasesOf(foldedNeedle.front(), letters);
    const BothCases final = CasesOf(foldedNeedle.back(), letters);
    const auto equals = [&](const char* at) { return FoldedEquals(at, foldedNeedle, letters); };
    std::size_t i = 0;
#if defined(__SSE2__)
    const __m128i first1 = _mm_set1_epi8(first.upper);
    const __m128i first2 = _mm_set1_epi8(first.lower);
    const __m128i final1 = _mm_set1_epi8(final.upper);
    const __m128i final2 = _mm_set1_epi8(final.lower);
    const auto candidates = [&](const char* at) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + last));
        // A place passes with either case at each end, so "a...Z" and "A...z" both remain
        // candidates; FoldedEquals then decides.
        const __m128i atFirst = _mm_or_si128(_mm_cmpeq_epi8(a, first1), _mm_cmpeq_epi8(a, first2));
        const __m128i atFinal = _mm_or_si128(_mm_cmpeq_epi8(b, final1), _mm_cmpeq_epi8(b, final2));
        return static_cast<unsigned>(_mm_movemask_epi8(_mm_and_si128(atFirst, atFinal)));
    };
    for (; i + 32 <= end; i += 32) {
        unsigned mask = candidates(h + i) | candidates(h + i + 16) << 16;
        while (mask != 0) {
            const std::size_t at = i + static_cast<std::size_t>(__builtin_ctz(mask));
            if (equals(h + at))
                return at;
            mask &= mask - 1;
        }
    }
    for (; i + 16 <= end; i += 16)
        for (unsigned mask = candidates(h + i); mask != 0; mask &= mask - 1) {
            const std::size_t at = i + static_cast<std::size_t>(__builtin_ctz(mask));
            if (equals(h + at))
                return at;
        }
    // As in FindLong: the rest in one block that overlaps the ones before.
    if (i < end && end >= 16) {
        const std::size_t at = end - 16;
        for (unsigned mask = candidates(h + at); mask != 0; mask &= mask - 1) {
            const std::size_t hit = at + static_cast<std::size_t>(__builtin_ctz(mask));
            // Places below i were refused by the earlier blocks, so comparing them again is
            // spared.
            if (hit >= i && equals(h + hit))
                return hit;
        }
        return npos;
    }
#endif
    for (; i < end; ++i)
        if (first.Holds(h[i]) && final.Holds(h[i + last]) && equals(h + i))
            return i;
    return npos;
}

} // namespace

std::size_t FindFoldedText(std::string_view haystack, std::string_view foldedNeedle)
{
    return FindFolded(haystack, foldedNeedle, CodePageCase{});
}

std::size_t FindFoldedText(std::string_view haystack, std::string_view foldedNeedle,
                           const platform::Charset& charset)
{
    return FindFolded(haystack, foldedNeedle, CharsetCase{charset});
}

std::size_t FindText(std::string_view haystack, std::string_view needle, std::size_t from)
{
    // The order matters: once from is known to be within the haystack, the subtraction can't wrap.
    if (from > haystack.size() || needle.size() > haystack.size() - from)
        return npos;
    if (needle.empty())
        return from;
    // One byte is left to memchr, as FindLong needs at least two.
    if (needle.size() == 1) {
        const void* hit = std::memchr(haystack.data() + from, needle.front(), haystack.size() - from);
        // The hit is measured from the haystack's start, not from `from`.
        return hit == nullptr ? npos : static_cast<std::size_t>(static_cast<const char*>(hit) - haystack.data());
    }
    return FindLong(haystack, needle, from);
}

} // namespace search
