#include "text/MatchingLines.h"

#include "platform/CodePage.h"
#include "search/FileScanner.h"
#include "search/FindText.h"
#include "text/LineStream.h"

#include <algorithm>
#include <memory>

namespace text {
namespace {

constexpr std::size_t npos = std::string_view::npos;

bool HoldsSpace(std::string_view text)
{
    return std::any_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) <= ' '; });
}

// Folds the bytes in place as the buffer's finds fold them.
void Fold(char* bytes, std::size_t length, bool unicode)
{
    if (unicode)
        platform::UpperCaseUnicodeInPlace(bytes, length);
    else
        platform::UpperCaseInPlace(bytes, length);
}

// Lines found are handed on once their texts take this much.
constexpr std::size_t kPassOnBytes = 1 << 20;

// found emptied for a file's lines, keeping where they may be handed on.
void Restart(search::FoundLines& found)
{
    const auto* passOn = found.passOn;
    const auto* stopAsked = found.stopAsked;
    found = search::FoundLines();
    found.passOn = passOn;
    found.stopAsked = stopAsked;
}

// The lines found so far handed on; their counts stay.
void PassOn(search::FoundLines& found)
{
    found.loaded = true;
    (*found.passOn)(found);
    found.lines.clear();
    found.texts.clear();
    found.spans.clear();
}

} // namespace

MatchingLines::MatchingLines(std::string_view text, bool matchCase, bool wholeWords,
                             Options options)
    : m_text(text),
      m_pattern(search::MakeSearchPattern(text, matchCase, wholeWords)),
      m_matchCase(matchCase),
      m_wholeWords(wholeWords),
      m_options(options),
      m_acrossLines(!m_pattern.wholeWords && !m_pattern.first.empty()
                    && (m_pattern.hasDistance || HoldsSpace(m_pattern.first))),
      m_reach(m_pattern.first.size()
              + (m_pattern.hasDistance
                     ? static_cast<std::size_t>(m_pattern.distance) + m_pattern.second.size()
                     : 0))
{
}

MatchingLines::MatchingLines(const search::Matcher& matcher, Options options)
    : MatchingLines(matcher.Text(), matcher.Rules().matchCase,
                    matcher.Rules().wholeWords && !matcher.IsRegex(), options)
{
    m_encoding = matcher.Rules().encoding;
    if (matcher.IsRegex()) {
        m_regex = matcher;
        m_acrossLines = false;
    }
}

void MatchingLines::FindInFile(const std::string& path, search::FoundLines& found) const
{
    Restart(found);
    if (!FindStreamed([&path](LineStream& stream) { return stream.Open(path); }, found, false))
        LoadAndFind(path, found);
}

void MatchingLines::DecideFile(const search::WalkFile& file, search::FoundLines& found) const
{
    Restart(found);
    const auto open = [&file](LineStream& stream) {
        return stream.OpenAt(file.directoryFd, file.name);
    };
    if (!DecidesFiles() || !FindStreamed(open, found, true))
        return;
    // A load that stopped early may have left out what the test finds after the stop.
    found.decided = found.matches != 0 || found.notice.empty();
    if (!found.decided)
        Restart(found);
}

// A search text whose matches the lines show exactly as the directory search's test sees them:
// one in a line, no longer than the test sees whole.
bool MatchingLines::DecidesFiles() const
{
    constexpr std::size_t kSeenWhole =
        search::FileScanner::kWindowLength - search::FileScanner::kWindowStep + 1;
    return Streams() && !WantsContext() && !m_pattern.hasDistance
           && m_pattern.first.size() <= kSeenWhole;
}

// A file read as a stream of lines; false (found untouched) when it has to be loaded.
bool MatchingLines::FindStreamed(const Opener& open, search::FoundLines& found,
                                 bool matchlessEndsEarly) const
{
    if (WantsContext())
        return false; // context wants the lines before a match: the load keeps them
    Scratch scratch;
    scratch.pattern = &m_pattern;
    StreamEnd end;
    const bool streamed = Streams() && StreamOpened(
        KeptStream(false), open,
        [&](LineIndex line, std::string_view text, std::size_t column) {
            Add(text, line, column, nullptr, found, scratch);
            if (found.passOn != nullptr && m_options.most == 0
                && found.texts.size() >= kPassOnBytes)
                PassOn(found);
        },
        end, matchlessEndsEarly, found.stopAsked);
    if (!streamed)
        return false;
    found.loaded = true;
    found.notice = LoadNotice(end);
    return true;
}

