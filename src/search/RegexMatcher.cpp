/*
 * Compiles a pattern with PCRE2 and finds or replaces its matches in one line or in a text of many
 * lines. Compile builds the main code and, where the code page is UTF-8, further codes for text
 * that is not valid UTF-8, between which InvalidTextCode chooses. FindInLines picks a way through
 * a text by what the pattern allows, and the searches all end in Run, the one place that calls
 * pcre2_match. PCRE2's working memory belongs to the thread, so threads that use one matcher do
 * not share it.
 */
#include "search/RegexMatcher.h"

#include "platform/CodePage.h"
#include "search/RequiredLiterals.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace search {
namespace {

constexpr std::size_t npos = std::string_view::npos;

// The interpreter's heap for backtracking, in KiB (PCRE2's own default is 20 GB): a pattern that
// needs more on a line gives up there rather than take the machine's memory.
constexpr uint32_t kHeapLimitKiB = 256 << 10;
constexpr std::size_t kFirstJitStack = 32 << 10;

bool IsLineEnd(char c)
{
    return c == '\n' || c == '\r';
}

// What each thread matches with: a JIT stack of its own (PCRE2's 32 KiB default runs out on
// long lines), a match context that hands it over, and match data for the whole match.
class ThreadMatching {
public:
    ThreadMatching()
        : m_stack(pcre2_jit_stack_create(kFirstJitStack, RegexMatcher::kMostJitStack, nullptr)),
          m_context(pcre2_match_context_create(nullptr)),
          m_data(pcre2_match_data_create(1, nullptr))
    {
        pcre2_jit_stack_assign(m_context, nullptr, m_stack);
        pcre2_set_heap_limit(m_context, kHeapLimitKiB);
    }
    ~ThreadMatching()
    {
        pcre2_match_data_free(m_data);
        pcre2_match_context_free(m_context);
        pcre2_jit_stack_free(m_stack);
    }
    ThreadMatching(const ThreadMatching&) = delete;
    ThreadMatching& operator=(const ThreadMatching&) = delete;

    pcre2_match_context* Context() const { return m_context; }
    pcre2_match_data* Data() const { return m_data; }

    // Made at a thread's first match and freed when the thread ends. The thread's next match
    // overwrites the match data, so a span has to be copied out before then, as Run does.
    static ThreadMatching& Mine()
    {
        thread_local ThreadMatching matching;
        return matching;
    }

private:
    pcre2_jit_stack* m_stack;
    pcre2_match_context* m_context;
    pcre2_match_data* m_data;
};

std::string ErrorMessage(int code)
{
    PCRE2_UCHAR buffer[256];
    const int length = pcre2_get_error_message(code, buffer, sizeof buffer);
    return length < 0 ? "error " + std::to_string(code)
                      : std::string(reinterpret_cast<const char*>(buffer), static_cast<std::size_t>(length));
}

// The start of the line that holds the byte at `at`.
std::size_t LineStart(std::string_view text, std::size_t at)
{
    while (at > 0 && !IsLineEnd(text[at - 1]))
        --at;
    return at;
}

// The end (the line end's first byte, or the text's end) of the line that holds `at`.
std::size_t LineEnd(std::string_view text, std::size_t at)
{
    const char* begin = text.data() + at;
    const std::size_t rest = text.size() - at;
    const void* lf = std::memchr(begin, '\n', rest);
    // The CR is looked for before the first LF alone, so a text without CRs is not scanned to its
    // end for each line. In "ab\r\ncd" from 0 the LF is at 2 + 1 and the CR at 2, so the line ends
    // at 2.
    const std::size_t before = lf ? static_cast<std::size_t>(static_cast<const char*>(lf) - begin) : rest;
    const void* cr = std::memchr(begin, '\r', before);
    const std::size_t end = cr ? static_cast<std::size_t>(static_cast<const char*>(cr) - begin) : before;
    return at + end;
}

} // namespace

struct RegexMatcher::Code {
    pcre2_code* code = nullptr;
    bool utf = false;
    bool checksUtf = false; // UTF code that matches text without a validity check of our own

    ~Code() { pcre2_code_free(code); }
};

