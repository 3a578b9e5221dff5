/*
 * Tests files for a search pattern by reading them window by window into one reused buffer. The
 * SearchFile forms meet in ScanOpenFile, which checks the first window for a UTF-16 mark and then
 * either goes on with the raw bytes or hands the whole file to ScanUtf16File. Raw windows are
 * rewritten in place only when the pattern needs it, while UTF-16 windows are decoded into a
 * second buffer. File and buffers are members, so a scanner can run only one scan at a time.
 */
#include "search/FileScanner.h"

#include "platform/ByteScan.h"
#include "platform/CodePage.h"
#include "platform/TextEncoding.h"
#include "search/FindText.h"
#include "search/Matching.h"

#include <algorithm>
#include <thread>
#include <utility>

namespace search {
namespace {

// Turning control bytes into spaces cannot create or destroy an occurrence of a text that holds
// neither a control byte nor a space, and folding never moves a byte across 32; for such a
// text the raw (or merely folded) window can be searched first and the full treatment saved
// for the rare window that holds it.
bool IsPlain(std::string_view text)
{
    return std::none_of(text.begin(), text.end(),
                        [](char c) { return static_cast<unsigned char>(c) <= ' '; });
}

} // namespace

FileScanner::FileScanner(std::function<void()> pump, bool yield)
    : m_pump(std::move(pump)), m_yield(yield), m_window(std::make_unique<char[]>(kWindowLength + 1))
{
}

bool FileScanner::SearchFile(const std::string& path, std::string_view text, bool matchCase,
                             bool wholeWords)
{
    return SearchFile(path, MakeSearchPattern(text, matchCase, wholeWords), matchCase);
}

bool FileScanner::SearchFile(const std::string& path, const SearchPattern& pattern,
                             bool matchCase)
{
    return m_file.Open(path) && ScanOpenFile(pattern, matchCase);
}

bool FileScanner::SearchFile(const platform::DirectoryListing& directory, std::size_t entry,
                             const SearchPattern& pattern, bool matchCase)
{
    return m_file.OpenAt(directory.Descriptor(), directory.Name(entry).data())
           && ScanOpenFile(pattern, matchCase);
}

bool FileScanner::ScanOpenFile(const SearchPattern& pattern, bool matchCase)
{
    const bool firstIsPlain = IsPlain(pattern.first);
    std::uint64_t position = 0;
    std::uint64_t remaining = m_file.Size();
    bool matched = false;
    while (remaining > 0 && !matched) {
        const std::size_t wanted = static_cast<std::size_t>(
            std::min<std::uint64_t>(remaining, kWindowLength));
        const std::size_t length = m_file.ReadAt(position, m_window.get(), wanted);
        if (length == 0)
            break; // the file shrank below this window
        if (position == 0) {
            // This has to come before MatchWindow, which may overwrite the window. The UTF-16 scan
            // reads the file again from just after the mark, so nothing of this window is needed
            // there.
            const platform::TextEncoding encoding =
                platform::EncodingOfStart(std::string_view(m_window.get(), length));
            if (platform::IsUtf16(encoding)) {
                matched = ScanUtf16File(encoding == platform::TextEncoding::Utf16BigEndian,
                                        pattern, matchCase);
                break;
            }
        }
        const std::size_t step = std::min(length, kWindowStep);
        position += step;
        // A short read means the file now ends here, so this window is the last. Otherwise a file
        // of 40,000 bytes leaves 10,100 after the first step, and the second window, read at
        // 29,900, takes them all and leaves 0.
        remaining = length < wanted ? 0 : remaining - step;
        matched = MatchWindow(length, pattern, matchCase, firstIsPlain);
        AfterWindow();
    }
    m_file.Close();
    return matched;
}

// Runs after a matching window too. The pump is called in mid-scan, so it must not start a search
// on this same scanner: that would replace the open file and the window under the loop.
void FileScanner::AfterWindow()
{
    if (m_yield)
        std::this_thread::yield();
    if (m_pump)
        m_pump();
}

bool FileScanner::ScanUtf16File(bool bigEndian, const SearchPattern& pattern, bool matchCase)
{
    if (!m_decoded)
        m_decoded = std::make_unique<char[]>(platform::DecodedLengthBound(kUtf16WindowLength));
    // Decoded text is folded with more letters than raw text, so the pattern needs the same
    // folding or the two would not meet. Once per file is enough.
    const SearchPattern decoded = DecodedTextPattern(pattern, matchCase);
    const std::uint64_t markLength = 2;
    std::uint64_t position = markLength;
    // The mark was found inside the file, so this cannot wrap. A file of nothing but the mark
    // leaves 0 and matches no pattern, not even an empty one.
    std::uint64_t remaining = m_file.Size() - markLength;
    bool matched = false;
    while (remaining > 0 && !matched) {
        const std::size_t wanted = static_cast<std::size_t>(
            std::min<std::uint64_t>(remaining, kUtf16WindowLength));
        const std::size_t length = m_file.ReadAt(position, m_window.get(), wanted);
        if (length == 0)
            break;
        // The step is an even number of bytes, so each window starts on a whole unit and decoding
        // stays in phase.
        const std::size_t step = std::min(length, kUtf16WindowStep);
        position += step;
        remaining = length < wanted ? 0 : remaining - step;
        matched = MatchUtf16Window(length, bigEndian, decoded, matchCase);
        AfterWindow();
    }
    return matched;
}

bool FileScanner::MatchUtf16Window(std::size_t length, bool bigEndian,
                                   const SearchPattern& decoded, bool matchCase)
{
    char* text = m_decoded.get();
    const std::size_t textLength = platform::DecodeUtf16(m_window.get(), length, bigEndian, text);
    if (!matchCase)
        platform::UpperCaseLatinInPlace(text, textLength);
    platform::ControlBytesToSpaces(text, textLength);
    return MatchTextUnit(std::string_view(text, textLength), decoded);
}

bool FileScanner::MatchWindow(std::size_t length, const SearchPattern& pattern, bool matchCase,
                              bool firstIsPlain)
{
    char* window = m_window.get();
    const std::string_view unit(window, length);
    // A text such as "A B" may stand in the file as "A", a line break and "B". It shows only after
    // the control bytes have become spaces, so the raw window cannot rule it out.
    if (!firstIsPlain) {
        if (!matchCase)
            platform::UpperCaseInPlace(window, length);
        platform::ControlBytesToSpaces(window, length);
        return MatchTextUnit(unit, pattern);
    }
    // Folding is byte by byte, so the occurrence found in the raw window is the one that the
    // folded window holds.
    const std::size_t occurrence =
        matchCase ? FindText(unit, pattern.first) : FindFoldedText(unit, pattern.first);
    // Whole words and distance both need the first text as well, so its absence settles every kind
    // of pattern. An empty first text counts as plain and is found at 0.
    if (occurrence == std::string_view::npos)
        return false;
    if (!pattern.wholeWords && !pattern.hasDistance)
        return true; // a plain first text that occurs is all the rules ask for
    // The remaining rules look at bytes around the occurrence: a tab must count as a word
    // boundary, and the second text is stored folded. Both changes replace byte for byte, so the
    // occurrence found above keeps its offset.
    if (!matchCase)
        platform::UpperCaseInPlace(window, length);
    platform::ControlBytesToSpaces(window, length);
    return MatchFirstOccurrence(unit, occurrence, pattern);
}

} // namespace search