// The stream finds the first text by the byte scan, which folds only the code page's letters:
// a text beyond ASCII whose case is ignored is found in the loaded lines, folded by Unicode's.
bool MatchingLines::Streams() const
{
    return !m_regex && !m_acrossLines && !m_pattern.first.empty() && m_options.longestLine != 0
           && !HoldsSpace(m_pattern.first)
           && (m_matchCase || !CTextBuf::FoldsUnicode(platform::TextEncoding::Bytes, m_text));
}

// Each thread keeps the stream it read its last file with, so that a file does not cost a
// buffer of its own.
LineStream& MatchingLines::KeptStream(bool noticesShown) const
{
    thread_local std::unique_ptr<LineStream> kept;
    if (!kept || !kept->MadeFor(m_options.tabSize, m_options.longestLine, noticesShown))
        kept = std::make_unique<LineStream>(m_options.tabSize, LineStream::kBlock,
                                            m_options.longestLine, noticesShown);
    kept->SetEncodingRules(m_encoding);
    return *kept;
}

bool MatchingLines::StreamLines(const std::string& path, const LineVisit& visit, StreamEnd& end,
                                bool noticesShown) const
{
    return Streams()
           && StreamOpened(KeptStream(noticesShown),
                           [&path](LineStream& stream) { return stream.Open(path); }, visit, end,
                           false, nullptr);
}

bool MatchingLines::StreamOpened(LineStream& stream, const Opener& open, const LineVisit& visit,
                                 StreamEnd& end, bool matchlessEndsEarly,
                                 const std::function<bool()>* stopAsked) const
{
    if (!open(stream) || stream.Size() == 0 || !stream.IsText()
        || stream.Encoding().IsDecoded()) {
        stream.Close();
        return false;
    }
    constexpr std::uint64_t kNone = UINT64_MAX;
    // The next occurrence of the first text in the unread bytes, kept while they last: a line
    // that needs reading byte by byte (a carriage return in it) does not search them again.
    std::uint64_t hitAt = kNone;
    std::uint64_t searchedTo = kNone;
    std::string folded;
    std::string_view line;
    bool visited = false;
    for (;;) {
        const std::string_view unread = stream.Unread();
        const std::uint64_t from = stream.UnreadOffset();
        if (searchedTo != from + unread.size() || (hitAt != kNone && hitAt < from)) {
            if (stopAsked != nullptr && (*stopAsked)())
                break; // the lines found so far are kept
            const std::size_t hit = m_matchCase ? search::FindText(unread, m_pattern.first)
                                                : search::FindFoldedText(unread, m_pattern.first);
            hitAt = hit == npos ? kNone : from + hit;
            searchedTo = from + unread.size();
        }
        if (matchlessEndsEarly && !visited && hitAt == kNone && stream.AtLastBlock())
            break; // no line matches: where the lines would have stopped does not matter
        stream.SkipBefore(hitAt == kNone ? unread.size() : static_cast<std::size_t>(hitAt - from));
        if (!stream.NextLine(line))
            break;
        const std::size_t column = CTextBuf::MatchInLine(line, m_pattern, m_matchCase, folded);
        if (column != npos) {
            visit(stream.LineCount() - 1, line, column);
            visited = true;
        }
    }
    stream.Close();
    end = {stream.End(), stream.EndOffset(), stream.LineCount()};
    return true;
}

void MatchingLines::LoadAndFind(const std::string& path, search::FoundLines& found) const
{
    CTextBuf buffer;
    CTextBuf::LoadOptions load;
    load.maxLineLength = m_options.longestLine;
    load.threads = 1; // the caller may be a worker of the pool itself
    load.noticesShown = false;
    load.encoding = m_encoding;
    if (!buffer.Load(path, m_options.tabSize, load)) {
        found.notice = CTextBuf::LoadFailureReason(path);
        return;
    }
    found.notice = LoadNotice({buffer.GetLoadEnd(), buffer.GetLoadEndOffset(), buffer.GetLineCount()});
    FindInBuffer(buffer, found);
}

void MatchingLines::FindInBuffer(const CTextBuf& buffer, search::FoundLines& found) const
{
    found.lines.clear();
    found.context.clear();
    found.texts.clear();
    found.spans.clear();
    found.more = 0;
    found.matches = 0;
    found.loaded = true;
    found.encoding = buffer.GetEncoding();
    Scratch scratch;
    if (m_regex)
        FindRegexLines(buffer, found, scratch);
    else
        FindPlainLines(buffer, found, scratch);
    AddContext(buffer, found, scratch);
}