std::unique_ptr<RegexMatcher::Code> RegexMatcher::CompileCode(std::string_view pattern, uint32_t options,
                                                bool wholeWords, int& error, std::size_t& offset)
{
    pcre2_compile_context* context = pcre2_compile_context_create(nullptr);
    // CR, LF and CRLF each end a line for ^, $ and the dot, in step with IsLineEnd, whatever
    // default PCRE2 was built with.
    pcre2_set_newline(context, PCRE2_NEWLINE_ANYCRLF);
    if (wholeWords)
        pcre2_set_compile_extra_options(context, PCRE2_EXTRA_MATCH_WORD);
    PCRE2_SIZE errorOffset = 0;
    pcre2_code* code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(),
                                     options, &error, &errorOffset, context);
    pcre2_compile_context_free(context);
    offset = errorOffset;
    if (code == nullptr)
        return nullptr;
    pcre2_jit_compile(code, PCRE2_JIT_COMPLETE); // without JIT the interpreter matches
    auto compiled = std::make_unique<RegexMatcher::Code>();
    compiled->code = code;
    compiled->utf = (options & PCRE2_UTF) != 0;
    compiled->checksUtf = (options & PCRE2_MATCH_INVALID_UTF) != 0;
    return compiled;
}

std::shared_ptr<const RegexMatcher> RegexMatcher::Compile(std::string_view pattern,
                                                          const RegexOptions& options,
                                                          RegexError& error)
{
    std::shared_ptr<RegexMatcher> matcher(new RegexMatcher());
    matcher->m_utf8 = platform::ActiveCodePage() == platform::CodePage::Utf8;
    matcher->m_multiline = options.multiline;
    // ^ and $ match at the line ends inside a text, which the searches over many lines at once
    // rely on. With UCP, classes such as \w and \d go by Unicode properties.
    uint32_t common = PCRE2_MULTILINE | PCRE2_UCP;
    if (!options.matchCase)
        common |= PCRE2_CASELESS;
    int code = 0;
    std::size_t offset = 0;
    matcher->m_code = CompileCode(pattern, common | (matcher->m_utf8 ? PCRE2_UTF : 0),
                                  options.wholeWords, code, offset);
    if (!matcher->m_code) {
        // The offset of a pattern compiled as it was typed.
        error = {ErrorMessage(code), offset};
        return nullptr;
    }
    if (matcher->m_utf8) {
        // Bytes as characters of their own, case ignored for ASCII only; a pattern that needs
        // UTF-8 (\x{100}) matches such lines with invalid bytes matching nothing instead.
        matcher->m_invalid = CompileCode(pattern, common | PCRE2_UTF | PCRE2_MATCH_INVALID_UTF,
                                         options.wholeWords, code, offset);
        // This may fail and leave m_bytes null, which InvalidTextCode allows for; the code and
        // offset it sets are not reported.
        matcher->m_bytes = CompileCode(pattern, common & ~PCRE2_UCP, options.wholeWords, code, offset);
    }
    uint32_t least = 0;
    pcre2_pattern_info(matcher->m_code->code, PCRE2_INFO_MINLENGTH, &least);
    // PCRE2 also gives 0 when it worked out no least length, so this can be true of a pattern that
    // has no empty match. That costs speed, not results: FindInLines then rules out FindInStretch.
    matcher->m_matchesEmpty = least == 0;
    RequiredLiterals required = FindRequiredLiterals(pattern, !options.matchCase);
    matcher->m_lineLocal = required.lineLocal;
    matcher->m_literals = LiteralScan::Make(std::move(required.literals), !options.matchCase);
    return matcher;
}

RegexMatcher::~RegexMatcher() = default;

