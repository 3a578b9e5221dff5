#pragma once

#include "search/FoundLines.h"
#include "search/Matcher.h"
#include "search/Matching.h"
#include "search/WalkRules.h"
#include "text/TextBuf.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace text {

class LineStream;

// The lines of a file that a search text matches, counted as the viewer counts them: the file is
// loaded as the viewer loads it (its line ends, tab size, binary rows and load stops), and a
// line is one that successive Find Next stop at, a binary row one that a match begins in. The
// column of a line is that of its first match (with whole words, of the first whole word). A
// distance text ("first[n]second") or a text with a space may also match across a line end, as
// the directory search reads line ends as spaces: such a match is given at the line where its
// first text begins.
//
// Each found line keeps its text (cut to the longest asked for) and, when asked, the spans of
// every match in it. Past the most lines asked for, the rest are only counted. The matches of
// every matching line are counted too (as many as a kept line has spans; one a line without
// spans). When asked, the lines around each kept matching line that are no matching lines
// themselves are kept as its context, their texts cut as the matching lines' are. An object
// serves any number of files on any number of threads at once.
class MatchingLines {
public:
    struct Options {
        int tabSize = 8;
        std::size_t most = 0;        // lines kept per file; 0 keeps all
        std::size_t longestText = 0; // bytes of a line's text kept; 0 keeps it whole
        bool spans = true;           // find every match's span in a kept line
        // The longest line the load takes (CTextBuf::LoadOptions; 0: any length).
        std::size_t longestLine = CTextBuf::kMaxLineLength;
        // Lines kept before and after each kept matching line, as its context (grep's -B, -A).
        std::size_t before = 0;
        std::size_t after = 0;

        bool operator==(const Options&) const = default;
    };

    MatchingLines(std::string_view text, bool matchCase, bool wholeWords, Options options);
    // A search text as the matcher reads it. A regular expression's lines are those it matches
    // within the line (multiline or not: the viewer finds by lines), the spans each of its
    // matches in the line; a line on which it gave up ends the file's lines, said in notice.
    MatchingLines(const search::Matcher& matcher, Options options);

    // Loads the file on the calling thread, without notices, and finds its lines; found is
    // replaced (but for its passOn, to which lines found while the file is read as a stream go
    // a megabyte of texts at a time, when most is 0). A file that cannot be loaded leaves
    // found.loaded false with the reason in found.notice.
    void FindInFile(const std::string& path, search::FoundLines& found) const;
    // FindInFile for a search that reads each file once, in place of the directory search's
    // test: found.decided is set when the file was read whole by the rules that test reads it
    // by, and then it matches if it has matching lines. Otherwise nothing is found or loaded,
    // and the file is to be tested first.
    void DecideFile(const search::WalkFile& file, search::FoundLines& found) const;
    // The same over a loaded buffer (found.notice is left alone).
    void FindInBuffer(const CTextBuf& buffer, search::FoundLines& found) const;

    // Where a stream of a file's lines ended: as CTextBuf's GetLoadEnd, GetLoadEndOffset and
    // GetLineCount after a load.
    struct StreamEnd {
        CTextBuf::LoadEnd end = CTextBuf::LoadEnd::Complete;
        std::uint64_t offset = 0;
        LineIndex lines = 0;
    };
    using LineVisit = std::function<void(LineIndex line, std::string_view text, std::size_t column)>;
    // The lines that successive finds of a loaded buffer stop at (each line that matches by
    // itself, with the offset of the first text in it), found while the file is read a block
    // at a time rather than loaded: only a line that holds the first text is expanded and
    // tested; each goes to visit as it is found. Taken only by a search text of the program's
    // own syntax whose first text holds no space or control byte and that may not match across
    // a line end, and only from a text file in the code page: false for any other (then
    // nothing is visited), and for a file that cannot be opened or is empty: the caller loads
    // it. With noticesShown, a line too long gives the load's notice.
    bool StreamLines(const std::string& path, const LineVisit& visit, StreamEnd& end,
                     bool noticesShown = false) const;

    // The most match spans kept for one line.
    static constexpr std::size_t kMostSpansPerLine = 256;

private:
    struct Scratch {
        const search::SearchPattern* pattern = nullptr; // the pattern for this buffer's text
        bool unicode = false; // the buffer's text is folded by Unicode's rules
        CTextBuf::FindScratch find;
        std::string window;
        std::string folded;
        std::vector<search::MatchSpan> counted; // the spans of a line only counted
        std::vector<LineIndex> matched;         // every matching line, when context is asked
    };

    void FindPlainLines(const CTextBuf& buffer, search::FoundLines& found, Scratch& scratch) const;
    void AddContext(const CTextBuf& buffer, search::FoundLines& found,
                    const Scratch& scratch) const;
    bool WantsContext() const { return m_options.before != 0 || m_options.after != 0; }
    std::string_view KeptText(std::string_view line) const;

    void FindAcross(const CTextBuf& buffer, LineIndex from, LineIndex stop,
                    search::FoundLines& found, Scratch& scratch) const;
    bool MatchesAcross(const CTextBuf& buffer, LineIndex line, std::size_t& column,
                       search::MatchSpan& span, Scratch& scratch) const;
    void Add(std::string_view line, LineIndex index, std::size_t column,
             const search::MatchSpan* across, search::FoundLines& found, Scratch& scratch) const;
    std::size_t CountMatches(std::string_view line, std::size_t column,
                             const search::MatchSpan* across, Scratch& scratch) const;
    std::size_t WholeWordColumn(std::string_view line, std::size_t column,
                                Scratch& scratch) const;
    void AddSpans(std::string_view text, std::size_t column,
                  std::vector<search::MatchSpan>& spans, Scratch& scratch) const;
    // The text itself when case matters, else its folded copy in the scratch.
    std::string_view Examined(std::string_view text, Scratch& scratch) const;
    bool Streams() const;
    bool DecidesFiles() const;
    using Opener = std::function<bool(LineStream& stream)>;
    bool FindStreamed(const Opener& open, search::FoundLines& found,
                      bool matchlessEndsEarly) const;
    // StreamLines over the file open opens; with matchlessEndsEarly a file none of whose lines
    // match ends as soon as that is known, end then telling nothing. Ends early, too, once
    // stopAsked (when given) says so.
    bool StreamOpened(LineStream& stream, const Opener& open, const LineVisit& visit,
                      StreamEnd& end, bool matchlessEndsEarly,
                      const std::function<bool()>* stopAsked) const;
    LineStream& KeptStream(bool noticesShown) const;
    void LoadAndFind(const std::string& path, search::FoundLines& found) const;
    std::string LoadNotice(const StreamEnd& end) const;
    void FindRegexLines(const CTextBuf& buffer, search::FoundLines& found, Scratch& scratch) const;

    std::string m_text;
    search::SearchPattern m_pattern;
    bool m_matchCase;
    bool m_wholeWords;
    Options m_options;
    platform::EncodingDetector::Rules m_encoding; // how a file's encoding is decided
    bool m_acrossLines; // a match may run across a line end
    std::size_t m_reach; // bytes a match may reach past its first text's start
    std::optional<search::Matcher> m_regex; // set for a regular expression
};

} // namespace text
