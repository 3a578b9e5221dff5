// The file test, window by window, against the same rules applied to the windows cut from the
// whole file in memory; and for a plain text of up to 100 bytes, against the whole file as one
// unit (the windows overlap by 99 bytes, so such a text is never missed at a window edge). The
// input's bytes are placed at an offset chosen by the input, so they straddle window edges.
// A file that starts with a UTF-16 mark is checked window by window on its decoded text.
#include "FuzzInput.h"
#include "MemoryFile.h"

#include "platform/ByteScan.h"
#include "platform/CodePage.h"
#include "platform/EncodingDetector.h"
#include "platform/TextEncoding.h"
#include "search/FileScanner.h"
#include "search/Matching.h"

#include <cstdlib>
#include <string>

namespace {

using search::FileScanner;

std::string Prepared(std::string_view bytes, bool matchCase)
{
    std::string unit(bytes);
    if (!matchCase)
        platform::UpperCaseInPlace(unit.data(), unit.size());
    platform::ControlBytesToSpaces(unit.data(), unit.size());
    return unit;
}

// A UTF-16 file's windows of units after the mark, each decoded, folded by Unicode's rules
// and its control characters made spaces.
bool ReferenceUtf16Scan(std::string_view units, bool bigEndian,
                        const search::SearchPattern& pattern, bool matchCase)
{
    const search::SearchPattern decoded = search::DecodedTextPattern(pattern, matchCase);
    std::string text;
    for (std::size_t start = 0; start < units.size(); start += FileScanner::kUtf16WindowStep) {
        const std::string_view window = units.substr(start, FileScanner::kUtf16WindowLength);
        text.resize(platform::DecodedLengthBound(window.size()));
        text.resize(platform::DecodeUtf16(window.data(), window.size(), bigEndian, text.data()));
        if (!matchCase)
            platform::UpperCaseUnicodeInPlace(text.data(), text.size());
        platform::ControlBytesToSpaces(text.data(), text.size());
        if (search::MatchTextUnit(text, decoded))
            return true;
    }
    return false;
}

// A window starts at every multiple of the step inside the file.
bool ReferenceScan(std::string_view file, const search::SearchPattern& pattern, bool matchCase)
{
    const platform::TextEncoding encoding = platform::EncodingOfStart(file.substr(0, 3));
    if (platform::IsUtf16(encoding))
        return ReferenceUtf16Scan(file.substr(2),
                                  encoding == platform::TextEncoding::Utf16BigEndian, pattern,
                                  matchCase);
    for (std::size_t start = 0; start < file.size(); start += FileScanner::kWindowStep)
        if (search::MatchTextUnit(
                Prepared(file.substr(start, FileScanner::kWindowLength), matchCase), pattern))
            return true;
    return false;
}

// The encodings the reference scans: bytes (UTF-8 among them) and UTF-16 told by its mark. A
// file detected as another is searched, but not compared.
bool ReferenceReads(std::string_view file)
{
    const std::size_t looked = platform::EncodingDetector::kLookedAt;
    const platform::TextEncoding detected =
        platform::EncodingDetector().Detect(file.substr(0, looked), file.size() <= looked).encoding;
    if (platform::IsUtf16(detected))
        return detected == platform::EncodingOfStart(file.substr(0, 3));
    return !detected.IsDecoded();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static MemoryFile file;
    static FileScanner scanner;
    FuzzInput input(data, size);
    const std::uint8_t flags = input.Byte();
    platform::SelectCodePage((flags & 4) != 0 ? platform::CodePage::Utf8
                                              : platform::CodePage::Windows1252);
    const bool matchCase = (flags & 1) != 0;
    const bool wholeWords = (flags & 2) != 0;
    const std::string text(input.Text(120));
    const char filler = static_cast<char>(input.Byte());
    const std::size_t windows = input.Byte() % 3;
    const std::size_t within = (input.Byte() << 8 | input.Byte()) % FileScanner::kWindowLength;
    std::string bytes(windows * FileScanner::kWindowStep + within, filler);
    bytes.append(input.Rest());
    file.Assign(bytes);

    const search::SearchPattern pattern = search::MakeSearchPattern(text, matchCase, wholeWords);
    const bool found = scanner.SearchFile(file.Path(), pattern, matchCase);
    if (!ReferenceReads(bytes))
        return 0;
    if (found != ReferenceScan(bytes, pattern, matchCase))
        std::abort();
    const bool utf16 = platform::IsUtf16(platform::EncodingOfStart(std::string_view(bytes).substr(0, 3)));
    if (!utf16 && !wholeWords && !pattern.hasDistance && pattern.first.size() <= 100 && !bytes.empty()
        && found != search::MatchTextUnit(Prepared(bytes, matchCase), pattern))
        std::abort();
    return 0;
}
