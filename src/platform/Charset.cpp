/*
 * Turns bytes of the charsets ICU can convert into the program's text and back, so that bytes with
 * no faithful character survive the trip. Find maps any known name to one shared Charset, whose
 * constructor builds its case tables. A Decoder is fed bytes piece by piece: Decode runs the
 * converter, Emit checks the result by encoding it again, and bytes that fail become escapes, code
 * points from U+DC00 up. Encode goes the other way and writes each escape as its raw byte. The
 * registry of Charsets is shared state under a lock, and a Decoder holds conversion state between
 * calls until the last piece or Reset.
 */
#include "platform/Charset.h"

#include "platform/CodePage.h"
#include "platform/TextEncoding.h"

#include <unicode/uchar.h>
#include <unicode/ucnv.h>
#include <unicode/ucnv_err.h>

#include <algorithm>
#include <mutex>
#include <set>

namespace platform {
namespace {

// Names other tools (the detector among them) give that ICU does not know, and the name ICU
// knows the same encoding by.
struct Alias {
    std::string_view name;
    std::string_view icuName;
};
constexpr Alias kAliases[] = {{"UHC", "windows-949"}, {"CP949", "windows-949"}};

// The common encodings by the names a user knows them by, in menu order.
const std::vector<std::string> kCommonNames = {
    "windows-1252", "ISO-8859-1",   "ISO-8859-15", "windows-1250", "ISO-8859-2",
    "windows-1251", "KOI8-R",       "KOI8-U",      "ISO-8859-5",  "windows-1253",
    "ISO-8859-7",   "windows-1254", "windows-1255", "windows-1256", "windows-1257",
    "windows-874",  "Shift_JIS",    "EUC-JP",      "GBK",         "GB18030",
    "Big5",         "EUC-KR",       "windows-949"};

// The UTF-16 units, 16384, taken from ICU per call; longer input goes round the loop in Decode
// again.
constexpr std::size_t kUnitBlock = 16 << 10;

// Compares without regard to case. A name with no alias comes back as the caller's own view, so
// the result must not outlive that buffer.
std::string_view IcuNameOf(std::string_view name)
{
    for (const Alias& alias : kAliases) {
        if (std::equal(name.begin(), name.end(), alias.name.begin(), alias.name.end(),
                       [](char a, char b) { return ToUpper(static_cast<unsigned char>(a)) == ToUpper(static_cast<unsigned char>(b)); }))
            return alias.icuName;
    }
    return name;
}

// The caller owns the converter and must close it; null when ICU cannot open the name.
UConverter* OpenConverter(const std::string& name)
{
    UErrorCode error = U_ZERO_ERROR;
    UConverter* converter = ucnv_open(name.c_str(), &error);
    if (U_FAILURE(error))
        return nullptr;
    // ICU would by default put a substitute for what it cannot convert and carry on. With the STOP
    // callbacks it halts there and reports an error, which is what lets Decode write escapes and
    // EncodeUnits notice a loss.
    ucnv_setToUCallBack(converter, UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &error);
    ucnv_setFromUCallBack(converter, UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr,
                          &error);
    return converter;
}

// The ICU name of the converter a name opens, or empty when it opens none.
std::string ConverterName(std::string_view name)
{
    UConverter* converter = OpenConverter(std::string(IcuNameOf(name)));
    if (converter == nullptr)
        return {};
    UErrorCode error = U_ZERO_ERROR;
    // The name belongs to the converter, so it is copied before the close.
    std::string converterName = ucnv_getName(converter, &error);
    ucnv_close(converter);
    return converterName;
}

// The name to show for an ICU converter: the common name it is known by, else its IANA or MIME
// name, else ICU's own.
std::string ShownName(const std::string& converterName)
{
    // Both sides are compared as ICU converter names, so a common name matches whichever alias it
    // is. This opens a converter per common name tried, which makes the call costly in a loop.
    for (const std::string& common : kCommonNames) {
        if (ConverterName(common) == converterName)
            return common;
    }
    for (const char* standard : {"IANA", "MIME"}) {
        UErrorCode error = U_ZERO_ERROR;
        const char* name = ucnv_getStandardName(converterName.c_str(), standard, &error);
        if (U_SUCCESS(error) && name != nullptr)
            return name;
    }
    return converterName;
}

// In these encodings the bytes of a character depend on shifts or characters before it, so
// encoding it alone need not give its bytes back. The Decoder skips its check for them.
bool IsStateful(UConverter* converter)
{
    switch (ucnv_getType(converter)) {
    case UCNV_ISO_2022:
    case UCNV_HZ:
    case UCNV_UTF7:
    case UCNV_SCSU:
    case UCNV_BOCU1:
    case UCNV_IMAP_MAILBOX:
    case UCNV_EBCDIC_STATEFUL:
        return true;
    default:
        return false;
    }
}

// Errors about one bad character, after which the converter can go on. A full buffer is not among
// them, and the callers' loops end on other failures.
bool IsIllegal(UErrorCode error)
{
    return error == U_ILLEGAL_CHAR_FOUND || error == U_INVALID_CHAR_FOUND
           || error == U_TRUNCATED_CHAR_FOUND || error == U_ILLEGAL_ESCAPE_SEQUENCE
           || error == U_UNSUPPORTED_ESCAPE_SEQUENCE;
}

void AppendEscapes(std::string_view bytes, std::string& out)
{
    for (const char byte : bytes)
        AppendByteEscape(static_cast<unsigned char>(byte), out);
}

// Code units of UTF-16 (ICU's) as code points appended in the active code page; in UTF-8
// written in place, each unit taking at most three bytes (a pair four for its two).
void AppendUnits(const char16_t* units, std::size_t count, std::string& out)
{
    const bool utf8 = ActiveCodePage() == CodePage::Utf8;
    const std::size_t start = out.size();
    // Sized for the worst case first, and cut to the bytes written at the end. The pointer is
    // taken only after this, since the resize may move the buffer.
    if (utf8)
        out.resize(start + 3 * count);
    char* at = utf8 ? out.data() + start : nullptr;
    for (std::size_t i = 0; i < count; ++i) {
        char32_t codePoint = units[i];
        if (U16_IS_LEAD(codePoint) && i + 1 < count && U16_IS_TRAIL(units[i + 1]))
            codePoint = U16_GET_SUPPLEMENTARY(codePoint, units[++i]);
        if (!utf8)
            AppendCodePoint(codePoint, out);
        else if (codePoint < 0x80)
            *at++ = static_cast<char>(codePoint);
        else
            at = WriteUtf8(codePoint, at);
    }
    if (utf8)
        out.resize(static_cast<std::size_t>(at - out.data()));
}

// Encodes units with the converter into out; false when one has no bytes in it, which then
// becomes the converter's substitute.
bool EncodeUnits(UConverter* converter, const char16_t* units, std::size_t count,
                 std::string& out)
{
    bool whole = true;
    const UChar* source = units;
    const UChar* end = units + count;
    char block[4096];
    for (;;) {
        char* target = block;
        // Must be cleared each round: ICU does nothing when handed an error that is already set.
        UErrorCode error = U_ZERO_ERROR;
        // The flush argument is true because units is a complete run: a lead surrogate at its end
        // is reported now instead of being held for a later call.
        ucnv_fromUnicode(converter, &target, block + sizeof block, &source, end, nullptr, true,
                         &error);
        out.append(block, static_cast<std::size_t>(target - block));
        // The block is full; source has moved on and the converter keeps what did not fit, so the
        // next round continues from there.
        if (error == U_BUFFER_OVERFLOW_ERROR)
            continue;
        if (!IsIllegal(error))
            break;
        whole = false;
        char substitute[8];
        // In: the room in substitute; out: the bytes ICU put there.
        int8_t length = sizeof substitute;
        UErrorCode ignored = U_ZERO_ERROR;
        ucnv_getSubstChars(converter, substitute, &length, &ignored);
        out.append(substitute, U_SUCCESS(ignored) ? static_cast<std::size_t>(length) : 0);
    }
    // The same converter serves the next run, which must begin in the initial state.
    ucnv_resetFromUnicode(converter);
    return whole;
}

// Held by Find around each use of Registry(). It is not recursive, so nothing called under it may
// call Find.
std::mutex g_registryLock;
// Holds pointers, so a Charset stays where it is when the vector grows and the addresses Find gave
// out remain good. Entries are not removed.
std::vector<std::unique_ptr<Charset>>& Registry()
{
    static std::vector<std::unique_ptr<Charset>> registry;
    return registry;
}

} // namespace

// A lone trail surrogate does not occur in well-formed text, so it can stand for a raw byte: 0x81
// becomes U+DC81, in UTF-8 the bytes ED B2 81.
void AppendByteEscape(unsigned char byte, std::string& out)
{
    AppendCodePoint(0xDC00 + byte, out);
}

// The byte, 0 to 255, or -1 when no escape begins at this place. For ED B2 81 the low two bits of
// B2 give 2 << 6 = 128 and the low six of 81 give 1, together 129 or 0x81.
int ByteEscapeAt(const unsigned char* at, const unsigned char* end)
{
    if (end - at < 3 || at[0] != 0xED || (at[1] & 0xFC) != 0xB0 || (at[2] & 0xC0) != 0x80)
        return -1;
    return (at[1] & 0x03) << 6 | (at[2] & 0x3F);
}

Charset::Charset(std::string name, std::string converterName)
    : m_name(std::move(name)), m_converterName(std::move(converterName))
{
    MakeCaseTables();
}

Charset::~Charset() = default;

const Charset* Charset::Find(std::string_view name)
{
    if (name.empty())
        return nullptr;
    // Looking up by converter name makes aliases share one Charset: UHC and CP949 both lead to
    // that of windows-949.
    const std::string converterName = ConverterName(name);
    if (converterName.empty())
        return nullptr;
    // Covers the search and the insertion together, or two threads could register the same charset
    // twice.
    const std::lock_guard lock(g_registryLock);
    auto& registry = Registry();
    for (const auto& charset : registry) {
        if (charset->m_converterName == converterName)
            return charset.get();
    }
    registry.push_back(std::unique_ptr<Charset>(new Charset(ShownName(converterName), converterName)));
    return registry.back().get();
}

const std::vector<std::string>& Charset::CommonNames()
{
    return kCommonNames;
}

std::vector<std::string> Charset::AvailableNames()
{
    // The set sorts the names and merges converters that share a shown name.
    std::set<std::string> names;
    for (int32_t i = 0; i < ucnv_countAvailable(); ++i) {
        names.insert(ShownName(ucnv_getAvailableName(i)));
    }
    return {names.begin(), names.end()};
}

void Charset::MakeCaseTables()
{
    // Every byte starts as its own upper and lower case. That is what remains for a multi-byte
    // charset or one that does not open, and for bytes without a counterpart.
    for (int byte = 0; byte < 256; ++byte)
        m_upper[byte] = m_lower[byte] = static_cast<unsigned char>(byte);
    UConverter* converter = OpenConverter(m_converterName);
    if (converter == nullptr || ucnv_getMaxCharSize(converter) != 1) {
        if (converter != nullptr)
            ucnv_close(converter);
        return;
    }
    // The one character of each byte, when it encodes back to that byte alone.
    char32_t characters[256];
    for (int byte = 0; byte < 256; ++byte) {
        const char source = static_cast<char>(byte);
        UChar unit = 0;
        UErrorCode error = U_ZERO_ERROR;
        const int32_t got = ucnv_toUChars(converter, &unit, 1, &source, 1, &error);
        // One unit exactly fills the buffer, for which ICU gives only a warning that counts as
        // success. The marker 0xFFFFFFFF is no code point, so the searches below cannot hit it by
        // accident.
        characters[byte] = U_SUCCESS(error) && got == 1 ? unit : 0xFFFFFFFF;
    }
    m_asciiSingleByte = true;
    for (int byte = 0; byte < 128; ++byte)
        m_asciiSingleByte = m_asciiSingleByte && characters[byte] == static_cast<char32_t>(byte);
    // The index of the first byte with this character, or 256 when the charset has none.
    const auto byteOf = [&characters](char32_t character) {
        return std::find(characters, characters + 256, character) - characters;
    };
    for (int byte = 0; byte < 256; ++byte) {
        if (characters[byte] == 0xFFFFFFFF)
            continue;
        // The other case may lie outside the charset: 0xFF in ISO-8859-1 is U+00FF, whose upper
        // case U+0178 has no byte there, so it stays 0xFF. In windows-1252 it becomes 0x9F.
        const auto upper = byteOf(static_cast<char32_t>(u_toupper(static_cast<UChar32>(characters[byte]))));
        const auto lower = byteOf(static_cast<char32_t>(u_tolower(static_cast<UChar32>(characters[byte]))));
        if (upper < 256)
            m_upper[byte] = static_cast<unsigned char>(upper);
        if (lower < 256)
            m_lower[byte] = static_cast<unsigned char>(lower);
    }
    ucnv_close(converter);
}

// Bytes are in this charset, not in the program's text form. The cast to unsigned keeps bytes from
// 128 up from indexing below the table.
void Charset::UpperCaseInPlace(char* bytes, std::size_t length) const
{
    for (std::size_t i = 0; i < length; ++i)
        bytes[i] = static_cast<char>(m_upper[static_cast<unsigned char>(bytes[i])]);
}

// Appends to out. False when the converter does not open, with out untouched, or when some
// character had to be replaced by the substitute, with the rest still encoded.
bool Charset::Encode(std::string_view text, std::string& out) const
{
    UConverter* converter = OpenConverter(m_converterName);
    if (converter == nullptr)
        return false;
    std::vector<char16_t> units;
    bool whole = true;
    const auto flush = [&] {
        // The call stands before whole so that an earlier loss does not short-circuit the encoding
        // of this run.
        whole = EncodeUnits(converter, units.data(), units.size(), out) && whole;
        units.clear();
    };
    const auto* at = reinterpret_cast<const unsigned char*>(text.data());
    const auto* end = at + text.size();
    while (at < end) {
        if (const int byte = ByteEscapeAt(at, end); byte >= 0) {
            // The characters waiting in units come before the raw byte and must be written first.
            flush();
            out += static_cast<char>(byte);
            at += 3;
            continue;
        }
        char32_t codePoint = 0;
        at += ReadCodePoint(at, end, codePoint);
        if (codePoint >= 0x10000) {
            units.push_back(static_cast<char16_t>(U16_LEAD(codePoint)));
            units.push_back(static_cast<char16_t>(U16_TRAIL(codePoint)));
        } else {
            units.push_back(static_cast<char16_t>(codePoint));
        }
    }
    flush();
    ucnv_close(converter);
    return whole;
}

std::string Charset::Decoded(std::string_view bytes) const
{
    std::string text;
    Decoder decoder(*this);
    decoder.Decode(bytes, true, text);
    return text;
}

// The second converter does the encoding back, apart from the one that carries decoding state
// between pieces.
Charset::Decoder::Decoder(const Charset& charset)
    : m_charset(charset), m_converter(OpenConverter(charset.m_converterName)),
      m_checker(OpenConverter(charset.m_converterName)), m_units(kUnitBlock),
      m_offsets(kUnitBlock)
{
    m_checked = m_converter != nullptr && !IsStateful(m_converter);
}

Charset::Decoder::~Decoder()
{
    if (m_converter != nullptr)
        ucnv_close(m_converter);
    if (m_checker != nullptr)
        ucnv_close(m_checker);
}

// Drops the state left by earlier pieces, for when decoding starts afresh before a last piece was
// given.
void Charset::Decoder::Reset()
{
    if (m_converter != nullptr)
        ucnv_reset(m_converter);
}

// Appends to out. Without a converter all bytes become escapes, so nothing is lost. Pass last as
// true with the final piece, which may be empty, so that a character cut off at the end is
// reported.
void Charset::Decoder::Decode(std::string_view bytes, bool last, std::string& out)
{
    if (m_converter == nullptr) {
        AppendEscapes(bytes, out);
        return;
    }
    const char* source = bytes.data();
    const char* const end = source + bytes.size();
    for (;;) {
        // Offsets from ICU count from where source stood at the call, so each round keeps its own
        // start.
        const char* const before = source;
        UChar* target = m_units.data();
        UErrorCode error = U_ZERO_ERROR;
        ucnv_toUnicode(m_converter, &target, m_units.data() + m_units.size(), &source, end,
                       m_offsets.data(), last, &error);
        char invalid[32];
        int8_t invalidLength = 0;
        if (IsIllegal(error)) {
            invalidLength = sizeof invalid;
            UErrorCode ignored = U_ZERO_ERROR;
            ucnv_getInvalidChars(m_converter, invalid, &invalidLength, &ignored);
            if (U_FAILURE(ignored))
                invalidLength = 0;
        }
        const std::string_view taken(before, static_cast<std::size_t>(source - before));
        // The invalid bytes may have come in with an earlier piece, hence the minimum: with a lead
        // byte held over and an empty last piece, taken is 0 long and invalidLength 1, giving 0
        // instead of wrapping round.
        const std::size_t decodedEnd =
            taken.size() - std::min<std::size_t>(taken.size(), static_cast<std::size_t>(invalidLength));
        // Characters first, then the escapes of the bytes that stopped the converter, to keep the
        // order of the input.
        Emit(m_units.data(), m_offsets.data(), static_cast<std::size_t>(target - m_units.data()),
             taken, decodedEnd, out);
        AppendEscapes({invalid, static_cast<std::size_t>(invalidLength)}, out);
        if (error == U_BUFFER_OVERFLOW_ERROR || IsIllegal(error))
            continue;
        break;
    }
    if (last)
        ucnv_resetToUnicode(m_converter);
}

// The units decoded from source (their offsets into it; -1 for one begun in an earlier piece),
// each character written as itself when it encodes back to its bytes, else as their escapes.
void Charset::Decoder::Emit(const char16_t* units, const int* offsets, std::size_t count,
                            std::string_view source, std::size_t sourceEnd, std::string& out)
{
    if (count == 0)
        return;
    // The quick way: the run is encoded back in one go and, if it matches, written whole. It needs
    // a first offset of 0, since a character begun earlier has bytes that are not in source.
    if (!m_checked || (offsets[0] == 0 && EncodesBack(units, count, source.substr(0, sourceEnd)))) {
        AppendUnits(units, count, out);
        return;
    }
    for (std::size_t i = 0; i < count;) {
        std::size_t length = U16_IS_LEAD(units[i]) && i + 1 < count && U16_IS_TRAIL(units[i + 1]) ? 2 : 1;
        // Units that share the bytes of one character (more than one unit for a sequence)
        while (i + length < count && offsets[i + length] == offsets[i])
            ++length;
        const int begin = offsets[i];
        // A character runs to the offset of the next one, the last to sourceEnd. With offsets 0,
        // 1, 3, 3 and sourceEnd 5 the bytes are 0 to 1, 1 to 3, and 3 to 5 for the two units
        // sharing offset 3.
        const std::size_t stop = i + length < count ? static_cast<std::size_t>(offsets[i + length]) : sourceEnd;
        // Its first bytes are no longer at hand to compare, so it is written unchecked.
        if (begin < 0) {
            AppendUnits(units + i, length, out);
        } else {
            const std::string_view bytes = source.substr(static_cast<std::size_t>(begin), stop - static_cast<std::size_t>(begin));
            if (EncodesBack(units + i, length, bytes))
                AppendUnits(units + i, length, out);
            else
                AppendEscapes(bytes, out);
        }
        i += length;
    }
}

// Several byte sequences can decode to the same character while only one is produced when
// encoding; the others fail here and are kept as escapes. Needing a substitute also counts as
// failure.
bool Charset::Decoder::EncodesBack(const char16_t* units, std::size_t count, std::string_view bytes)
{
    m_encoded.clear();
    return EncodeUnits(m_checker, units, count, m_encoded) && m_encoded == bytes;
}

} // namespace platform
