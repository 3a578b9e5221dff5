#include "platform/EncodingDetector.h"

#include "platform/ByteScan.h"
#include "platform/Charset.h"

#include <uchardet/uchardet.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>

namespace platform {
namespace {

constexpr std::size_t kBinaryRuleLength = 999;
// The start read for the NUL pattern: enough units to tell, few enough to cost nothing.
constexpr std::size_t kPatternLength = 4096;
// The fewest units that tell UTF-16 or UTF-32 by their NUL bytes.
constexpr std::size_t kFewestUnits = 4;
// Bytes beyond ASCII that make a detector's guess fully believable.
constexpr std::size_t kEnoughEvidence = 8;


// UTF-16 or UTF-32 without a mark, by where its NUL bytes stand: text mostly of the first 256
// characters has a NUL in the high byte (bytes) of half its units or more and none in the low
// one, and no unit that is NUL whole.
bool NulPattern(std::string_view start, bool whole, TextEncoding& encoding)
{
    // A whole file of an odd length is no UTF-16 or UTF-32.
    if (whole && start.size() % 2 != 0)
        return false;
    start = start.substr(0, kPatternLength);
    if (start.find('\0') == std::string_view::npos)
        return false;
    const auto* bytes = reinterpret_cast<const unsigned char*>(start.data());
    std::array<std::size_t, 4> zeros{};
    std::size_t zeroPairs = 0;
    std::size_t zeroQuads = 0;
    const std::size_t quads = start.size() / 4;
    const std::size_t pairs = start.size() / 2;
    for (std::size_t i = 0; i < pairs * 2; ++i)
        zeros[i % 4] += bytes[i] == 0;
    for (std::size_t i = 0; i < pairs; ++i)
        zeroPairs += bytes[2 * i] == 0 && bytes[2 * i + 1] == 0;
    for (std::size_t i = 0; i < quads; ++i)
        zeroQuads += std::memcmp(bytes + 4 * i, "\0\0\0\0", 4) == 0;
    if (quads >= kFewestUnits && zeroQuads == 0) {
        if (zeros[2] >= quads && zeros[3] >= quads) {
            encoding = TextEncoding::Utf32LittleEndian.WithMark(false);
            return true;
        }
        if (zeros[0] >= quads && zeros[1] >= quads) {
            encoding = TextEncoding::Utf32BigEndian.WithMark(false);
            return true;
        }
    }
    if (zeroPairs > 0 || pairs < kFewestUnits)
        return false;
    const std::size_t even = zeros[0] + zeros[2];
    const std::size_t odd = zeros[1] + zeros[3];
    if (odd * 2 >= pairs && even * 20 <= odd) {
        encoding = TextEncoding::Utf16LittleEndian.WithMark(false);
        return true;
    }
    if (even * 2 >= pairs && odd * 20 <= even) {
        encoding = TextEncoding::Utf16BigEndian.WithMark(false);
        return true;
    }
    return false;
}

std::string DetectorGuess(std::string_view start)
{
    const std::unique_ptr<uchardet, decltype(&uchardet_delete)> detector(uchardet_new(),
                                                                         &uchardet_delete);
    if (uchardet_handle_data(detector.get(), start.data(), start.size()) != 0)
        return {};
    uchardet_data_end(detector.get());
    const char* name = uchardet_get_charset(detector.get());
    return name != nullptr ? name : "";
}

// How well the start decodes in the charset: the share of its bytes beyond ASCII that decode
// to characters, less when there are few of them to judge by.
int Confidence(const Charset& charset, std::string_view start, bool whole)
{
    const auto high = static_cast<std::size_t>(std::count_if(
        start.begin(), start.end(), [](char byte) { return static_cast<unsigned char>(byte) >= 0x80; }));
    if (high == 0)
        return 0;
    std::string text;
    Charset::Decoder decoder(charset);
    decoder.Decode(start, whole, text);
    std::size_t escapes = 0;
    const auto* at = reinterpret_cast<const unsigned char*>(text.data());
    const auto* end = at + text.size();
    for (; at < end; ++at)
        escapes += ByteEscapeAt(at, end) >= 0;
    const std::size_t decoded = high - std::min(high, escapes);
    const std::size_t weight = std::min(high, kEnoughEvidence);
    return static_cast<int>(decoded * 100 / high * weight / kEnoughEvidence);
}

} // namespace

bool EncodingDetector::IsTextStart(std::string_view start)
{
    constexpr std::uint32_t kTextControls = 1u << 9 | 1u << 10 | 1u << 13 | 1u << 26 | 1u << 28;
    const std::string_view looked = start.substr(0, kBinaryRuleLength);
    return !HoldsControlByteBesides(looked.data(), looked.size(), kTextControls);
}

bool EncodingDetector::IsUtf8(std::string_view start, bool whole)
{
    const auto* at = reinterpret_cast<const unsigned char*>(start.data());
    const auto* end = at + start.size();
    std::size_t sequences = 0;
    std::size_t strays = 0;
    while (at < end) {
        at = reinterpret_cast<const unsigned char*>(
            SkipAscii(reinterpret_cast<const char*>(at), reinterpret_cast<const char*>(end)));
        if (at == end)
            break;
        char32_t codePoint = 0;
        const std::size_t length = Utf8Sequence(at, end, codePoint);
        if (length == 0 && !whole && end - at < 4)
            break; // a sequence the start cuts off
        if (length == 0 || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
            ++strays;
            ++at;
            continue;
        }
        ++sequences;
        at += length;
    }
    // Stray bytes among as many characters beyond ASCII are UTF-8 text gone wrong: a text of a
    // legacy encoding seldom holds a pair of bytes that is a UTF-8 character.
    return sequences >= strays;
}

EncodingDetector::Result EncodingDetector::Detect(std::string_view start, bool whole) const
{
    whole = whole && start.size() <= kLookedAt;
    start = start.substr(0, kLookedAt);
    const TextEncoding marked = EncodingOfStart(start);
    if (m_rules.forced) {
        const bool sameForm = marked.GetForm() == m_rules.chosen.GetForm()
                              && marked.IsBigEndian() == m_rules.chosen.IsBigEndian();
        const bool utf8 = m_rules.chosen == TextEncoding::Bytes && marked == TextEncoding::Utf8Mark;
        return {sameForm || utf8 ? marked : m_rules.chosen, "chosen", {}, 100};
    }
    if (marked != TextEncoding::Bytes)
        return {marked, "byte-order mark", {}, 100};
    TextEncoding unmarked;
    if (NulPattern(start, whole, unmarked))
        return {unmarked, "NUL pattern", {}, 100};
    if (!IsTextStart(start))
        return {TextEncoding::Bytes, "binary", {}, 100};
    if (IsUtf8(start, whole))
        return {TextEncoding::Bytes, "UTF-8", {}, 100};
    return Guess(start, whole);
}

EncodingDetector::Result EncodingDetector::Guess(std::string_view start, bool whole) const
{
    const Charset* fallback = Charset::Find(m_rules.fallback);
    if (fallback == nullptr)
        fallback = Charset::Find("windows-1252");
    std::string guess = DetectorGuess(start);
    // A text in Windows-1252 is what the detector calls ISO-8859-1 (it holds no C1 controls).
    const Charset* charset = Charset::Find(guess == "ISO-8859-1" ? "windows-1252" : guess);
    const int confidence = charset != nullptr ? Confidence(*charset, start, whole) : 0;
    if (charset == nullptr || confidence < m_rules.minConfidence)
        return {TextEncoding(fallback), "default", guess, confidence};
    return {TextEncoding(charset), "detector", guess, confidence};
}

} // namespace platform