void MatchingLines::FindPlainLines(const CTextBuf& buffer, search::FoundLines& found,
                                   Scratch& scratch) const
{
    // A decoded file's text (a UTF-8 file's for a text beyond ASCII) is folded by Unicode's
    // rules, its search text with it.
    scratch.unicode = !m_matchCase && buffer.FoldsUnicode(m_text);
    search::SearchPattern unicodePattern;
    if (scratch.unicode)
        unicodePattern = buffer.MakeFindPattern(m_text, m_matchCase, m_wholeWords);
    scratch.pattern = scratch.unicode ? &unicodePattern : &m_pattern;
    const LineIndex count = buffer.GetLineCount();
    const bool across = m_acrossLines && buffer.IsText();
    for (LineIndex from = 0; from < count;) {
        LineIndex line = from;
        std::size_t column = 0;
        const bool hit =
            buffer.FindPattern(*scratch.pattern, m_matchCase, line, column, scratch.find);
        if (across)
            FindAcross(buffer, from, hit ? line : count, found, scratch);
        if (!hit)
            break;
        Add(*buffer.GetLinePos(line), line, column, nullptr, found, scratch);
        from = line + 1;
    }
}

// The lines from .. stop - 1, none of which matches by itself, that a match running across
// their end begins in.
void MatchingLines::FindAcross(const CTextBuf& buffer, LineIndex from, LineIndex stop,
                               search::FoundLines& found, Scratch& scratch) const
{
    for (LineIndex line = from; line < stop; ++line) {
        std::size_t column = 0;
        search::MatchSpan span{};
        if (MatchesAcross(buffer, line, column, span, scratch))
            Add(*buffer.GetLinePos(line), line, column, &span, found, scratch);
    }
}

// The line and the lines after it joined by one space each (the directory search reads a line
// end as spaces), as far as a match that begins in the line can reach; true when one does.
bool MatchingLines::MatchesAcross(const CTextBuf& buffer, LineIndex line, std::size_t& column,
                                  search::MatchSpan& span, Scratch& scratch) const
{
    const search::SearchPattern& pattern = *scratch.pattern;
    const std::string_view own = *buffer.GetLinePos(line);
    // A first text without a space lies in the line itself.
    if (!HoldsSpace(pattern.first)
        && search::FindText(Examined(own, scratch), pattern.first) == npos)
        return false;
    std::string& window = scratch.window;
    window.assign(own);
    const std::size_t wanted = own.size() + m_reach;
    for (LineIndex next = line + 1; window.size() < wanted; ++next) {
        const std::string_view* following = buffer.GetLinePos(next);
        if (following == nullptr)
            break;
        window.push_back(' ');
        window.append(following->substr(0, wanted - std::min(wanted, window.size())));
    }
    if (window.size() == own.size())
        return false;
    if (!m_matchCase)
        Fold(window.data(), window.size(), scratch.unicode);
    const std::size_t occurrence = search::FindText(window, pattern.first);
    if (occurrence == npos || occurrence >= own.size())
        return false;
    const std::optional<search::MatchSpan> match =
        search::FindMatchSpan(window, occurrence, pattern);
    if (!match || match->begin >= own.size())
        return false;
    column = match->begin;
    span = {match->begin, std::min(match->end, own.size())};
    return true;
}

void MatchingLines::Add(std::string_view line, LineIndex index, std::size_t column,
                        const search::MatchSpan* across, search::FoundLines& found,
                        Scratch& scratch) const
{
    if (WantsContext())
        scratch.matched.push_back(index);
    if (m_options.most != 0 && found.lines.size() >= m_options.most) {
        ++found.more;
        found.matches += CountMatches(line, column, across, scratch);
        return;
    }
    if (m_pattern.wholeWords && across == nullptr)
        column = WholeWordColumn(line, column, scratch);
    const std::string_view text = KeptText(line);
    search::FoundLine& added = found.lines.emplace_back();
    added.line = index;
    added.column = column;
    added.textBegin = found.texts.size();
    added.textLength = text.size();
    added.spanBegin = found.spans.size();
    found.texts.append(text);
    if (!m_options.spans) {
        ++found.matches;
        return;
    }
    if (across != nullptr)
        found.spans.push_back(*across);
    else
        AddSpans(line, column, found.spans, scratch);
    found.matches += found.spans.size() - added.spanBegin;
    // Spans past the kept text are cut to it or left out.
    while (found.spans.size() > added.spanBegin && found.spans.back().begin >= text.size())
        found.spans.pop_back();
    for (std::size_t i = added.spanBegin; i < found.spans.size(); ++i)
        found.spans[i].end = std::min(found.spans[i].end, text.size());
    added.spanCount = found.spans.size() - added.spanBegin;
}

