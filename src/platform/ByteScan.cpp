#include "platform/ByteScan.h"

#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace platform {
namespace {

bool IsControl(char byte)
{
    return static_cast<unsigned char>(byte) < 32;
}

#if defined(__SSE2__)
// Mask of the lanes holding a byte <= 31 (unsigned): min(x, 31) == x.
__m128i ControlLanes(__m128i chunk)
{
    const __m128i limit = _mm_set1_epi8(31);
    return _mm_cmpeq_epi8(_mm_min_epu8(chunk, limit), chunk);
}
#endif

} // namespace

const char* FindControlByte(const char* begin, const char* end)
{
    const char* p = begin;
#if defined(__SSE2__)
    for (; end - p >= 16; p += 16) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const int mask = _mm_movemask_epi8(ControlLanes(chunk));
        if (mask != 0)
            return p + __builtin_ctz(static_cast<unsigned>(mask));
    }
#endif
    while (p < end && !IsControl(*p))
        ++p;
    return p;
}

std::size_t CountByte(const char* begin, const char* end, char byte)
{
    std::size_t count = 0;
    const char* p = begin;
#if defined(__SSE2__)
    // Each lane counts up to 255 hits (a hit compares to -1); the lanes are summed before any
    // can overflow.
    const __m128i wanted = _mm_set1_epi8(byte);
    while (end - p >= 16) {
        __m128i lanes = _mm_setzero_si128();
        for (int i = 0; i < 255 && end - p >= 16; ++i, p += 16) {
            const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            lanes = _mm_sub_epi8(lanes, _mm_cmpeq_epi8(chunk, wanted));
        }
        const __m128i sums = _mm_sad_epu8(lanes, _mm_setzero_si128());
        count += static_cast<std::size_t>(_mm_cvtsi128_si32(sums))
                 + static_cast<std::size_t>(_mm_cvtsi128_si32(_mm_srli_si128(sums, 8)));
    }
#endif
    for (; p < end; ++p)
        count += *p == byte ? 1 : 0;
    return count;
}

namespace {

constexpr char kEndMark = 26;

// SkipPlainLines a byte at a time, from a line start.
PlainLines SkipPlainLinesByByte(const char* begin, const char* end, std::size_t maxLength,
                                PlainLines done)
{
    const char* lineStart = done.resume;
    for (const char* p = begin; p < end; ++p) {
        if (*p == '\r' || *p == kEndMark)
            break;
        if (*p != '\n')
            continue;
        if (maxLength != 0 && static_cast<std::size_t>(p - lineStart) > maxLength)
            break;
        ++done.count;
        lineStart = p + 1;
    }
    done.resume = lineStart;
    return done;
}

#if defined(__SSE2__)
std::uint64_t LanesEqual(const char* p, char byte)
{
    const __m128i wanted = _mm_set1_epi8(byte);
    std::uint64_t mask = 0;
    for (int i = 0; i < 4; ++i) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * i));
        mask |= static_cast<std::uint64_t>(
                    static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(chunk, wanted))))
                << (16 * i);
    }
    return mask;
}
#endif

} // namespace

PlainLines SkipPlainLines(const char* begin, const char* end, std::size_t maxLength)
{
    PlainLines done{0, begin};
    const char* p = begin;
#if defined(__SSE2__)
    // 64 bytes at a time: a line that ends inside a stretch is shorter than any limit worth
    // checking, so only the first line end of a stretch and a stretch without one can make a
    // line too long.
    constexpr std::size_t kStretch = 64;
    if (maxLength == 0 || maxLength >= kStretch) {
        for (; static_cast<std::size_t>(end - p) >= kStretch; p += kStretch) {
            std::uint64_t feeds = LanesEqual(p, '\n');
            const std::uint64_t stops = LanesEqual(p, '\r') | LanesEqual(p, kEndMark);
            if (stops != 0)
                feeds &= (std::uint64_t{1} << __builtin_ctzll(stops)) - 1;
            const std::size_t reach = feeds == 0 ? (stops != 0 ? __builtin_ctzll(stops) : kStretch)
                                                 : __builtin_ctzll(feeds);
            if (maxLength != 0 && static_cast<std::size_t>(p + reach - done.resume) > maxLength)
                return done;
            if (feeds != 0) {
                done.count += static_cast<std::size_t>(__builtin_popcountll(feeds));
                done.resume = p + (63 - __builtin_clzll(feeds)) + 1;
            }
            if (stops != 0)
                return done;
        }
    }
#endif
    return SkipPlainLinesByByte(p, end, maxLength, done);
}

void ControlBytesToSpaces(char* bytes, std::size_t length)
{
    std::size_t i = 0;
#if defined(__SSE2__)
    const __m128i space = _mm_set1_epi8(' ');
    for (; i + 16 <= length; i += 16) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i));
        const __m128i control = ControlLanes(chunk);
        const __m128i mixed =
            _mm_or_si128(_mm_and_si128(control, space), _mm_andnot_si128(control, chunk));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(bytes + i), mixed);
    }
#endif
    for (; i < length; ++i)
        if (IsControl(bytes[i]))
            bytes[i] = ' ';
}

} // namespace platform
