/*
 * Recognises encodings by their mark, gives and takes their names, and converts between UTF-16 and
 * the active code page, which is either UTF-8 or Windows-1252. Decoding and counting both run
 * through ForEachCodePoint, which alternates a fast step for ASCII blocks with single code points,
 * so the two agree on the length. The way back reads characters with ReadCodePoint and splits them
 * into units again. The code page is asked for anew on each conversion, so text has to be encoded
 * under the same one it was decoded under.
 */
#include "platform/TextEncoding.h"

#include "platform/Charset.h"
#include "platform/CodePage.h"

#include <algorithm>
#include <array>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace platform {
namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LittleEndianMark = "\xFF\xFE";
constexpr std::string_view kUtf16BigEndianMark = "\xFE\xFF";
// The length is given because the literals hold zero bytes: measured as C strings, this mark would
// end after two bytes and the big-endian one would be empty.
constexpr std::string_view kUtf32LittleEndianMark{"\xFF\xFE\0\0", 4};
constexpr std::string_view kUtf32BigEndianMark{"\0\0\xFE\xFF", 4};
constexpr char32_t kReplacement = 0xFFFD;
constexpr char kUnmappable = '?';

bool IsHighSurrogate(char32_t unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool IsLowSurrogate(char32_t unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

char32_t UnitAt(const unsigned char* at, bool bigEndian)
{
    return bigEndian ? static_cast<char32_t>(at[0] << 8 | at[1])
                     : static_cast<char32_t>(at[1] << 8 | at[0]);
}

// How many units from `at` on, in whole blocks of eight, are ASCII, written to out as bytes
// (when out is given). The vector step that makes the common text of a UTF-16 file cheap.
std::size_t AsciiBlocks(const unsigned char* at, const unsigned char* end, bool bigEndian,
                        char* out)
{
    std::size_t units = 0;
#if defined(__SSE2__)
    // Fewer than 16 bytes are left to NextCodePoint, so the load never reads past end.
    for (; end - at >= 16; at += 16, units += 8) {
        __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
        // The lanes are loaded in little-endian order, so big-endian units have their bytes
        // swapped first: the bytes 00 41 load as 0x4100 and become 0x0041.
        if (bigEndian)
            block = _mm_or_si128(_mm_slli_epi16(block, 8), _mm_srli_epi16(block, 8));
        // A unit with any of its bits from 0x80 up set ends the run.
        const __m128i beyondAscii = _mm_and_si128(block, _mm_set1_epi16(static_cast<short>(0xFF80)));
        // The mask is 0xFFFF only when all eight units are ASCII. A single other unit refuses the
        // whole block, and nothing of it is written or counted.
        if (_mm_movemask_epi8(_mm_cmpeq_epi16(beyondAscii, _mm_setzero_si128())) != 0xFFFF)
            break;
        // The units are below 0x80 here, so packing them to bytes loses nothing. The low half of
        // the result holds the eight bytes, and just those are stored.
        const __m128i bytes = _mm_packus_epi16(block, block);
        if (out != nullptr)
            _mm_storel_epi64(reinterpret_cast<__m128i*>(out + units), bytes);
    }
#else
    (void)at;
    (void)end;
    (void)bigEndian;
    (void)out;
#endif
    return units;
}

// The code point at `at` (before end), with `at` moved past it: a surrogate pair as the one
// code point it stands for, a surrogate without its partner as itself, an odd last byte as
// U+FFFD.
char32_t NextCodePoint(const unsigned char*& at, const unsigned char* end, bool bigEndian)
{
    if (end - at < 2) {
        at = end;
        return kReplacement;
    }
    const char32_t unit = UnitAt(at, bigEndian);
    at += 2;
    // The next unit is only looked at; unless it is a low surrogate, `at` stays before it and the
    // next call returns it in its own right.
    if (IsHighSurrogate(unit) && end - at >= 2) {
        const char32_t next = UnitAt(at, bigEndian);
        if (IsLowSurrogate(next)) {
            at += 2;
            // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = U+1F600.
            return 0x10000 + ((unit - 0xD800) << 10) + (next - 0xDC00);
        }
    }
    return unit;
}

// Goes over the units in order: block(at, end) takes the ASCII units it can from `at` on and
// says how many; emit gets every other code point (NextCodePoint), up to the next try of block
// some units later.
template <typename Block, typename Emit>
void ForEachCodePoint(const char* units, std::size_t length, bool bigEndian, Block block,
                      Emit emit)
{
    constexpr std::ptrdiff_t kBetweenBlocks = 16; // bytes decoded one by one before a retry
    const auto* at = reinterpret_cast<const unsigned char*>(units);
    const auto* end = at + length;
    while (at < end) {
        // block counts units, `at` moves in bytes. A block that takes nothing returns 0 and leaves
        // all the work to emit.
        at += 2 * block(at, end);
        // Up to eight units go one by one before the vector step is tried again, so that text with
        // few ASCII runs doesn't pay for a failed try at each unit. A surrogate pair may carry
        // `at` one unit past retry, but not past end.
        const auto* retry = at + std::min(end - at, kBetweenBlocks);
        while (at < retry)
            emit(NextCodePoint(at, end, bigEndian));
    }
}

std::size_t Utf8Length(char32_t codePoint)
{
    if (codePoint < 0x80)
        return 1;
    if (codePoint < 0x800)
        return 2;
    return codePoint < 0x10000 ? 3 : 4;
}

} // namespace

// Takes the code point as it is, without a check for surrogates: U+D800 comes out as ED A0 80,
// which Utf8Sequence reads back. An ordinary case is U+20AC, written as E2 82 AC. The caller
// provides room for up to four bytes.
char* WriteUtf8(char32_t codePoint, char* out)
{
    const auto byte = [](char32_t bits) { return static_cast<char>(bits); };
    switch (Utf8Length(codePoint)) {
    case 1:
        *out++ = byte(codePoint);
        break;
    case 2:
        *out++ = byte(0xC0 | codePoint >> 6);
        *out++ = byte(0x80 | (codePoint & 0x3F));
        break;
    case 3:
        *out++ = byte(0xE0 | codePoint >> 12);
        *out++ = byte(0x80 | (codePoint >> 6 & 0x3F));
        *out++ = byte(0x80 | (codePoint & 0x3F));
        break;
    default:
        *out++ = byte(0xF0 | codePoint >> 18);
        *out++ = byte(0x80 | (codePoint >> 12 & 0x3F));
        *out++ = byte(0x80 | (codePoint >> 6 & 0x3F));
        *out++ = byte(0x80 | (codePoint & 0x3F));
        break;
    }
    return out;
}

namespace {

// The Windows-1252 byte of each character below U+0180 that has one, else the unmappable mark;
// the few characters beyond (the euro sign, the quotes, the dashes ...) are looked up.
using Windows1252Table = std::array<char, 0x180>;

Windows1252Table MakeWindows1252Table()
{
    Windows1252Table table;
    table.fill(kUnmappable);
    for (int byte = 0; byte < 256; ++byte) {
        const char32_t character = Windows1252ToUnicode(static_cast<unsigned char>(byte));
        // Characters past the table's end, such as the euro sign, are skipped here and found by
        // the search in ToWindows1252.
        if (character < table.size())
            table[character] = static_cast<char>(byte);
    }
    return table;
}

char ToWindows1252(char32_t character)
{
    static const Windows1252Table table = MakeWindows1252Table();
    if (character < table.size())
        return table[character];
    // Only bytes 0x80 to 0x9F can stand for a character beyond the table, as the other bytes of
    // Windows-1252 equal their code points. U+20AC is found at once, at 0x80.
    for (int byte = 0x80; byte < 0xA0; ++byte) {
        if (Windows1252ToUnicode(static_cast<unsigned char>(byte)) == character)
            return static_cast<char>(byte);
    }
    return kUnmappable;
}

bool DecodesToUtf8()
{
    return ActiveCodePage() == CodePage::Utf8;
}

// The unit must be below 0x10000; AppendCodePoint splits anything larger before it comes here.
void AppendUnit(char32_t unit, bool bigEndian, std::string& out)
{
    const auto high = static_cast<char>(unit >> 8);
    const auto low = static_cast<char>(unit & 0xFF);
    out += bigEndian ? high : low;
    out += bigEndian ? low : high;
}

void AppendCodePoint(char32_t codePoint, bool bigEndian, std::string& out)
{
    // A lone surrogate is below 0x10000 too and goes out as the single unit it was read from.
    if (codePoint < 0x10000) {
        AppendUnit(codePoint, bigEndian, out);
        return;
    }
    // U+1F600 leaves 0xF600: its upper bits, 0x3D, make D83D and its lower ten, 0x200, make DE00.
    codePoint -= 0x10000;
    AppendUnit(0xD800 + (codePoint >> 10), bigEndian, out);
    AppendUnit(0xDC00 + (codePoint & 0x3FF), bigEndian, out);
}

} // namespace

// Reads *at without a test, so `at` must be before end. When 0 comes back, codePoint may already
// hold a part of the value and must not be used.
std::size_t Utf8Sequence(const unsigned char* at, const unsigned char* end, char32_t& codePoint)
{
    const unsigned char lead = *at;
    std::size_t length = 0;
    char32_t minimum = 0;
    // C0 and C1 could only start overlong forms and F5 upwards only values past U+10FFFF, so they
    // are refused as lead bytes, like the continuation bytes 80 to BF.
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2, codePoint = lead & 0x1F, minimum = 0x80;
    else if (lead >= 0xE0 && lead <= 0xEF)
        length = 3, codePoint = lead & 0x0F, minimum = 0x800;
    else if (lead >= 0xF0 && lead <= 0xF4)
        length = 4, codePoint = lead & 0x07, minimum = 0x10000;
    else
        return 0;
    if (static_cast<std::size_t>(end - at) < length)
        return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((at[i] & 0xC0) != 0x80)
            return 0;
        codePoint = (codePoint << 6) | (at[i] & 0x3F);
    }
    // The lead byte alone doesn't rule out every bad value: E0 80 80 gives 0, below the minimum of
    // 0x800, and F4 90 80 80 gives 0x110000.
    return codePoint < minimum || codePoint > 0x10FFFF ? 0 : length;
}