MatchResult RegexMatcher::Run(const Code& code, std::string_view subject, std::size_t from,
                              bool checked, MatchSpan& span, std::uint32_t options) const
{
    const ThreadMatching& matching = ThreadMatching::Mine();
    // With checked, the caller vouches that the subject is valid UTF-8 and that from is not inside
    // a character: PCRE2's own check is left out, and what it does with anything else is
    // undefined. Code compiled with PCRE2_MATCH_INVALID_UTF deals with invalid bytes itself.
    if (code.utf && checked && !code.checksUtf)
        options |= PCRE2_NO_UTF_CHECK;
    const int result = pcre2_match(code.code, reinterpret_cast<PCRE2_SPTR>(subject.data()),
                                   subject.size(), from, options, matching.Data(),
                                   matching.Context());
    if (result == PCRE2_ERROR_NOMATCH)
        return MatchResult::NoMatch;
    // Zero is a match too: the match data has room for one pair, and PCRE2 returns 0 when the
    // pattern's groups do not fit. Errors other than the limits also come out as LimitHit.
    if (result < 0)
        return MatchResult::LimitHit;
    const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(matching.Data());
    span = {ovector[0], ovector[1]};
    return MatchResult::Match;
}

// Of the two readings of text that is not valid UTF-8, the one whose match begins first.
const RegexMatcher::Code& RegexMatcher::InvalidTextCode(std::string_view subject, std::size_t from,
                                                        std::uint32_t options) const
{
    if (!m_bytes)
        return *m_invalid;
    MatchSpan asUtf8{};
    MatchSpan asBytes{};
    const MatchResult utf8 = Run(*m_invalid, subject, from, false, asUtf8, options);
    const MatchResult bytes = Run(*m_bytes, subject, from, false, asBytes, options);
    // A tie goes to the UTF-8 reading, and a run that hit a limit counts as no match. The spans
    // found here are dropped; the caller matches again with the chosen code.
    if (bytes == MatchResult::Match && (utf8 != MatchResult::Match || asBytes.begin < asUtf8.begin))
        return *m_bytes;
    return *m_invalid;
}

bool RegexMatcher::IsValid(std::string_view text) const
{
    // On other code pages any bytes count as valid, so the codes for invalid text, which are
    // compiled for UTF-8 alone, are not reached.
    return !m_utf8 || ValidUtf8Length(text) == text.size();
}

// Where to look next after an empty match. Bytes of the form 10xxxxxx continue a UTF-8 character,
// so from 0 in C3 A9 41 it gives 2. At the text's end it gives one past it, which ends the loop in
// AppendMatches.
std::size_t RegexMatcher::NextCharacter(std::string_view text, std::size_t at) const
{
    ++at;
    if (m_utf8)
        while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80)
            ++at;
    return at;
}

MatchResult RegexMatcher::RunLine(std::string_view line, std::size_t from, bool valid,
                                  MatchSpan& span) const
{
    if (!valid)
        return Run(InvalidTextCode(line, from, 0), line, from, false, span);
    if (m_utf8)
        while (from < line.size() && (static_cast<unsigned char>(line[from]) & 0xC0) == 0x80)
            ++from; // never in the middle of a character
    return Run(*m_code, line, from, true, span);
}

MatchResult RegexMatcher::FindInLine(std::string_view line, std::size_t from, MatchSpan& span) const
{
    // A start at the line's end is allowed, as an empty match such as $ can be there. The line is
    // passed on whole with the offset, so \b and lookbehinds see what stands before from.
    if (from > line.size())
        return MatchResult::NoMatch;
    return RunLine(line, from, IsValid(line), span);
}

void RegexMatcher::AppendMatches(std::string_view line, std::size_t from,
                                 std::vector<MatchSpan>& spans, std::size_t most) const
{
    MatchSpan span{};
    for (std::size_t added = 0; added < most && from <= line.size(); ++added) {
        if (FindInLine(line, from, span) != MatchResult::Match)
            return;
        spans.push_back(span);
        // An empty match would be found again from its own end, so the next try starts one
        // character on. a* in "baa" adds 0-0, 1-3 and 3-3; from is then 4 and the loop ends.
        from = span.end > span.begin ? span.end : NextCharacter(line, span.end);
    }
}

// Tells whether a match begins exactly at `at`: the anchor keeps PCRE2 from moving on to a later
// start, and InvalidTextCode compares the two readings under the same anchor.
MatchResult RegexMatcher::MatchAt(std::string_view line, std::size_t at, MatchSpan& span) const
{
    if (at > line.size())
        return MatchResult::NoMatch;
    const bool valid = IsValid(line);
    if (valid && m_utf8 && at < line.size() && (static_cast<unsigned char>(line[at]) & 0xC0) == 0x80)
        return MatchResult::NoMatch; // no character begins inside another
    return Run(valid ? *m_code : InvalidTextCode(line, at, PCRE2_ANCHORED), line, at, valid, span,
               PCRE2_ANCHORED);
}

