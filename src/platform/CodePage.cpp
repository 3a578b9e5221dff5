/*
 * Keeps one code page for the whole process and folds the case of bytes by it. Each page has an
 * upper and a lower table of 256 bytes, built at program start and constant from then on; an
 * atomic value decides which pair the folding functions read. Runs of bytes go through a vector
 * step for the ASCII letters and the table for the rest, and UTF-8 text can have a further pass
 * over its decoded characters. Folding in place keeps the length, so offsets into a text stay
 * valid. The page has to be selected before folding texts that are to be compared.
 */
#include "platform/CodePage.h"

#include "platform/ByteScan.h"
#include "platform/TextEncoding.h"

#include <unicode/uchar.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace platform {
namespace {

using Table = std::array<unsigned char, 256>;

Table IdentityTable()
{
    Table table{};
    for (int i = 0; i < 256; ++i)
        table[i] = static_cast<unsigned char>(i);
    return table;
}

// Pairs of (lower, upper) beyond ASCII in Windows-1252: š œ ž ÿ and the accented letters
// 0xE0..0xFE, less ÷ (0xF7), whose partner × (0xD7) is no letter either.
void AddWindows1252Pairs(Table& upper, Table& lower)
{
    // ÿ stands here and not in the loop below because 0xFF - 0x20 is 0xDF, which is ß and not its
    // capital. The other three pairs lie 0x10 apart.
    const unsigned char pairs[][2] = {{0x9A, 0x8A}, {0x9C, 0x8C}, {0x9E, 0x8E}, {0xFF, 0x9F}};
    for (const auto& pair : pairs) {
        upper[pair[0]] = pair[1];
        lower[pair[1]] = pair[0];
    }
    for (int small = 0xE0; small <= 0xFE; ++small) {
        if (small == 0xF7)
            continue;
        upper[small] = static_cast<unsigned char>(small - 0x20);
        lower[small - 0x20] = static_cast<unsigned char>(small);
    }
}

struct CaseTables {
    Table upper;
    Table lower;
};

CaseTables MakeTables(CodePage page)
{
    // Starting from the identity, a byte without a case partner maps to itself, so callers can
    // look up any byte without a test.
    CaseTables tables{IdentityTable(), IdentityTable()};
    for (int small = 'a'; small <= 'z'; ++small) {
        tables.upper[small] = static_cast<unsigned char>(small - 0x20);
        tables.lower[small - 0x20] = static_cast<unsigned char>(small);
    }
    if (page == CodePage::Windows1252)
        AddWindows1252Pairs(tables.upper, tables.lower);
    return tables;
}

const CaseTables kUtf8Tables = MakeTables(CodePage::Utf8);
const CaseTables k1252Tables = MakeTables(CodePage::Windows1252);

std::atomic<CodePage> g_page{CodePage::Utf8};

// Hands out the tables themselves, not copies, since MapAsciiRange knows the UTF-8 pair by its
// address. A run already under way keeps its table when the page changes.
const CaseTables& Tables()
{
    return g_page.load(std::memory_order_relaxed) == CodePage::Utf8 ? kUtf8Tables : k1252Tables;
}

void MapWithTable(const Table& table, char* bytes, std::size_t length)
{
    // Plain char may be signed: the cast keeps a byte such as 0xE9 from indexing the table at -23.
    for (std::size_t i = 0; i < length; ++i)
        bytes[i] = static_cast<char>(table[static_cast<unsigned char>(bytes[i])]);
}

// Adds delta to every byte in [first, last]; the rest of the bytes are mapped by the table
// (only needed for bytes from 128 up, which the vector step leaves alone).
void MapAsciiRange(char first, char last, char delta, const Table& table, char* bytes,
                   std::size_t length)
{
    std::size_t i = 0;
#if defined(__SSE2__)
    // Signed compare trick: bytes from 128 up are negative and fall outside [first, last].
    const __m128i below = _mm_set1_epi8(static_cast<char>(first - 1));
    const __m128i above = _mm_set1_epi8(static_cast<char>(last + 1));
    const __m128i shift = _mm_set1_epi8(delta);
    // The UTF-8 tables leave bytes from 128 up alone, so the vector step is then all that a chunk
    // needs.
    const bool asciiOnly = &table == &kUtf8Tables.upper || &table == &kUtf8Tables.lower;
    for (; i + 16 <= length; i += 16) {
        __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i));
        const __m128i inRange =
            _mm_and_si128(_mm_cmpgt_epi8(chunk, below), _mm_cmplt_epi8(chunk, above));
        // The mask is 0xFF for a byte in range and 0 for others, so only letters are shifted: 'k'
        // (0x6B) plus 0xE0 wraps to 'K' (0x4B).
        chunk = _mm_add_epi8(chunk, _mm_and_si128(inRange, shift));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(bytes + i), chunk);
        // Shifted letters stay below 128, so the sign bits still show which bytes need the table.
        // Mapping all 16 does the letters no harm, as the table maps 'K' to itself.
        if (!asciiOnly && _mm_movemask_epi8(chunk) != 0)
            MapWithTable(table, bytes + i, 16);
    }