TextEncoding TextEncoding::WithMark(bool mark) const
{
    TextEncoding encoding = *this;
    encoding.m_mark = mark && m_form != Form::Bytes && m_form != Form::Legacy;
    // UTF-8 without a mark has one value, Bytes, so that operator== finds the two equal. The
    // reverse doesn't hold: Bytes asked for a mark stays Bytes.
    if (m_form == Form::Utf8 && !mark)
        encoding = Bytes;
    return encoding;
}

TextEncoding EncodingOfStart(std::string_view start)
{
    // A UTF-32 mark in little-endian order starts with the UTF-16 one: it is looked for first.
    for (const TextEncoding encoding :
         {TextEncoding::Utf32LittleEndian, TextEncoding::Utf32BigEndian, TextEncoding::Utf8Mark,
          TextEncoding::Utf16LittleEndian, TextEncoding::Utf16BigEndian}) {
        // Each encoding in the list has a mark. One without would match any file, since every text
        // starts with an empty string.
        if (start.starts_with(ByteOrderMark(encoding)))
            return encoding;
    }
    return TextEncoding::Bytes;
}

std::string_view ByteOrderMark(TextEncoding encoding)
{
    if (!encoding.HasMark())
        return {};
    switch (encoding.GetForm()) {
    case TextEncoding::Form::Utf8:
        return kUtf8Mark;
    case TextEncoding::Form::Utf16:
        return encoding.IsBigEndian() ? kUtf16BigEndianMark : kUtf16LittleEndianMark;
    case TextEncoding::Form::Utf32:
        return encoding.IsBigEndian() ? kUtf32BigEndianMark : kUtf32LittleEndianMark;
    case TextEncoding::Form::Bytes:
    case TextEncoding::Form::Legacy:
        break;
    }
    return {};
}