MatchResult RegexMatcher::FindInLines(std::string_view text, std::size_t from, MatchSpan& span) const
{
    if (m_multiline)
        return FindAcrossLines(text, from, span);
    if (m_literals)
        return FindByLiterals(text, from, span);
    // FindInStretch passes over matches that begin at a line end, and an empty line has no other
    // place for one, so a pattern such as ^$ has to go line by line. It also runs without PCRE2's
    // check, so the whole text must be valid.
    if (m_lineLocal && !m_matchesEmpty && IsValid(text))
        return FindInStretch(text, from, span);
    return FindLineByLine(text, from, span);
}

// Each line that holds a literal, alone.
MatchResult RegexMatcher::FindByLiterals(std::string_view text, std::size_t from,
                                         MatchSpan& span) const
{
    for (std::size_t at = from; at < text.size();) {
        const std::size_t hit = m_literals->Find(text, at);
        if (hit == npos)
            return MatchResult::NoMatch;
        // from may lie inside a line, and what stands before it is then left out. In "xx\nab foo"
        // with the literal foo and from 0, the hit at 6 gives the line from 3 to 9.
        const std::size_t begin = std::max(LineStart(text, hit), at);
        const std::size_t end = LineEnd(text, hit);
        const MatchResult result = FindInLine(text.substr(begin, end - begin), 0, span);
        if (result != MatchResult::NoMatch) {
            // Back to offsets in the text: 3-6 in that line becomes 6-9. A limit hit is returned
            // too, not passed over as a line without a match.
            span = {span.begin + begin, span.end + begin};
            return result;
        }
        at = end + 1;
    }
    return MatchResult::NoMatch;
}

// PCRE2 over all the lines (valid text), each match only a candidate: the line it begins in
// decides alone, as a match may run on into the next line.
MatchResult RegexMatcher::FindInStretch(std::string_view text, std::size_t from,
                                        MatchSpan& span) const
{
    for (std::size_t at = from; at < text.size();) {
        MatchSpan candidate{};
        const MatchResult result = Run(*m_code, text, at, true, candidate);
        if (result != MatchResult::Match)
            return result;
        // A match at the very end of the text begins in no line's text; this also keeps the index
        // below inside the text.
        if (candidate.begin >= text.size())
            return MatchResult::NoMatch;
        if (IsLineEnd(text[candidate.begin])) {
            at = candidate.begin + 1; // it begins in no line's text
            continue;
        }
        const std::size_t begin = std::max(LineStart(text, candidate.begin), at);
        const std::size_t end = LineEnd(text, candidate.begin);
        // A part of valid text cut at line ends is valid too, so the line is not checked again.
        const MatchResult inLine = RunLine(text.substr(begin, end - begin), 0, true, span);
        if (inLine != MatchResult::NoMatch) {
            span = {span.begin + begin, span.end + begin};
            return inLine;
        }
        at = end + 1;
    }
    return MatchResult::NoMatch;
}

MatchResult RegexMatcher::FindLineByLine(std::string_view text, std::size_t from,
                                         MatchSpan& span) const
{
    // An empty text counts as one empty line, so ^$ matches it, while a line end that closes the
    // text opens no further line: "a\n" is one line.
    for (std::size_t begin = from; begin < text.size() || (begin == 0 && text.empty());) {
        const std::size_t end = LineEnd(text, begin);
        const MatchResult result = FindInLine(text.substr(begin, end - begin), 0, span);
        if (result != MatchResult::NoMatch) {
            span = {span.begin + begin, span.end + begin};
            return result;
        }
        // Keeps text[end] below inside the text, and ends the loop for an empty text, where begin
        // would stay 0.
        if (end >= text.size())
            break;
        // CRLF is stepped over whole, or ^$ would find an empty line between the CR and the LF of
        // "a\r\nb".
        begin = end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
    }
    return MatchResult::NoMatch;
}