std::string_view MatchingLines::KeptText(std::string_view line) const
{
    return m_options.longestText == 0 ? line : line.substr(0, m_options.longestText);
}

// The lines around the kept matching lines, each once, in line order; a matching line (kept
// or only counted) is never context.
void MatchingLines::AddContext(const CTextBuf& buffer, search::FoundLines& found,
                               const Scratch& scratch) const
{
    if (!WantsContext())
        return;
    const LineIndex count = buffer.GetLineCount();
    const auto before = static_cast<LineIndex>(m_options.before);
    const auto after = static_cast<LineIndex>(m_options.after);
    LineIndex next = 0; // the first line not looked at yet
    for (const search::FoundLine& kept : found.lines) {
        const LineIndex last = std::min(count - 1, kept.line + after);
        for (LineIndex line = std::max(next, kept.line - before); line <= last; ++line) {
            if (std::binary_search(scratch.matched.begin(), scratch.matched.end(), line))
                continue;
            const std::string_view text = KeptText(*buffer.GetLinePos(line));
            found.context.push_back({line, 0, found.texts.size(), text.size(), found.spans.size(), 0});
            found.texts.append(text);
        }
        next = std::max(next, last + 1);
    }
}

// The matches of a line that is only counted: as many as a kept line would have spans.
std::size_t MatchingLines::CountMatches(std::string_view line, std::size_t column,
                                        const search::MatchSpan* across, Scratch& scratch) const
{
    if (!m_options.spans || across != nullptr)
        return 1;
    if (m_pattern.wholeWords)
        column = WholeWordColumn(line, column, scratch);
    scratch.counted.clear();
    AddSpans(line, column, scratch.counted, scratch);
    return std::max<std::size_t>(scratch.counted.size(), 1);
}

// A find stops at the first occurrence of the text in a line that holds it as a whole word
// somewhere: the line's column is that word's.
std::size_t MatchingLines::WholeWordColumn(std::string_view line, std::size_t column,
                                           Scratch& scratch) const
{
    const std::optional<search::MatchSpan> word =
        search::FindMatchSpan(Examined(line, scratch), column, *scratch.pattern);
    return word ? word->begin : column;
}

void MatchingLines::FindRegexLines(const CTextBuf& buffer, search::FoundLines& found,
                                   Scratch& scratch) const
{
    const LineIndex count = buffer.GetLineCount();
    for (LineIndex from = 0; from < count;) {
        LineIndex line = from;
        std::size_t column = 0;
        if (!buffer.Find(*m_regex, line, column, scratch.find)) {
            if (scratch.find.limitHit)
                found.notice = "the regular expression reached its match limit; the lines after "
                               "line " + std::to_string(from) + " are not listed";
            return;
        }
        Add(*buffer.GetLinePos(line), line, column, nullptr, found, scratch);
        from = line + 1;
    }
}

// Every match in the line from the first text's first occurrence on; a binary row whose match
// runs on into the next row gets the rest of the row from that occurrence.
void MatchingLines::AddSpans(std::string_view text, std::size_t column,
                             std::vector<search::MatchSpan>& spans, Scratch& scratch) const
{
    if (m_regex) {
        m_regex->Regex().AppendMatches(text, column, spans, kMostSpansPerLine);
        return;
    }
    const std::size_t before = spans.size();
    search::AppendMatchSpans(Examined(text, scratch), column, *scratch.pattern, spans,
                             kMostSpansPerLine);
    if (spans.size() == before && column < text.size())
        spans.push_back({column, text.size()});
}

std::string_view MatchingLines::Examined(std::string_view text, Scratch& scratch) const
{
    if (m_matchCase)
        return text;
    scratch.folded.assign(text);
    Fold(scratch.folded.data(), scratch.folded.size(), scratch.unicode);
    return scratch.folded;
}

std::string MatchingLines::LoadNotice(const StreamEnd& end) const
{
    const std::string after = " after line " + std::to_string(end.lines);
    switch (end.end) {
    case CTextBuf::LoadEnd::Complete:
        return {};
    case CTextBuf::LoadEnd::EndMark:
        return "an end-of-file mark (0x1A) at byte " + std::to_string(end.offset)
               + " ends the load" + after;
    case CTextBuf::LoadEnd::LineTooLong:
        return "a line longer than " + std::to_string(m_options.longestLine)
               + " bytes ends the load" + after;
    case CTextBuf::LoadEnd::OutOfMemory:
        return "memory ran out" + after;
    }
    return {};
}

} // namespace text
