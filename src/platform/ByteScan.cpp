#include "platform/ByteScan.h"

#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace platform {
namespace {

bool IsControl(char byte)
{
    // Where char is signed, a byte such as 0xE9 is negative and would pass for a control byte
    // without the cast.
    return static_cast<unsigned char>(byte) < 32;
}

#if defined(__SSE2__)
// Mask of the lanes holding a byte <= 31 (unsigned): min(x, 31) == x.
__m128i ControlLanes(__m128i chunk)
{
    const __m128i limit = _mm_set1_epi8(31);
    // Byte 9 stays 9 under the minimum and matches; byte 200 becomes 31 and does not.
    return _mm_cmpeq_epi8(_mm_min_epu8(chunk, limit), chunk);
}
#endif

} // namespace

const char* FindControlByte(const char* begin, const char* end)
{
    const char* p = begin;
#if defined(__SSE2__)
    // Comparing the distance keeps each load inside the run; the loads need no alignment.
    for (; end - p >= 16; p += 16) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const int mask = _mm_movemask_epi8(ControlLanes(chunk));
        // Bit i of the mask stands for byte i, so the lowest set bit is the first control byte:
        // mask 0x0028 gives p + 3.
        if (mask != 0)
            return p + __builtin_ctz(static_cast<unsigned>(mask));
    }
#endif
    while (p < end && !IsControl(*p))
        ++p;
    return p;
}

const char* FindLineEnd(const char* begin, const char* end, bool& hasTab, bool& hasControl)
{
    const char* p = begin;
#if defined(__SSE2__)
    const __m128i feed = _mm_set1_epi8('\n');
    const __m128i ret = _mm_set1_epi8('\r');
    const __m128i mark = _mm_set1_epi8(26);
    const __m128i tab = _mm_set1_epi8('\t');
    for (; end - p >= 16; p += 16) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const auto control = static_cast<unsigned>(_mm_movemask_epi8(ControlLanes(chunk)));
        if (control == 0)
            continue;
        const __m128i ends = _mm_or_si128(
            _mm_or_si128(_mm_cmpeq_epi8(chunk, feed), _mm_cmpeq_epi8(chunk, ret)),
            _mm_cmpeq_epi8(chunk, mark));
        const auto endLanes = static_cast<unsigned>(_mm_movemask_epi8(ends));
        const unsigned before = endLanes == 0 ? 0xFFFFu : (1u << __builtin_ctz(endLanes)) - 1;
        const auto tabs = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(chunk, tab)));
        hasTab |= (tabs & before) != 0;
        hasControl |= (control & before) != 0;
        if (endLanes != 0)
            return p + __builtin_ctz(endLanes);
    }
#endif
    for (; p < end; ++p) {
        if (*p == '\n' || *p == '\r' || *p == 26)
            return p;
        hasTab |= *p == '\t';
        hasControl |= IsControl(*p);
    }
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
        // Adds the lanes up in two halves of eight, each at most 8 * 255 = 2040, so the low 32
        // bits of a half hold its whole sum.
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

// Passes over the plain lines of [from, to) a byte at a time, done.resume being where the line
// in progress begins; false where a line stops the passing.
bool PassByByte(const char* from, const char* to, std::size_t maxLength, PlainLines& done)
{
    for (const char* p = from; p < to; ++p) {
        if (*p == '\r' || *p == kEndMark)
            return false;
        if (*p != '\n')
            continue;
        if (maxLength != 0 && static_cast<std::size_t>(p - done.resume) > maxLength)
            return false;
        ++done.count;
        done.resume = p + 1;
    }
    return true;
}