#else
    (void)first;
    (void)last;
    (void)delta;
#endif
    // With SSE2 these are the last 0 to 15 bytes, without it the whole run.
    MapWithTable(table, bytes + i, length - i);
}


} // namespace

void SelectCodePageFromLocale()
{
    const char* names[] = {"LC_ALL", "LC_CTYPE", "LANG"};
    std::string_view locale = "C.UTF-8";
    // The first variable set and not empty decides, whatever the later ones say:
    // LC_ALL=de_DE.ISO-8859-1 with LANG=en_US.UTF-8 gives Windows-1252.
    for (const char* name : names) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0') {
            locale = value;
            break;
        }
    }
    const bool utf8 = locale.find("UTF-8") != std::string_view::npos
                      || locale.find("utf8") != std::string_view::npos
                      || locale.find("UTF8") != std::string_view::npos
                      || locale.find("utf-8") != std::string_view::npos;
    // Plain "C" and "POSIX" are ASCII; folding ASCII only is their reading too.
    const bool plain = locale == "C" || locale == "POSIX";
    SelectCodePage(utf8 || plain ? CodePage::Utf8 : CodePage::Windows1252);
}

void SelectCodePage(CodePage page)
{
    // Relaxed order is enough, as no other data is published along with the page.
    g_page.store(page, std::memory_order_relaxed);
}

CodePage ActiveCodePage()
{
    return g_page.load(std::memory_order_relaxed);
}

unsigned char ToUpper(unsigned char byte)
{
    return Tables().upper[byte];
}

unsigned char ToLower(unsigned char byte)
{
    return Tables().lower[byte];
}

void UpperCaseInPlace(char* bytes, std::size_t length)
{
    MapAsciiRange('a', 'z', static_cast<char>(-0x20), Tables().upper, bytes, length);
}

void LowerCaseInPlace(char* bytes, std::size_t length)
{
    MapAsciiRange('A', 'Z', 0x20, Tables().lower, bytes, length);
}

void UpperCaseUnicodeInPlace(char* bytes, std::size_t length)
{
    UpperCaseInPlace(bytes, length);
    if (ActiveCodePage() != CodePage::Utf8)
        return;
    const char* const end = bytes + length;
    for (char* at = bytes; (at = bytes + (SkipAscii(at, end) - bytes)) < end;) {
        const auto* sequenceAt = reinterpret_cast<const unsigned char*>(at);
        char32_t codePoint = 0;
        const std::size_t sequence =
            Utf8Sequence(sequenceAt, reinterpret_cast<const unsigned char*>(end), codePoint);
        // No character could be read here: the byte stays as it is and the scan goes on at the
        // next one.
        if (sequence == 0) {
            ++at;
            continue;
        }
        const auto upper = static_cast<char32_t>(u_toupper(static_cast<UChar32>(codePoint)));
        char written[4];
        // é (C3 A9) becomes É (C3 89) in place, but ı (C4 B1), whose capital is the one-byte I,
        // stays, since a shorter form would move the bytes after it.
        if (upper != codePoint
            && static_cast<std::size_t>(WriteUtf8(upper, written) - written) == sequence)
            std::memcpy(at, written, sequence);
        at += sequence;
    }
}

std::string UpperCased(std::string text)
{
    UpperCaseInPlace(text.data(), text.size());
    return text;
}

std::string LowerCased(std::string text)
{
    LowerCaseInPlace(text.data(), text.size());
    return text;
}

char32_t Windows1252ToUnicode(unsigned char byte)
{
    static const char16_t high[32] = {
        0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
        0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
        0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
        0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
    // Only these 32 bytes differ from Latin-1, whose bytes are their own code points: 0x80 gives
    // 0x20AC, the euro sign.
    if (byte >= 0x80 && byte < 0xA0)
        return high[byte - 0x80];
    return byte;
}

} // namespace platform
