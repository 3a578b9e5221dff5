// CTextBuf's search and replace over the lines in memory.
#include "text/TextBuf.h"

#include "platform/ByteScan.h"
#include "platform/CodePage.h"
#include "search/FindText.h"
#include "search/Matcher.h"
#include "search/Matching.h"
#include "text/RecordEdit.h"

#include <algorithm>
#include <cstdint>

namespace text {
namespace {

constexpr std::size_t npos = std::string_view::npos;

// How the lines are folded for a search: not at all (case matters), with the code page, or, for
// the text of a decoded file by Unicode's rules, as the file search folds it.
enum class Folding { None, CodePage, Unicode };

Folding FoldingFor(bool matchCase, platform::TextEncoding encoding, std::string_view text)
{
    if (matchCase)
        return Folding::None;
    return CTextBuf::FoldsUnicode(encoding, text) ? Folding::Unicode : Folding::CodePage;
}

search::SearchPattern PatternFor(std::string_view text, Folding folding, bool wholeWords)
{
    const bool matchCase = folding == Folding::None;
    const search::SearchPattern pattern = search::MakeSearchPattern(text, matchCase, wholeWords);
    return folding == Folding::Unicode ? search::DecodedTextPattern(pattern, matchCase) : pattern;
}

// The unit folded into the reused copy by Unicode's rules (which keep every byte's place).
std::string_view FoldedUnicode(std::string_view unit, std::string& folded)
{
    folded.assign(unit);
    platform::UpperCaseUnicodeInPlace(folded.data(), folded.size());
    return folded;
}

// The unit as a search with the folding examines it: itself, or folded into the reused copy.
std::string_view Examined(std::string_view unit, Folding folding, std::string& folded)
{
    if (folding == Folding::Unicode)
        return FoldedUnicode(unit, folded);
    if (folding == Folding::None)
        return unit;
    folded.assign(unit);
    platform::UpperCaseInPlace(folded.data(), folded.size());
    return folded;
}

// The offset of the first text in the unit when the unit matches the pattern, else npos. Only a
// unit that holds the first text is folded (into the reused copy) for the whole-word or the
// distance test; folding is byte by byte, so the offset found in the raw unit is the folded one's.
// The Unicode folding has no search of its own: the unit is folded first.
std::size_t MatchingOffset(std::string_view unit, const search::SearchPattern& pattern,
                           Folding folding, std::string& folded)
{
    if (folding == Folding::Unicode) {
        const std::string_view examined = FoldedUnicode(unit, folded);
        const std::size_t occurrence = search::FindText(examined, pattern.first);
        return occurrence != npos && search::MatchFirstOccurrence(examined, occurrence, pattern)
                   ? occurrence
                   : npos;
    }
    const bool matchCase = folding == Folding::None;
    const std::size_t occurrence = matchCase ? search::FindText(unit, pattern.first)
                                             : search::FindFoldedText(unit, pattern.first);
    if (occurrence == npos || (!pattern.wholeWords && !pattern.hasDistance))
        return occurrence;
    std::string_view examined = unit;
    if (!matchCase) {
        folded.assign(unit);
        platform::UpperCaseInPlace(folded.data(), folded.size());
        examined = folded;
    }
    return search::MatchFirstOccurrence(examined, occurrence, pattern) ? occurrence : npos;
}

// Lines that lie one after another in memory, apart only by their line ends (the lines of a
// load in its block, lines packed into one chunk), are searched as one stretch of bytes: the
// vector filter then runs over thousands of lines in one call instead of starting and stopping
// on every short line. A hit only points at the line to test: one that begins in a line end or
// runs across one is no match of any line.
struct Stretch {
    LineIndex first;
    LineIndex stop; // one past the last line
    const char* begin = nullptr; // the first byte of the first line that is not empty
    const char* end = nullptr;   // one past the last byte of the last line that is not empty
};

// At most a CR LF between two lines; farther apart they are not taken as neighbours, so that
// no byte that belongs to neither is ever read.
constexpr std::uintptr_t kMaxLineGap = 2;
// Lines per stretch: the first stretch of a search is short and each next one twice as long, up
// to the most, so that a match near the start (as in Find Next and Replace All, which go on with
// the line after a match) is found without first walking much of the table.
constexpr LineIndex kFirstStretchLines = 8;
constexpr LineIndex kMostStretchLines = 4096;

std::uintptr_t Address(const char* byte)
{
    return reinterpret_cast<std::uintptr_t>(byte);
}

bool AreLineEnds(const char* begin, const char* end)
{
    for (const char* at = begin; at < end; ++at)
        if (*at != '\n' && *at != '\r')
            return false;
    return true;
}

// The stretch that begins at line first, of at most `most` lines and at least that one. Empty lines hold no text and may
// lie anywhere. With lineEndsBetween only lines apart by line-end bytes are neighbours, so that
// a regular expression sees the stretch as the lines it holds.
Stretch StretchFrom(const LineStore& lines, LineIndex first, LineIndex count, LineIndex most,
                    bool lineEndsBetween = false)
{
    Stretch stretch{first, first};
    const LineIndex limit = std::min(count, first + most);
    for (; stretch.stop < limit; ++stretch.stop) {
        const std::string_view line = lines[stretch.stop];
        if (line.empty())
            continue;
        if (stretch.begin == nullptr) {
            stretch.begin = line.data();
        } else if (Address(line.data()) < Address(stretch.end)
                   || Address(line.data()) - Address(stretch.end) > kMaxLineGap
                   || (lineEndsBetween && !AreLineEnds(stretch.end, line.data()))) {
            break;
        }
        stretch.end = line.data() + line.size();
    }
    return stretch;
}

// The index of the first line of the stretch that matches, with column the offset of its first
// text; stretch.stop when none does. Only lines that hold the first text get the whole-word or
// distance test. A stretch without its bytes (StretchFrom not run) is tested line by line.
LineIndex FindInStretch(const LineStore& lines, const Stretch& stretch,
                        const search::SearchPattern& pattern, Folding folding,
                        std::string& folded, std::size_t& column)
{
    if (stretch.begin == nullptr) {
        for (LineIndex index = stretch.first; index < stretch.stop; ++index) {
            const std::size_t offset = MatchingOffset(lines[index], pattern, folding, folded);
            if (offset != npos) {
                column = offset;
                return index;
            }
        }
        return stretch.stop;
    }
    const bool matchCase = folding == Folding::None;
    LineIndex index = stretch.first;
    const char* from = stretch.begin;
    while (from < stretch.end) {
        const std::string_view rest(from, static_cast<std::size_t>(stretch.end - from));
        const std::size_t hit = matchCase ? search::FindText(rest, pattern.first)
                                          : search::FindFoldedText(rest, pattern.first);
        if (hit == npos)
            break;
        const char* at = from + hit;
        // The line the hit lies in or, for a hit in a line end, the line after it (the hit is
        // before stretch.end, so there is one). Tested whole, it decides for itself.
        while (lines[index].empty() || lines[index].data() + lines[index].size() <= at)
            ++index;
        const std::string_view line = lines[index];
        const std::size_t offset = MatchingOffset(line, pattern, folding, folded);
        if (offset != npos) {
            column = offset;
            return index;
        }
        from = line.data() + line.size();
    }
    return stretch.stop;
}

} // namespace

bool CTextBuf::FindText(std::string_view text, bool matchCase, LineIndex& line,
                        std::size_t& column, bool wholeWords) const
{
    if (GetLinePos(line) == nullptr)
        return false;
    FindScratch scratch;
    return FindPattern(MakeFindPattern(text, matchCase, wholeWords), matchCase, line, column,
                       scratch);
}

bool CTextBuf::FindTextBinary(std::string_view text, bool matchCase, LineIndex& line,
                              std::size_t& column, bool wholeWords) const
{
    if (GetLinePos(line) == nullptr)
        return false;
    FindScratch scratch;
    return FindInRows(MakeFindPattern(text, matchCase, wholeWords), matchCase, line, column,
                      scratch);
}

bool CTextBuf::FoldsUnicode(platform::TextEncoding encoding, std::string_view text)
{
    return encoding.IsDecoded()
           || (platform::ActiveCodePage() == platform::CodePage::Utf8
               && platform::SkipAscii(text.data(), text.data() + text.size()) != text.data() + text.size());
}

std::size_t CTextBuf::MatchInLine(std::string_view line, const search::SearchPattern& pattern,
                                  bool matchCase, std::string& folded)
{
    return MatchingOffset(line, pattern, matchCase ? Folding::None : Folding::CodePage, folded);
}

search::SearchPattern CTextBuf::MakeFindPattern(std::string_view text, bool matchCase,
                                                bool wholeWords) const
{
    return PatternFor(text, FoldingFor(matchCase, m_encoding, text), wholeWords);
}

bool CTextBuf::FindPattern(const search::SearchPattern& pattern, bool matchCase, LineIndex& line,
                           std::size_t& column, FindScratch& scratch) const
{
    if (GetLinePos(line) == nullptr)
        return false;
    if (!m_text)
        return FindInRows(pattern, matchCase, line, column, scratch);
    const Folding folding = FoldingFor(matchCase, m_encoding, pattern.first + pattern.second);
    const LineIndex count = m_lines.Count();
    LineIndex most = kFirstStretchLines;
    for (LineIndex index = line; index < count; most = std::min(2 * most, kMostStretchLines)) {
        // Lines folded by Unicode's rules are tested one by one.
        const Stretch stretch = pattern.first.empty()        ? Stretch{index, index + 1}
                                : folding == Folding::Unicode ? Stretch{index, std::min(count, index + most)}
                                                             : StretchFrom(m_lines, index, count, most);
        const LineIndex found =
            FindInStretch(m_lines, stretch, pattern, folding, scratch.folded, column);
        if (found < stretch.stop) {
            line = found;
            return true;
        }
        index = stretch.stop;
    }
    line = count - 1;
    return false;
}

bool CTextBuf::Find(const search::Matcher& matcher, LineIndex& line, std::size_t& column,
                    FindScratch& scratch, std::size_t* length) const
{
    scratch.limitHit = false;
    if (GetLinePos(line) == nullptr)
        return false;
    if (matcher.IsRegex())
        return m_text ? FindRegex(matcher.Regex(), line, column, scratch, length)
                      : FindRegexInRows(matcher.Regex(), line, column, scratch, length);
    const search::MatchRules& rules = matcher.Rules();
    const bool found =
        FoldsUnicode(m_encoding, matcher.Text()) && !rules.matchCase
            ? FindPattern(search::DecodedTextPattern(matcher.Pattern(), false), false, line,
                          column, scratch)
            : FindPattern(matcher.Pattern(), rules.matchCase, line, column, scratch);
    if (found && length != nullptr)
        *length = matcher.Pattern().first.size();
    return found;
}

namespace {

// The result of a regular expression's test of one line or stretch: whether to stop there.
bool Decided(search::MatchResult result, CTextBuf::FindScratch& scratch)
{
    scratch.limitHit = scratch.limitHit || result == search::MatchResult::LimitHit;
    return result == search::MatchResult::Match;
}

} // namespace

// Stretches of lines as the byte scan takes them, but only lines apart by their line ends, so
// that the expression reads them as lines; one line at a time for an expression that can match
// empty (an empty line lies anywhere) or across lines.
bool CTextBuf::FindRegex(const search::RegexMatcher& regex, LineIndex& line, std::size_t& column,
                         FindScratch& scratch, std::size_t* length) const
{
    const bool oneByOne = regex.MatchesEmpty() || regex.Multiline();
    const LineIndex count = m_lines.Count();
    LineIndex most = kFirstStretchLines;
    search::MatchSpan span{};
    for (LineIndex index = line; index < count; most = std::min(2 * most, kMostStretchLines)) {
        const Stretch stretch =
            oneByOne ? Stretch{index, index + 1} : StretchFrom(m_lines, index, count, most, true);
        if (stretch.begin == nullptr) {
            for (LineIndex at = stretch.first; at < stretch.stop; ++at) {
                if (Decided(regex.FindInLine(m_lines[at], 0, span), scratch)) {
                    line = at;
                    column = span.begin;
                    if (length != nullptr)
                        *length = span.end - span.begin;
                    return true;
                }
            }
        } else if (Decided(regex.FindInLines(std::string_view(stretch.begin, static_cast<std::size_t>(stretch.end - stretch.begin)), 0, span), scratch)) {
            const char* at = stretch.begin + span.begin;
            LineIndex found = stretch.first;
            while (m_lines[found].empty() || m_lines[found].data() + m_lines[found].size() <= at)
                ++found;
            line = found;
            column = static_cast<std::size_t>(at - m_lines[found].data());
            if (length != nullptr)
                *length = span.end - span.begin;
            return true;
        }
        if (scratch.limitHit)
            break;
        index = stretch.stop;
    }
    line = count - 1;
    return false;
}

// Windows of two rows, as FindInRows.
bool CTextBuf::FindRegexInRows(const search::RegexMatcher& regex, LineIndex& line,
                               std::size_t& column, FindScratch& scratch,
                               std::size_t* length) const
{
    std::string& window = scratch.window;
    window.assign(m_lines[line]);
    const LineIndex last = m_lines.Count() - 1;
    search::MatchSpan span{};
    for (bool alone = line == last;; alone = false) {
        const std::size_t firstLength = window.size();
        if (!alone)
            window.append(m_lines[++line]);
        if (Decided(regex.FindInLine(window, 0, span), scratch)) {
            const bool inFirst = !alone && span.begin < firstLength;
            if (inFirst)
                --line;
            column = inFirst || alone ? span.begin : span.begin - firstLength;
            if (length != nullptr)
                *length = span.end - span.begin;
            return true;
        }
        if (alone || line >= last || scratch.limitHit)
            return false;
        window.erase(0, firstLength);
    }
}

bool CTextBuf::ReplaceMatch(const search::Matcher& matcher, LineIndex line, std::size_t column,
                            std::string_view replacement, std::size_t& replacedLength,
                            std::string& error)
{
    error.clear();
    const search::MatchRules& rules = matcher.Rules();
    replacedLength = replacement.size();
    if (!matcher.IsRegex())
        return ReplaceFoundText(matcher.Text(), rules.matchCase, rules.wholeWords, line, column,
                                replacement);
    const std::string_view* found = GetLinePos(line);
    search::MatchSpan span{};
    if (found == nullptr
        || matcher.Regex().FindInLine(*found, column, span) != search::MatchResult::Match)
        return false;
    const std::optional<std::string> replaced =
        matcher.Regex().ReplaceInLine(*found, column, replacement, error);
    if (!replaced)
        return false;
    replacedLength = replaced->size() - (found->size() - (span.end - span.begin));
    return ReplaceLine(line, *replaced);
}

bool CTextBuf::FindInRows(const search::SearchPattern& pattern, bool matchCase, LineIndex& line,
                          std::size_t& column, FindScratch& scratch) const
{
    const Folding folding = FoldingFor(matchCase, m_encoding, pattern.first + pattern.second);
    std::string& window = scratch.window;
    window.assign(m_lines[line]);
    const LineIndex last = m_lines.Count() - 1;
    if (line == last) {
        const std::size_t offset = MatchingOffset(window, pattern, folding, scratch.folded);
        if (offset == npos)
            return false;
        column = offset;
        return true;
    }
    while (line < last) {
        const std::size_t firstLength = window.size();
        window.append(m_lines[++line]);
        const std::size_t offset = MatchingOffset(window, pattern, folding, scratch.folded);
        if (offset != npos) {
            if (offset < firstLength)
                --line;
            column = offset < firstLength ? offset : offset - firstLength;
            return true;
        }
        window.erase(0, firstLength);
    }
    return false;
}

bool CTextBuf::ReplaceColumns(std::string_view replacement, LineIndex line, std::size_t start,
                              std::size_t end)
{
    const std::string_view* old = GetLinePos(line);
    return old != nullptr && RecordEdit::ReplacedColumns(*old, replacement, start, end, m_edited)
           && ReplaceLine(line, m_edited);
}

// The matches of each line that holds one are found in the line as it stands, then the line is
// put together from the text between them and the replacements.
std::uint64_t CTextBuf::ReplaceEveryMatch(const search::Matcher& matcher,
                                          std::string_view replacement, std::string& error)
{
    error.clear();
    const EditGroup group(*this);
    const search::MatchRules& rules = matcher.Rules();
    const Folding folding = FoldingFor(rules.matchCase, m_encoding, matcher.Text());
    const search::SearchPattern pattern =
        matcher.IsRegex() ? search::SearchPattern{} : PatternFor(matcher.Text(), folding, rules.wholeWords);
    FindScratch scratch;
    std::vector<search::MatchSpan> spans;
    std::string folded;
    std::string rewritten;
    std::uint64_t replaced = 0;
    for (LineIndex line = 0; line < m_lines.Count(); ++line) {
        std::size_t column = 0;
        if (!Find(matcher, line, column, scratch))
            break;
        const std::string_view text = m_lines[line];
        spans.clear();
        if (matcher.IsRegex())
            matcher.Regex().AppendMatches(text, column, spans, text.size() + 1);
        else
            search::AppendMatchSpans(Examined(text, folding, folded), column, pattern, spans,
                                     text.size() + 1);
        rewritten.clear();
        std::size_t copied = 0;
        for (const search::MatchSpan& span : spans) {
            rewritten.append(text.substr(copied, span.begin - copied));
            if (!matcher.IsRegex()) {
                rewritten.append(replacement);
            } else if (const std::optional<std::string> one =
                           matcher.Regex().ReplaceInLine(text, span.begin, replacement, error)) {
                rewritten.append(*one, span.begin, one->size() - text.size() + span.end - span.begin);
            } else {
                return replaced;
            }
            copied = span.end;
        }
        if (spans.empty())
            continue;
        rewritten.append(text.substr(copied));
        replaced += spans.size();
        ReplaceLine(line, rewritten);
    }
    return replaced;
}

bool CTextBuf::ReplaceFoundText(std::string_view text, bool matchCase, bool wholeWords,
                                LineIndex line, std::size_t column, std::string_view replacement)
{
    const std::string_view* found = GetLinePos(line);
    if (found == nullptr || column > found->size())
        return false;
    const Folding folding = FoldingFor(matchCase, m_encoding, text);
    const search::SearchPattern pattern = PatternFor(text, folding, wholeWords);
    std::string folded;
    const std::string_view examined = Examined(*found, folding, folded);
    const std::size_t occurrence = search::FindText(examined, pattern.first, column);
    const std::optional<search::MatchSpan> span =
        search::FindMatchSpan(examined, occurrence, pattern);
    return span && ReplaceColumns(replacement, line, span->begin + 1, span->end);
}

std::optional<LineIndex> CTextBuf::FindLine(std::string_view text, bool matchCase,
                                            LineIndex& position, std::size_t column,
                                            bool wholeWords, bool wanted) const
{
    RecordTest test(text, matchCase, column, wholeWords, FoldsUnicode(text));
    const LineIndex count = m_lines.Count();
    for (position = std::max<LineIndex>(position, 0); position < count;) {
        const LineIndex index = position++;
        if (test.Holds(m_lines[index]) == wanted)
            return index;
    }
    return std::nullopt;
}

bool CTextBuf::DeleteMatchingLines(std::string_view text, bool matchCase, std::size_t column,
                                   bool wholeWords, bool wanted, Progress* progress)
{
    return DeleteMatchingLines(search::Matcher::Plain(text, matchCase, wholeWords), column, wanted,
                               progress);
}

bool CTextBuf::DeleteMatchingLines(const search::Matcher& matcher, std::size_t column, bool wanted,
                                   Progress* progress)
{
    if (m_lines.Count() == 0)
        return false;
    RewriteLinesMetered(
        RecordEdit::DeleteRecords(matcher, column, wanted, FoldsUnicode(matcher.Text())),
        progress);
    return true;
}

bool CTextBuf::ReplaceColumnsInLines(std::size_t start, std::size_t end,
                                     const search::Matcher& matcher,
                                     std::string_view replacement, std::size_t column,
                                     Progress* progress)
{
    if (m_lines.Count() == 0 || start == 0)
        return false;
    RewriteLinesMetered(RecordEdit::ReplaceColumns(start, end, matcher, replacement, column,
                                                   FoldsUnicode(matcher.Text())),
                        progress);
    return true;
}

bool CTextBuf::ReplaceColumnsInLines(std::size_t start, std::size_t end, std::string_view text,
                                     bool matchCase, bool wholeWords,
                                     std::string_view replacement, std::size_t column,
                                     Progress* progress)
{
    return ReplaceColumnsInLines(start, end, search::Matcher::Plain(text, matchCase, wholeWords),
                                 replacement, column, progress);
}

} // namespace text