#if defined(__SSE2__)
// The line feeds of 64 bytes are summed in byte lanes, up to 4 a lane per stretch, and the lanes
// added up before any can overflow.
class FeedCount {
public:
    void Add(__m128i f0, __m128i f1, __m128i f2, __m128i f3)
    {
        m_lanes = _mm_sub_epi8(m_lanes, _mm_add_epi8(_mm_add_epi8(f0, f1), _mm_add_epi8(f2, f3)));
        if (++m_rounds == 63)
            Flush();
    }
    std::size_t Take()
    {
        Flush();
        const std::size_t count = m_count;
        m_count = 0;
        return count;
    }

private:
    void Flush()
    {
        const __m128i sums = _mm_sad_epu8(m_lanes, _mm_setzero_si128());
        m_count += static_cast<std::size_t>(_mm_cvtsi128_si32(sums))
                   + static_cast<std::size_t>(_mm_cvtsi128_si32(_mm_srli_si128(sums, 8)));
        m_lanes = _mm_setzero_si128();
        m_rounds = 0;
    }

    __m128i m_lanes = _mm_setzero_si128();
    int m_rounds = 0;
    std::size_t m_count = 0;
};

__m128i Load(const char* p)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

// One after the last line feed before p, which lies at or after floor - 1.
const char* AfterLastFeed(const char* floor, const char* p)
{
    while (p > floor && p[-1] != '\n')
        --p;
    return p;
}
#endif

} // namespace

PlainLines SkipPlainLines(const char* begin, const char* end, std::size_t maxLength)
{
    PlainLines done{0, begin};
    const char* p = begin;
#if defined(__SSE2__)
    // 64 bytes at a time, their line feeds only counted: a line that ends in a stretch after
    // another is shorter than any limit worth checking, and one that ends in its first line feed
    // began after the last stretch with one. A stretch with a carriage return or a 0x1A, or
    // one that may end a line too long, is passed a byte at a time.
    constexpr std::size_t kStretch = 64;
    if (maxLength == 0 || maxLength >= kStretch) {
        FeedCount feeds;
        const char* floor = begin; // the line in progress begins here or later
        bool exact = true;         // ... and done.resume is where
        const __m128i feed = _mm_set1_epi8('\n');
        const __m128i ret = _mm_set1_epi8('\r');
        const __m128i mark = _mm_set1_epi8(kEndMark);
        for (; static_cast<std::size_t>(end - p) >= kStretch; p += kStretch) {
            const __m128i c0 = Load(p), c1 = Load(p + 16), c2 = Load(p + 32), c3 = Load(p + 48);
            const __m128i f0 = _mm_cmpeq_epi8(c0, feed), f1 = _mm_cmpeq_epi8(c1, feed);
            const __m128i f2 = _mm_cmpeq_epi8(c2, feed), f3 = _mm_cmpeq_epi8(c3, feed);
            const __m128i stops = _mm_or_si128(
                _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(c0, ret), _mm_cmpeq_epi8(c0, mark)),
                             _mm_or_si128(_mm_cmpeq_epi8(c1, ret), _mm_cmpeq_epi8(c1, mark))),
                _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(c2, ret), _mm_cmpeq_epi8(c2, mark)),
                             _mm_or_si128(_mm_cmpeq_epi8(c3, ret), _mm_cmpeq_epi8(c3, mark))));
            const bool anyFeed =
                _mm_movemask_epi8(_mm_or_si128(_mm_or_si128(f0, f1), _mm_or_si128(f2, f3))) != 0;
            const bool anyStop = _mm_movemask_epi8(stops) != 0;
            if (!anyFeed && !anyStop)
                continue;
            const bool mayBeTooLong =
                maxLength != 0 && static_cast<std::size_t>(p + kStretch - 1 - floor) > maxLength;
            if (!anyStop && !mayBeTooLong) {
                feeds.Add(f0, f1, f2, f3);
                floor = p + 1;
                exact = false;
                continue;
            }
            done.count += feeds.Take();
            if (!exact)
                done.resume = AfterLastFeed(floor - 1, p);
            exact = true;
            if (!PassByByte(p, p + kStretch, maxLength, done))
                return done;
            floor = done.resume;
        }
        done.count += feeds.Take();
        if (!exact)
            done.resume = AfterLastFeed(floor - 1, p);
    }
#endif
    PassByByte(p, end, maxLength, done);
    return done;
}

