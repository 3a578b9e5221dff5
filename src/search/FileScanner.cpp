#include "search/FileScanner.h"

#include "platform/ByteScan.h"
#include "platform/CodePage.h"
#include "platform/Charset.h"
#include "platform/TextConverter.h"
#include "platform/TextEncoding.h"
#include "search/ByteStream.h"
#include "search/FindText.h"
#include "search/Matcher.h"
#include "search/Matching.h"
#include "search/TextStart.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <thread>
#include <utility>

namespace search {
namespace {

static_assert(platform::EncodingDetector::kLookedAt == FileScanner::kWindowLength,
              "the file scan tells a file's encoding from its first window");

// Turning control bytes into spaces cannot create or destroy an occurrence of a text that holds
// neither a control byte nor a space, and folding never moves a byte across 32; for such a
// text the raw (or merely folded) window can be searched first and the full treatment saved
// for the rare window that holds it.
bool IsPlain(std::string_view text)
{
    return std::none_of(text.begin(), text.end(),
                        [](char c) { return static_cast<unsigned char>(c) <= ' '; });
}

// Where the last whole line of the bytes ends: after their last LF, or after a CR that is not
// their last byte (it may be the first half of a CR LF); 0 when no line ends in them.
std::size_t CompleteLines(const char* bytes, std::size_t length)
{
    for (std::size_t i = length; i > 0; --i)
        if (bytes[i - 1] == '\n' || (bytes[i - 1] == '\r' && i < length))
            return i;
    return 0;
}

bool IsAscii(std::string_view text)
{
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Where the last count characters of UTF-8 text begin (its start when it holds fewer).
std::size_t StartOfLastCharacters(std::string_view text, std::size_t count)
{
    std::size_t at = text.size();
    while (at > 0 && count > 0) {
        --at;
        if ((static_cast<unsigned char>(text[at]) & 0xC0) != 0x80)
            --count;
    }
    return at;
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
    m_matchFailed = false;
    m_binary = false;
    return m_file.Open(path) && ScanOpenFile(pattern, matchCase, {});
}

bool FileScanner::SearchFile(const std::string& path, const Matcher& matcher)
{
    m_matchFailed = false;
    m_binary = false;
    return m_file.Open(path) && ScanOpenFile(matcher);
}

bool FileScanner::SearchFile(const platform::DirectoryListing& directory, std::size_t entry,
                             const Matcher& matcher)
{
    m_matchFailed = false;
    m_binary = false;
    // The scan of the program's own syntax learns the size from its first read: most files of
    // a tree are read whole by it, with no look at their size at all.
    const char* name = directory.Name(entry).data();
    const bool opened = matcher.IsRegex() ? m_file.OpenAt(directory.Descriptor(), name)
                                          : m_file.OpenAtUnsized(directory.Descriptor(), name);
    return opened && ScanOpenFile(matcher);
}

bool FileScanner::ScanOpenFile(const Matcher& matcher)
{
    if (!matcher.IsRegex())
        return ScanOpenFile(matcher.Pattern(), matcher.Rules().matchCase, matcher.Rules().encoding);
    const bool matched = ScanRegex(matcher.Regex(), matcher.Rules().encoding);
    m_file.Close();
    ReleaseLargeBlock();
    return matched;
}

// The block of a file with a very long line goes with that file.
void FileScanner::ReleaseLargeBlock()
{
    if (m_blockSize > 16 * kFirstBlock) {
        m_block.reset();
        m_blockSize = 0;
    }
}

void FileScanner::MakeRoom(std::size_t length)
{
    auto larger = std::make_unique<char[]>(length);
    if (m_block)
        std::memcpy(larger.get(), m_block.get(), m_blockSize);
    m_block = std::move(larger);
    m_blockSize = length;
}

bool FileScanner::MatchLines(const RegexMatcher& regex, std::string_view lines)
{
    MatchSpan span{};
    const MatchResult result = regex.FindInLines(lines, 0, span);
    m_matchFailed = result == MatchResult::LimitHit;
    return result == MatchResult::Match;
}

// Blocks of whole lines: the bytes after a block's last line end move to the front of the
// next one, and a block without any line end grows until it holds one (or the file ends).
bool FileScanner::ScanRegex(const RegexMatcher& regex,
                            const platform::EncodingDetector::Rules& encodingRules)
{
    const std::uint64_t size = m_file.Size();
    std::uint64_t position = 0;
    std::size_t held = 0;
    while (position < size) {
        if (held == m_blockSize)
            MakeRoom(held == 0 ? kFirstBlock : 2 * m_blockSize);
        std::size_t wanted =
            static_cast<std::size_t>(std::min<std::uint64_t>(size - position, m_blockSize - held));
        std::size_t read = m_file.ReadAt(position, m_block.get() + held, wanted);
        if (position == 0) {
            const platform::TextEncoding encoding =
                platform::EncodingDetector(encodingRules)
                    .Detect(std::string_view(m_block.get(), read), read >= size)
                    .encoding;
            if (encoding.IsDecoded())
                return ScanDecodedRegex(regex, encoding);
            if (BinaryStart(m_block.get(), read))
                return false;
            if (encoding == platform::TextEncoding::Utf8Mark) {
                const std::size_t mark = platform::ByteOrderMark(encoding).size();
                std::memmove(m_block.get(), m_block.get() + mark, read - mark);
                position = mark;
                read -= mark;
                wanted -= mark;
            }
        }
        position += read;
        const bool atEnd = read < wanted || position >= size; // at its end, or it shrank
        const std::size_t length = held + read;
        const std::size_t complete =
            atEnd ? length : regex.Multiline() ? 0 : CompleteLines(m_block.get(), length);
        if (const std::optional<bool> decided = MatchBlockLines(regex, length, complete, atEnd, held))
            return *decided;
    }
    return false;
}

// The lines of a decoded file, decoded block by block; a unit or character cut at a block's end
// waits for the next block.
bool FileScanner::ScanDecodedRegex(const RegexMatcher& regex, platform::TextEncoding encoding)
{
    const std::uint64_t size = m_file.Size();
    std::uint64_t position = platform::ByteOrderMark(encoding).size();
    platform::TextConverter converter(encoding, false);
    std::string bytes(kFirstBlock, '\0');
    std::string text;
    while (position < size) {
        const std::size_t wanted =
            static_cast<std::size_t>(std::min<std::uint64_t>(size - position, bytes.size()));
        const std::size_t read = m_file.ReadAt(position, bytes.data(), wanted);
        const bool atEnd = read < wanted || position + read >= size;
        position += read;
        converter.Decode(std::string_view(bytes.data(), read), atEnd, text);
        const std::size_t complete =
            atEnd ? text.size() : regex.Multiline() ? 0 : CompleteLines(text.data(), text.size());
        if (complete > 0 && (MatchLines(regex, std::string_view(text).substr(0, complete)) || m_matchFailed))
            return !m_matchFailed;
        AfterWindow();
        if (atEnd)
            return false;
        text.erase(0, complete);
    }
    return false;
}

bool FileScanner::ScanOpenFile(const SearchPattern& pattern, bool matchCase,
                               const platform::EncodingDetector::Rules& encodingRules)
{
    std::size_t length = m_file.ReadStart(m_window.get(), kWindowLength);
    std::uint64_t position = 0;
    std::uint64_t remaining = m_file.Size();
    std::size_t wanted = static_cast<std::size_t>(std::min<std::uint64_t>(remaining, kWindowLength));
    const platform::TextEncoding encoding =
        platform::EncodingDetector(encodingRules)
            .Detect(std::string_view(m_window.get(), length), length == remaining)
            .encoding;
    WindowRules rules{&pattern, matchCase, IsPlain(pattern.first), nullptr, false};
    SearchPattern inFile;
    if (!RulesForEncoding(encoding, pattern, inFile, rules)) {
        const bool matched = ScanDecodedFile(encoding, pattern, matchCase);
        m_file.Close();
        return matched;
    }
    // A text that the file's encoding cannot hold does not occur in it.
    if (BinaryStart(m_window.get(), length) || rules.pattern == nullptr) {
        m_file.Close();
        return false;
    }
    bool matched = false;
    // A read shorter than asked ends the file: it shrank below the size it had.
    while (length > 0) {
        const std::size_t step = std::min(length, kWindowStep);
        position += step;
        remaining = length < wanted ? 0 : remaining - step;
        matched = MatchWindow(length, rules);
        AfterWindow();
        if (matched || remaining == 0)
            break;
        wanted = static_cast<std::size_t>(std::min<std::uint64_t>(remaining, kWindowLength));
        length = m_file.ReadAt(position, m_window.get(), wanted);
    }
    m_file.Close();
    return matched;
}

// How the windows of a file in the encoding are matched as its bytes: the pattern as it is, or
// encoded into a single-byte legacy encoding (in inFile) and folded by its letters, or folded by
// Unicode's rules for UTF-8 when the text has letters beyond ASCII and case is ignored. False
// for an encoding whose text has to be decoded; a pattern of null for a text the encoding
// cannot hold.
bool FileScanner::RulesForEncoding(platform::TextEncoding encoding, const SearchPattern& pattern,
                                   SearchPattern& inFile, WindowRules& rules)
{
    const platform::Charset* charset = encoding.GetCharset();
    if (encoding.IsDecoded() && (charset == nullptr || !charset->IsAsciiSingleByte()))
        return false;
    if (charset != nullptr) {
        inFile = pattern;
        inFile.first.clear();
        inFile.second.clear();
        const bool held = charset->Encode(pattern.first, inFile.first)
                          && charset->Encode(pattern.second, inFile.second);
        if (!rules.matchCase) {
            charset->UpperCaseInPlace(inFile.first.data(), inFile.first.size());
            charset->UpperCaseInPlace(inFile.second.data(), inFile.second.size());
        }
        rules.pattern = held ? &inFile : nullptr;
        rules.charset = charset;
        return true;
    }
    if (!rules.matchCase && platform::ActiveCodePage() == platform::CodePage::Utf8
        && !IsAscii(pattern.first + pattern.second)) {
        inFile = DecodedTextPattern(pattern, false);
        rules.pattern = &inFile;
        rules.unicode = true;
    }
    return true;
}

// Notes whether the file begins as binary; true when it is therefore not to be searched.
bool FileScanner::BinaryStart(const char* start, std::size_t length)
{
    m_binary = !StartsAsText(std::string_view(start, length));
    return SkippedBinary();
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

bool FileScanner::ScanDecodedFile(platform::TextEncoding encoding, const SearchPattern& pattern,
                                  bool matchCase)
{
    const SearchPattern decoded = DecodedTextPattern(pattern, matchCase);
    if (platform::IsUtf16(encoding))
        return ScanUtf16File(encoding, decoded, matchCase);
    // Each piece of the file is decoded after the text kept from the piece before: the last
    // characters, so that a text up to that many characters long is seen whole.
    constexpr std::size_t kKeptCharacters = 100;
    const std::uint64_t size = m_file.Size();
    std::uint64_t position = platform::ByteOrderMark(encoding).size();
    platform::TextConverter converter(encoding, false);
    std::string& text = m_decodedText;
    text.clear();
    bool matched = false;
    while (position < size && !matched) {
        const std::size_t wanted =
            static_cast<std::size_t>(std::min<std::uint64_t>(size - position, kWindowStep));
        const std::size_t length = m_file.ReadAt(position, m_window.get(), wanted);
        position += length;
        const bool last = length < wanted || position >= size;
        const std::size_t kept = text.size();
        converter.Decode(std::string_view(m_window.get(), length), last, text);
        if (!matchCase)
            platform::UpperCaseUnicodeInPlace(text.data() + kept, text.size() - kept);
        platform::ControlBytesToSpaces(text.data() + kept, text.size() - kept);
        matched = MatchTextUnit(text, decoded);
        AfterWindow();
        if (last)
            break;
        text.erase(0, StartOfLastCharacters(text, kKeptCharacters));
    }
    return matched;
}

bool FileScanner::ScanUtf16File(platform::TextEncoding encoding, const SearchPattern& decoded,
                                bool matchCase)
{
    if (!m_decoded)
        m_decoded = std::make_unique<char[]>(platform::DecodedLengthBound(kUtf16WindowLength));
    const bool bigEndian = platform::IsBigEndian(encoding);
    const std::uint64_t markLength = platform::ByteOrderMark(encoding).size();
    std::uint64_t position = markLength;
    std::uint64_t remaining = m_file.Size() - std::min<std::uint64_t>(markLength, m_file.Size());
    bool matched = false;
    while (remaining > 0 && !matched) {
        const std::size_t wanted = static_cast<std::size_t>(
            std::min<std::uint64_t>(remaining, kUtf16WindowLength));
        const std::size_t length = m_file.ReadAt(position, m_window.get(), wanted);
        if (length == 0)
            break;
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
        platform::UpperCaseUnicodeInPlace(text, textLength);
    platform::ControlBytesToSpaces(text, textLength);
    return MatchTextUnit(std::string_view(text, textLength), decoded);
}

bool FileScanner::MatchWindow(std::size_t length, const WindowRules& rules)
{
    char* window = m_window.get();
    const std::string_view unit(window, length);
    const SearchPattern& pattern = *rules.pattern;
    const auto fold = [&] {
        if (rules.matchCase)
            return;
        if (rules.charset != nullptr)
            rules.charset->UpperCaseInPlace(window, length);
        else if (rules.unicode)
            platform::UpperCaseUnicodeInPlace(window, length);
        else
            platform::UpperCaseInPlace(window, length);
    };
    if (!rules.firstIsPlain || rules.unicode) {
        fold();
        platform::ControlBytesToSpaces(window, length);
        return MatchTextUnit(unit, pattern);
    }
    // Folding is byte by byte, so the occurrence found in the raw window is the one that the
    // folded window holds.
    const std::size_t occurrence = rules.matchCase ? FindText(unit, pattern.first)
                                   : rules.charset != nullptr
                                       ? FindFoldedText(unit, pattern.first, *rules.charset)
                                       : FindFoldedText(unit, pattern.first);
    if (occurrence == std::string_view::npos)
        return false;
    if (!pattern.wholeWords && !pattern.hasDistance)
        return true; // a plain first text that occurs is all the rules ask for
    fold();
    platform::ControlBytesToSpaces(window, length);
    return MatchFirstOccurrence(unit, occurrence, pattern);
}

bool FileScanner::SearchStream(ByteStream& stream, const Matcher& matcher, std::size_t mostBlock)
{
    m_matchFailed = false;
    m_binary = false; // a member is searched whatever its bytes
    if (!matcher.IsRegex())
        return ScanStream(stream, matcher.Pattern(), matcher.Rules().matchCase);
    const bool matched = ScanStreamRegex(stream, matcher.Regex(), std::max(mostBlock, kFirstBlock));
    ReleaseLargeBlock();
    return matched;
}

std::size_t FileScanner::FillFromStream(ByteStream& stream, char* target, std::size_t length)
{
    std::size_t filled = 0;
    while (filled < length) {
        const std::size_t got = stream.Read(target + filled, length - filled);
        if (got == 0)
            break;
        filled += got;
    }
    return filled;
}

// The windows of a file, each after the one before: the bytes that two windows share are kept
// as they were read, since matching folds the window in place.
bool FileScanner::ScanStream(ByteStream& stream, const SearchPattern& pattern, bool matchCase)
{
    constexpr std::size_t kOverlap = kWindowLength - kWindowStep;
    const WindowRules rules{&pattern, matchCase, IsPlain(pattern.first), nullptr, false};
    char shared[kOverlap];
    std::size_t held = 0;
    while (true) {
        const std::size_t length =
            held + FillFromStream(stream, m_window.get() + held, kWindowLength - held);
        if (length == held)
            return false; // the bytes held were seen whole in the window before
        const bool full = length == kWindowLength;
        if (full)
            std::memcpy(shared, m_window.get() + kWindowStep, kOverlap);
        if (MatchWindow(length, rules))
            return true;
        AfterWindow();
        if (!full)
            return false;
        std::memcpy(m_window.get(), shared, kOverlap);
        held = kOverlap;
    }
}

// As ScanRegex, but a block grows only to mostBlock: a line longer than that is matched in
// pieces.
bool FileScanner::ScanStreamRegex(ByteStream& stream, const RegexMatcher& regex,
                                  std::size_t mostBlock)
{
    std::size_t held = 0;
    while (true) {
        if (held == m_blockSize)
            MakeRoom(held == 0 ? kFirstBlock : std::min(2 * m_blockSize, mostBlock));
        const std::size_t wanted = m_blockSize - held;
        const std::size_t read = FillFromStream(stream, m_block.get() + held, wanted);
        const bool atEnd = read < wanted;
        const std::size_t length = held + read;
        std::size_t complete =
            atEnd ? length : regex.Multiline() ? 0 : CompleteLines(m_block.get(), length);
        if (complete == 0 && length >= mostBlock)
            complete = length;
        if (const std::optional<bool> decided = MatchBlockLines(regex, length, complete, atEnd, held))
            return *decided;
    }
}

// After length bytes of a block were read: matches its complete lines (every line at the end)
// and moves the bytes after them to the block's front; the scan's result once it is decided.
std::optional<bool> FileScanner::MatchBlockLines(const RegexMatcher& regex, std::size_t length,
                                                 std::size_t complete, bool atEnd,
                                                 std::size_t& held)
{
    if (complete > 0
        && (MatchLines(regex, std::string_view(m_block.get(), complete)) || m_matchFailed))
        return !m_matchFailed;
    AfterWindow();
    if (atEnd)
        return false;
    held = length - complete;
    std::memmove(m_block.get(), m_block.get() + complete, held);
    return std::nullopt;
}

} // namespace search
