// The file test, window by window, against the same rules applied to the windows cut from the
// whole file in memory; and for a plain text of up to 100 bytes, against the whole file as one
// unit (the windows overlap by 99 bytes, so such a text is never missed at a window edge). The
// input's bytes are placed at an offset chosen by the input, so they straddle window edges.
#include "FuzzInput.h"
#include "MemoryFile.h"

#include "platform/ByteScan.h"
#include "platform/CodePage.h"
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

// A window starts at every multiple of the step inside the file.
bool ReferenceScan(std::string_view file, const search::SearchPattern& pattern, bool matchCase)
{
    for (std::size_t start = 0; start < file.size(); start += FileScanner::kWindowStep)
        if (search::MatchTextUnit(
                Prepared(file.substr(start, FileScanner::kWindowLength), matchCase), pattern))
            return true;
    return false;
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
    if (found != ReferenceScan(bytes, pattern, matchCase))
        std::abort();
    if (!wholeWords && !pattern.hasDistance && pattern.first.size() <= 100 && !bytes.empty()
        && found != search::MatchTextUnit(Prepared(bytes, matchCase), pattern))
        std::abort();
    return 0;
}
