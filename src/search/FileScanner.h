#pragma once

#include "platform/DirectoryHandle.h"
#include "platform/EncodingDetector.h"
#include "platform/DirectoryListing.h"
#include "platform/FileReader.h"
#include "search/SearchProblem.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace search {

class ByteStream;
class Matcher;
class RegexMatcher;
struct SearchPattern;

// The file test of one search thread: whether a file holds the search text. Owns the one
// window buffer that every scan of the thread reuses, so a scan allocates nothing per window
// and never holds more of a file than one window.
//
// The file is read in windows of 29,999 bytes that start 29,900 bytes apart: consecutive
// windows overlap by 99 bytes, so any text up to 100 bytes long is seen whole in one window.
// Each window has its control bytes turned into spaces and, unless case matters, is folded to
// upper case with the active code page before the rules of one text unit apply to it. The first
// window that matches ends the scan.
//
// A file that starts with a UTF-16 byte-order mark is searched by its text: windows of 14,999
// units (29,998 bytes after the mark) start 14,900 units apart, so any text up to 100 units is
// seen whole, and each is decoded into the active code page (platform::DecodeUtf16), folded
// with the Latin-1 letters too (platform::UpperCaseUnicodeInPlace) and has its control characters
// turned into spaces before the same rules apply. A file that shrinks or vanishes while it is scanned is read
// as far as it exists; one that grows is read up to the size it had when its first window was read.
//
// A regular expression sees the file's bytes as they are, in blocks of whole lines (a block
// grows to hold a line of any length, and shrinks again after the file); with multiline, the
// whole file at once. A UTF-16 file's lines are decoded first.
class FileScanner {
public:
    static constexpr std::size_t kWindowLength = 29'999;
    static constexpr std::size_t kWindowStep = 29'900;
    static constexpr std::size_t kUtf16WindowLength = 29'998;
    static constexpr std::size_t kUtf16WindowStep = 29'800;

    // pump runs once after every window, after the processor has been yielded: the owning
    // thread's chance to handle its own messages. None is needed on a thread without a queue.
    // Without yield the scan goes on from window to window (a worker of the pool, which shares
    // its cores with nothing of its own).
    explicit FileScanner(std::function<void()> pump = {}, bool yield = true);
    FileScanner(const FileScanner&) = delete;
    FileScanner& operator=(const FileScanner&) = delete;

    // Replaces the pump, for a scanner that serves one walk after another.
    void SetPump(std::function<void()> pump) { m_pump = std::move(pump); }
    // With skip, a file whose start reads as binary (StartsAsText; a UTF-16 file is text) is
    // not searched: it does not match, and SkippedBinary says why.
    void SetSkipBinary(bool skip) { m_skipBinary = skip; }
    // Whether the last file scanned began as binary, and whether it was left unsearched for it.
    bool WasBinary() const { return m_binary; }
    bool SkippedBinary() const { return m_binary && m_skipBinary; }

    // False for a file that is missing, unreadable, not a regular file or empty, and for one
    // that does not hold the text.
    bool SearchFile(const std::string& path, std::string_view text, bool matchCase,
                    bool wholeWords);
    // The same with a search text already folded and parsed, for a walk that tests many files:
    // by path, or by the name of an entry of the directory that the walk has open.
    bool SearchFile(const std::string& path, const SearchPattern& pattern, bool matchCase);
    // The same with a search text as the criteria read it (either syntax).
    bool SearchFile(const std::string& path, const Matcher& matcher);
    bool SearchFile(const platform::DirectoryListing& directory, std::size_t entry,
                    const Matcher& matcher);
    // The same over bytes read once from the front (a member of an archive as it is
    // decompressed), in the same windows; a regular expression's block grows to at most
    // mostBlock bytes, a longer line being read in pieces of that length. UTF-16 is not decoded.
    bool SearchStream(ByteStream& stream, const Matcher& matcher, std::size_t mostBlock);
    // Why the last SearchFile could not open its file (an errno value), or kMatchLimitError
    // when its regular expression gave up on it; 0 when it could, and for a special file,
    // which is refused without a word.
    int Error() const { return m_matchFailed ? kMatchLimitError : m_file.Error(); }

    // The block a regular expression starts reading in.
    static constexpr std::size_t kFirstBlock = 64 << 10;

private:
    bool ScanOpenFile(const Matcher& matcher);
    // How the windows of one file are matched.
    struct WindowRules {
        const SearchPattern* pattern;
        bool matchCase;
        bool firstIsPlain;
        const platform::Charset* charset; // a single-byte legacy encoding's letters fold
        bool unicode;                     // folded by Unicode's rules
    };
    bool ScanOpenFile(const SearchPattern& pattern, bool matchCase,
                      const platform::EncodingDetector::Rules& encodingRules);
    static bool RulesForEncoding(platform::TextEncoding encoding, const SearchPattern& pattern,
                                 SearchPattern& inFile, WindowRules& rules);
    bool ScanRegex(const RegexMatcher& regex, const platform::EncodingDetector::Rules& encodingRules);
    bool ScanDecodedRegex(const RegexMatcher& regex, platform::TextEncoding encoding);
    bool MatchLines(const RegexMatcher& regex, std::string_view lines);
    void MakeRoom(std::size_t length);
    bool MatchWindow(std::size_t length, const WindowRules& rules);
    bool ScanDecodedFile(platform::TextEncoding encoding, const SearchPattern& pattern,
                         bool matchCase);
    bool ScanUtf16File(platform::TextEncoding encoding, const SearchPattern& decoded,
                       bool matchCase);
    bool MatchUtf16Window(std::size_t length, bool bigEndian, const SearchPattern& decoded,
                          bool matchCase);
    void AfterWindow();
    void ReleaseLargeBlock();
    std::optional<bool> MatchBlockLines(const RegexMatcher& regex, std::size_t length,
                                        std::size_t complete, bool atEnd, std::size_t& held);
    std::size_t FillFromStream(ByteStream& stream, char* target, std::size_t length);
    bool ScanStream(ByteStream& stream, const SearchPattern& pattern, bool matchCase);
    bool ScanStreamRegex(ByteStream& stream, const RegexMatcher& regex, std::size_t mostBlock);
    bool BinaryStart(const char* start, std::size_t length);

    std::function<void()> m_pump;
    bool m_yield;
    platform::FileReader m_file;
    std::unique_ptr<char[]> m_window; // kWindowLength bytes and a spare one
    std::unique_ptr<char[]> m_decoded; // a decoded UTF-16 window, made for the first such file
    std::string m_decodedText;         // the decoded text of a window of another encoding
    std::unique_ptr<char[]> m_block;   // the lines a regular expression reads, m_blockSize bytes
    std::size_t m_blockSize = 0;
    bool m_matchFailed = false;
    bool m_skipBinary = false;
    bool m_binary = false;
};

} // namespace search