MatchResult RegexMatcher::FindAcrossLines(std::string_view text, std::size_t from,
                                          MatchSpan& span) const
{
    // Spares checking and matching the whole text when no literal is in it.
    if (m_literals && m_literals->Find(text, from) == npos)
        return MatchResult::NoMatch;
    const bool valid = IsValid(text);
    return Run(valid ? *m_code : InvalidTextCode(text, from, 0), text, from, valid, span);
}

// Replaces the first match at or after from and returns the whole line, the part before from
// included. Without a match it returns nothing and clears error; when PCRE2 fails it returns
// nothing and error says why.
std::optional<std::string> RegexMatcher::ReplaceInLine(std::string_view line, std::size_t from,
                                                       std::string_view replacement,
                                                       std::string& error) const
{
    const bool valid = IsValid(line);
    const Code& code = valid ? *m_code : InvalidTextCode(line, from, 0);
    // A group that took no part in the match is put in as empty rather than failing the call. With
    // the check off, the replacement has to be valid UTF-8 as well as the line.
    const uint32_t options = PCRE2_SUBSTITUTE_OVERFLOW_LENGTH | PCRE2_SUBSTITUTE_UNSET_EMPTY
                             | (code.utf && valid && !code.checksUtf ? PCRE2_NO_UTF_CHECK : 0);
    const ThreadMatching& matching = ThreadMatching::Mine();
    std::string result(line.size() + replacement.size() + 16, '\0');
    for (int attempt = 0; attempt < 2; ++attempt) {
        PCRE2_SIZE length = result.size();
        // No match data is passed, so PCRE2 makes its own with room for the pattern's groups,
        // which the replacement may refer to; the thread's holds the whole match alone.
        const int replaced = pcre2_substitute(
            code.code, reinterpret_cast<PCRE2_SPTR>(line.data()), line.size(), from, options,
            nullptr, matching.Context(), reinterpret_cast<PCRE2_SPTR>(replacement.data()),
            replacement.size(), reinterpret_cast<PCRE2_UCHAR*>(result.data()), &length);
        if (replaced == PCRE2_ERROR_NOMEMORY) {
            result.resize(length); // the length it needs
            continue;
        }
        if (replaced < 0) {
            error = ErrorMessage(replaced);
            return std::nullopt;
        }
        if (replaced == 0) {
            error.clear();
            return std::nullopt;
        }
        // On success length leaves out the closing zero, while the length PCRE2 asks for when the
        // buffer is too small counts it.
        result.resize(length);
        return result;
    }
    error = ErrorMessage(PCRE2_ERROR_NOMEMORY);
    return std::nullopt;
}

// The length of the longest beginning of text that is valid UTF-8, which is its size when all of
// it is. A character cut off at the end does not count: 61 C3 gives 1.
std::size_t ValidUtf8Length(std::string_view text)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t size = text.size();
    std::size_t i = 0;
    while (i < size) {
#if defined(__SSE2__)
        // Runs of ASCII sixteen bytes at a time.
        while (i + 16 <= size
               && _mm_movemask_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i))) == 0)
            i += 16;
        // The run can end exactly at the text's end, as with 32 ASCII bytes, and bytes[i] would
        // then lie past it.
        if (i >= size)
            break;
#endif
        const unsigned char lead = bytes[i];
        if (lead < 0x80) {
            ++i;
            continue;
        }
        std::size_t length = 0;
        // The bounds of the second byte, the one that some lead bytes narrow; the bytes after it
        // may be anything from 80 to BF.
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            if (lead == 0xE0)
                low = 0xA0; // no overlong forms
            else if (lead == 0xED)
                high = 0x9F; // no surrogates
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            if (lead == 0xF0)
                low = 0x90;
            else if (lead == 0xF4)
                high = 0x8F; // nothing past U+10FFFF
        } else {
            return i;
        }
        // The length is tested first, so the bytes read from here on are inside the text. E0 80 80
        // stops at its second byte, as 80 is below A0.
        if (i + length > size || bytes[i + 1] < low || bytes[i + 1] > high)
            return i;
        for (std::size_t k = 2; k < length; ++k)
            if ((bytes[i + k] & 0xC0) != 0x80)
                return i;
        i += length;
    }
    return size;
}

} // namespace search