bool IsUtf16(TextEncoding encoding)
{
    return encoding.GetForm() == TextEncoding::Form::Utf16;
}

bool IsBigEndian(TextEncoding encoding)
{
    return encoding.IsBigEndian();
}

void AppendCodePoint(char32_t codePoint, std::string& out)
{
    if (!DecodesToUtf8()) {
        out += ToWindows1252(codePoint);
        return;
    }
    char bytes[4];
    // The second argument is the end pointer that WriteUtf8 returns, not a count, so just the
    // bytes written are appended.
    out.append(bytes, WriteUtf8(codePoint, bytes));
}

// Returns at least 1 whatever the bytes are, so a loop that adds the result to `at` moves on
// through invalid text too. `at` must be before end.
std::size_t ReadCodePoint(const unsigned char* at, const unsigned char* end, char32_t& codePoint)
{
    codePoint = *at;
    if (codePoint < 0x80)
        return 1;
    if (DecodesToUtf8()) {
        if (const std::size_t length = Utf8Sequence(at, end, codePoint); length > 0)
            return length;
    }
    // Set anew, since a failed Utf8Sequence may have changed it. In UTF-8 an E9 followed by a
    // space ends here as U+00E9 with length 1, and the space is read next.
    codePoint = Windows1252ToUnicode(*at);
    return 1;
}

std::string EncodingName(TextEncoding encoding)
{
    const char* endian = encoding.IsBigEndian() ? "BE" : "LE";
    switch (encoding.GetForm()) {
    case TextEncoding::Form::Utf16:
        return std::string("UTF-16") + endian;
    case TextEncoding::Form::Utf32:
        return std::string("UTF-32") + endian;
    case TextEncoding::Form::Legacy:
        return encoding.GetCharset()->Name();
    case TextEncoding::Form::Bytes:
    case TextEncoding::Form::Utf8:
        break;
    }
    return "UTF-8";
}