void ControlBytesToSpaces(char* bytes, std::size_t length)
{
    std::size_t i = 0;
#if defined(__SSE2__)
    const __m128i space = _mm_set1_epi8(' ');
    for (; i + 16 <= length; i += 16) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i));
        const __m128i control = ControlLanes(chunk);
        // Takes the space where the lane is a control byte and the old byte elsewhere, without a
        // branch.
        const __m128i mixed =
            _mm_or_si128(_mm_and_si128(control, space), _mm_andnot_si128(control, chunk));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(bytes + i), mixed);
    }
#endif
    for (; i < length; ++i)
        if (IsControl(bytes[i]))
            bytes[i] = ' ';
}

bool HoldsControlByteBesides(const char* bytes, std::size_t length, std::uint32_t allowed)
{
    const auto notAllowed = [allowed](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte < 32 && (allowed >> byte & 1) == 0;
    };
    std::size_t i = 0;
#if defined(__SSE2__)
    // Tabs and line ends are the control bytes of text: where they are allowed, a stretch
    // holding no other is passed at once, and only one that does is looked at byte by byte.
    constexpr std::uint32_t kUsual = 1u << '\t' | 1u << '\n' | 1u << '\r';
    const __m128i tab = _mm_set1_epi8('\t');
    const __m128i feed = _mm_set1_epi8('\n');
    const __m128i ret = _mm_set1_epi8('\r');
    for (; (allowed & kUsual) == kUsual && i + 16 <= length; i += 16) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i));
        const __m128i usual = _mm_or_si128(
            _mm_or_si128(_mm_cmpeq_epi8(chunk, tab), _mm_cmpeq_epi8(chunk, feed)),
            _mm_cmpeq_epi8(chunk, ret));
        for (auto lanes =
                 static_cast<unsigned>(_mm_movemask_epi8(_mm_andnot_si128(usual, ControlLanes(chunk))));
             lanes != 0; lanes &= lanes - 1) {
            if (notAllowed(bytes[i + __builtin_ctz(lanes)]))
                return true;
        }
    }
#endif
    for (; i < length; ++i)
        if (notAllowed(bytes[i]))
            return true;
    return false;
}

std::size_t ReplaceByte(char* bytes, std::size_t length, char from, char to)
{
    std::size_t count = 0;
    std::size_t i = 0;
#if defined(__SSE2__)
    const __m128i old = _mm_set1_epi8(from);
    const __m128i replacement = _mm_set1_epi8(to);
    for (; i + 16 <= length; i += 16) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i));
        const __m128i hit = _mm_cmpeq_epi8(chunk, old);
        const auto lanes = static_cast<unsigned>(_mm_movemask_epi8(hit));
        if (lanes == 0)
            continue;
        count += static_cast<std::size_t>(__builtin_popcount(lanes));
        const __m128i mixed =
            _mm_or_si128(_mm_and_si128(hit, replacement), _mm_andnot_si128(hit, chunk));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(bytes + i), mixed);
    }
#endif
    for (; i < length; ++i) {
        if (bytes[i] == from) {
            bytes[i] = to;
            ++count;
        }
    }
    return count;
}

const char* SkipAscii(const char* begin, const char* end)
{
#if defined(__SSE2__)
    // 64 bytes a step: one sign mask of the four blocks or'ed together.
    for (; end - begin >= 64; begin += 64) {
        const auto* block = reinterpret_cast<const __m128i*>(begin);
        const __m128i any = _mm_or_si128(
            _mm_or_si128(_mm_loadu_si128(block), _mm_loadu_si128(block + 1)),
            _mm_or_si128(_mm_loadu_si128(block + 2), _mm_loadu_si128(block + 3)));
        if (_mm_movemask_epi8(any) != 0)
            break;
    }
#endif
    constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;
    for (; end - begin >= 8; begin += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, begin, sizeof word);
        if ((word & kHighBits) != 0)
            break;
    }
    while (begin < end && static_cast<unsigned char>(*begin) < 0x80)
        ++begin;
    return begin;
}

} // namespace platform