bool EncodingNamed(std::string_view name, TextEncoding& encoding)
{
    // The upper-cased copy serves the comparison with the Unicode names; Charset::Find gets the
    // name as it was given. When neither knows it, encoding is left untouched.
    const std::string upper = UpperCased(std::string(name));
    const struct {
        std::string_view name;
        TextEncoding encoding;
    } unicode[] = {{"UTF-8", TextEncoding::Bytes},
                   {"UTF8", TextEncoding::Bytes},
                   {"UTF-16", TextEncoding::Utf16LittleEndian.WithMark(false)},
                   {"UTF-16LE", TextEncoding::Utf16LittleEndian.WithMark(false)},
                   {"UTF-16BE", TextEncoding::Utf16BigEndian.WithMark(false)},
                   {"UTF-32", TextEncoding::Utf32LittleEndian.WithMark(false)},
                   {"UTF-32LE", TextEncoding::Utf32LittleEndian.WithMark(false)},
                   {"UTF-32BE", TextEncoding::Utf32BigEndian.WithMark(false)}};
    for (const auto& known : unicode) {
        if (upper == known.name) {
            encoding = known.encoding;
            return true;
        }
    }
    const Charset* charset = Charset::Find(name);
    if (charset == nullptr)
        return false;
    encoding = TextEncoding(charset);
    return true;
}

std::size_t DecodeUtf16(const char* units, std::size_t length, bool bigEndian, char* out)
{
    char* const start = out;
    // Both lambdas move the same `out`, so ASCII runs and single characters land in the order of
    // the units.
    if (DecodesToUtf8()) {
        ForEachCodePoint(
            units, length, bigEndian,
            [&out, bigEndian](const unsigned char* at, const unsigned char* end) {
                const std::size_t ascii = AsciiBlocks(at, end, bigEndian, out);
                out += ascii;
                return ascii;
            },
            [&out](char32_t codePoint) { out = WriteUtf8(codePoint, out); });
    } else {
        // A block that takes nothing sends each character through ToWindows1252, one byte apiece;
        // a surrogate pair is one code point and so becomes a single '?'.
        ForEachCodePoint(
            units, length, bigEndian, [](const unsigned char*, const unsigned char*) { return 0; },
            [&out](char32_t codePoint) { *out++ = ToWindows1252(codePoint); });
    }
    return static_cast<std::size_t>(out - start);
}

// Has to follow the same two paths as DecodeUtf16: a change to what one writes for a code point
// needs the same change in what the other counts.
std::size_t DecodedUtf16Length(const char* units, std::size_t length, bool bigEndian)
{
    std::size_t total = 0;
    if (DecodesToUtf8()) {
        ForEachCodePoint(
            units, length, bigEndian,
            [&total, bigEndian](const unsigned char* at, const unsigned char* end) {
                const std::size_t ascii = AsciiBlocks(at, end, bigEndian, nullptr);
                total += ascii;
                return ascii;
            },
            [&total](char32_t codePoint) { total += Utf8Length(codePoint); });
    } else {
        ForEachCodePoint(
            units, length, bigEndian, [](const unsigned char*, const unsigned char*) { return 0; },
            [&total](char32_t) { ++total; });
    }
    return total;
}

void EncodeUtf16(std::string_view text, bool bigEndian, std::string& out)
{
    const auto* at = reinterpret_cast<const unsigned char*>(text.data());
    const auto* end = at + text.size();
    while (at < end) {
        char32_t codePoint = 0;
        // A lone surrogate in its three-byte form comes back as one code point, so ED A0 80 turns
        // into the unit D800 again.
        at += ReadCodePoint(at, end, codePoint);
        AppendCodePoint(codePoint, bigEndian, out);
    }
}

std::string_view PrintableText(std::string_view text, std::string& scratch)
{
    // ED also leads ordinary characters: ED 9F BF is U+D7FF. A second byte from A0 to BF is what
    // marks a surrogate.
    const auto isSurrogateAt = [&](std::size_t at) {
        return static_cast<unsigned char>(text[at]) == 0xED && at + 2 < text.size() &&
               (static_cast<unsigned char>(text[at + 1]) & 0xE0) == 0xA0;
    };
    if (ActiveCodePage() != CodePage::Utf8)
        return text;
    bool copied = false;
    for (std::size_t at = text.find('\xED'); at != std::string_view::npos;
         at = text.find('\xED', at + 1)) {
        if (!isSurrogateAt(at))
            continue;
        // The copy is made at the first hit, so text without surrogates costs one search and
        // leaves scratch alone.
        if (!copied)
            scratch.assign(text);
        copied = true;
        // Three bytes replace three, so positions found in text stay right in scratch. The
        // returned view then points into scratch and lasts only until scratch is changed.
        scratch.replace(at, 3, "\xEF\xBF\xBD");
    }
    return copied ? std::string_view(scratch) : text;
}

} // namespace platform
