/*
 * Derives from a regular expression's text the strings of which a match must hold at least one, so
 * that a byte search can rule out text before the regex engine runs. One cursor walks the pattern:
 * characters standing for themselves grow a run, items of variable text end it, and the longest
 * run becomes the literal of its top-level alternative. Groups are read by recursion on the same
 * cursor and run, so a run can pass through parentheses. Syntax the reader does not follow sets a
 * flag that stops the loops and yields an empty result, since a missing literal costs only speed
 * while a wrong one would lose matches.
 */
#include "search/RequiredLiterals.h"

#include <cstddef>

namespace search {
namespace {

constexpr std::size_t npos = std::string_view::npos;

// Plain range tests ignore the locale and stay defined for bytes from 0x80 up, which may be
// negative as char and must not be given to std::isdigit that way.
bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool IsAsciiAlnum(char c)
{
    return IsDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The bytes of the UTF-8 character that starts with lead (one for a byte that starts none).
std::size_t CharacterLength(char lead)
{
    // Where char is signed, bytes from 0x80 up are negative and would fail the comparisons below
    // without this cast.
    const auto byte = static_cast<unsigned char>(lead);
    if (byte >= 0xF0)
        return 4;
    if (byte >= 0xE0)
        return 3;
    return byte >= 0xC0 ? 2 : 1;
}

// The length takes in a trailing lazy or possessive mark, so "+?" counts 2 and adding it to the
// cursor passes the whole quantifier.
struct Quantifier {
    std::size_t length = 0; // 0: none
    bool optional = false;  // its least count is 0
};

// Reads the pattern once, front to back, keeping the longest run of required literal characters
// of each top-level alternative.
class PatternReader {
public:
    PatternReader(std::string_view pattern, bool caseless) : m_pattern(pattern), m_caseless(caseless)
    {
    }

    // Works once per reader, because the cursor is left where reading stopped and is not reset.
    RequiredLiterals Read()
    {
        RequiredLiterals found;
        for (;;) {
            std::string run;
            std::string best;
            ReadSequence(m_pattern.size(), true, run, best);
            Finish(run, best);
            if (m_gaveUp)
                return {};
            // A match through this alternative need hold no known text, so the literals of the
            // other alternatives can no longer rule a line out and are dropped too.
            if (best.empty()) {
                found.literals.clear();
                break;
            }
            found.literals.push_back(std::move(best));
            // Tested before the bar is stepped over, so "foo|" goes round once more, reads an
            // empty second alternative and ends with no literals.
            if (m_at >= m_pattern.size())
                break;
            ++m_at; // the '|'
        }
        found.lineLocal = m_lineLocal;
        return found;
    }

private:
    // Reads past the end give a NUL, which lets callers look ahead without bounds checks; a real
    // NUL in the pattern looks the same as the end.
    char At(std::size_t at) const { return at < m_pattern.size() ? m_pattern[at] : '\0'; }

    static void Finish(std::string& run, std::string& best)
    {
        // Strictly longer, so of two runs of equal length the earlier one stays.
        if (run.size() > best.size())
            best = run;
        run.clear();
    }

    // Moving the cursor to the end makes the reading loops finish; Read then sees the flag and
    // discards what was collected so far.
    void GiveUp()
    {
        m_gaveUp = true;
        m_lineLocal = false;
        m_at = m_pattern.size();
    }

    // Items from m_at up to end (or, at the top level, up to a '|').
    void ReadSequence(std::size_t end, bool topLevel, std::string& run, std::string& best)
    {
        while (m_at < end && !m_gaveUp) {
            const char c = m_pattern[m_at];
            // Inside a group no bar reaches this loop: ReadGroup skips a group with a bar of its
            // own, and bars nested deeper belong to inner calls.
            if (topLevel && c == '|')
                return;
            if (c == '(') {
                ReadGroup(run, best);
            } else if (c == '[') {
                m_at = ClassEnd(m_at);
                BreakItem(run, best);
            } else if (c == '.' || c == '^' || c == '$') {
                ++m_at;
                BreakItem(run, best);
            } else if (c == '\\') {
                ReadEscape(run, best);
            } else {
                AddCharacter(m_at, CharacterLength(c), run, best);
            }
        }
    }

    // After an item that is no literal: the run ends, and any quantifier goes with the item.
    void BreakItem(std::string& run, std::string& best)
    {
        Finish(run, best);
        SkipQuantifier();
    }

    void SkipQuantifier()
    {
        m_at += ReadQuantifier(m_at).length;
    }

    // One character of the pattern, standing for itself.
    void AddCharacter(std::size_t at, std::size_t length, std::string& run, std::string& best)
    {
        // Taken from the given index, not the cursor, because for an escape such as "\." the
        // character sits one past the backslash.
        m_at = at + length;
        const Quantifier quantifier = ReadQuantifier(m_at);
        m_at += quantifier.length;
        const char c = m_pattern[at];
        // Ignoring case, k and s also match the non-ASCII Kelvin sign and long s under Unicode
        // rules, so a search for ASCII letters could miss them. "Task" therefore gives "TA": s and
        // k both break the run.
        const bool literal = c != '\n' && c != '\r'
                             && (!m_caseless || (length == 1 && static_cast<unsigned char>(c) < 0x80
                                                 && c != 'k' && c != 'K' && c != 's' && c != 'S'));
        // The character may be absent from a match, so it joins no run: "colou?r" leaves "colo"
        // and "r", and "colo" wins.
        if (!literal || quantifier.optional) {
            Finish(run, best);
            return;
        }
        // Literals for a caseless pattern are stored in upper case, and only ASCII bytes get this
        // far in that mode.
        for (std::size_t i = 0; i < length; ++i) {
            const char byte = m_pattern[at + i];
            run.push_back(m_caseless && byte >= 'a' && byte <= 'z' ? static_cast<char>(byte - 32) : byte);
        }
        if (quantifier.length > 0)
            Finish(run, best); // repeated: what follows need not come right after it
    }

    // *, +, ?, {n}, {n,}, {n,m}, with a lazy or possessive mark.
    Quantifier ReadQuantifier(std::size_t at)
    {
        Quantifier quantifier;
        const char c = At(at);
        std::size_t length = 0;
        if (c == '*' || c == '?') {
            quantifier.optional = true;
            length = 1;
        } else if (c == '+') {
            length = 1;
        } else if (c == '{') {
            std::size_t i = at + 1;
            const std::size_t digits = i;
            while (IsDigit(At(i)))
                ++i;
            if (i == digits)
                return quantifier; // "{" and "{,n}" stand for themselves
            // A least count written only with zeros makes the item optional: "{0,3}" and "{00}"
            // do, "{10}" does not.
            quantifier.optional = std::string_view(m_pattern).substr(digits, i - digits)
                                      .find_first_not_of('0') == npos;
            if (At(i) == ',') {
                ++i;
                while (IsDigit(At(i)))
                    ++i;
            }
            // Without the closing brace this is no quantifier, so the optional flag set above is
            // thrown away and the brace is read as an ordinary character.
            if (At(i) != '}')
                return {};
            length = i + 1 - at;
        } else {
            return quantifier;
        }
        if (At(at + length) == '?') {
            ++length;
        } else if (At(at + length) == '+') {
            ++length;
            m_lineLocal = false; // possessive: it keeps what it took, even across a line end
        }
        quantifier.length = length;
        return quantifier;
    }

    // The index after the class that starts at `at`.
    std::size_t ClassEnd(std::size_t at)
    {
        std::size_t i = at + 1;
        if (At(i) == '^')
            ++i;
        // A bracket right after the opening, or after its ^, is a member and does not close the
        // class: "[]a]" ends at index 4.
        if (At(i) == ']')
            ++i;
        while (i < m_pattern.size()) {
            if (m_pattern[i] == '\\') {
                // Quoting could hide a closing bracket, so the end of the class cannot be told
                // from here.
                if (At(i + 1) == 'Q')
                    return GiveUpAt();
                i += 2;
            } else if (m_pattern[i] == '[' && At(i + 1) == ':') {
                // Passes a name such as "[:alpha:]" whole, so that its bracket does not end the
                // outer class.
                const std::size_t close = m_pattern.find(":]", i + 2);
                i = close == npos ? i + 1 : close + 2;
            } else if (m_pattern[i] == ']') {
                return i + 1;
            } else {
                ++i;
            }
        }
        return GiveUpAt();
    }

    std::size_t GiveUpAt()
    {
        GiveUp();
        return m_pattern.size();
    }

    // The index of the ')' that closes the group opened at `open`, noting in topBar whether
    // the group itself holds a '|'.
    std::size_t GroupEnd(std::size_t open, bool& topBar)
    {
        topBar = false;
        int depth = 0;
        for (std::size_t i = open + 1; i < m_pattern.size();) {
            const char c = m_pattern[i];
            // Escapes and classes are stepped over whole, so the parentheses in "\)" and "[)]" do
            // not count.
            if (c == '\\') {
                if (At(i + 1) == 'Q')
                    return GiveUpAt();
                i += 2;
            } else if (c == '[') {
                i = ClassEnd(i);
            } else if (c == '(') {
                ++depth;
                ++i;
            } else if (c == ')') {
                // At depth 0 this closes the group asked about; otherwise it closes a nested one.
                // In "(a(b|c)d)" the bar is met at depth 1 and leaves topBar false.
                if (depth-- == 0)
                    return i;
                ++i;
            } else {
                topBar = topBar || (c == '|' && depth == 0);
                ++i;
            }
        }
        return GiveUpAt();
    }

    void ReadGroup(std::string& run, std::string& best)
    {
        const std::size_t open = m_at;
        std::size_t content = open + 1;
        bool lookingAround = false;
        if (At(open + 1) == '*') {
            GiveUp(); // a verb
            return;
        }
        if (At(open + 1) == '?') {
            const char kind = At(open + 2);
            const char next = At(open + 3);
            if (kind == ':') {
                content = open + 3;
            } else if (kind == '#') {
                const std::size_t close = m_pattern.find(')', open);
                m_at = close == npos ? m_pattern.size() : close + 1;
                // Lookbehind has to be tested before names, since "(?<=" and "(?<!" begin like
                // "(?<name>".
                return;
            } else if (kind == '=' || kind == '!' || kind == '>'
                       || (kind == '<' && (next == '=' || next == '!'))) {
                lookingAround = true;
            } else if (kind == '<' || kind == '\'' || (kind == 'P' && next == '<')) {
                const std::size_t name = open + (kind == 'P' ? 4 : 3);
                const std::size_t close = m_pattern.find(kind == '\'' ? '\'' : '>', name);
                if (close == npos) {
                    GiveUp();
                    return;
                }
                content = close + 1;
            } else if (kind == '|') {
                content = open + 3; // branch reset: its '|' makes it no run of the sequence
            } else {
                GiveUp(); // inline options, conditions, recursion, callouts
                return;
            }
        }
        bool topBar = false;
        const std::size_t close = GroupEnd(open, topBar);
        if (m_gaveUp)
            return;
        m_at = close + 1;
        if (lookingAround) {
            // A lookaround can examine text beyond the line, and an atomic group keeps what it
            // took. Their content is skipped, as text that is looked at or forbidden need not be
            // in the match.
            m_lineLocal = false;
            BreakItem(run, best);
            return;
        }
        const Quantifier quantifier = ReadQuantifier(m_at);
        // No single text is sure to come from such a group, so it acts as a gap: "x(ab|cd)yz"
        // gives "yz".
        if (topBar || quantifier.optional) {
            BreakItem(run, best);
            return;
        }
        const std::size_t after = m_at + quantifier.length;
        // Goes back into the group, whose end is now known. Unquantified, "ab(cd)ef" gives
        // "abcdef"; with a + after the group the run is cut on both sides and "ab" is kept.
        m_at = content;
        if (quantifier.length > 0)
            Finish(run, best);
        ReadSequence(close, false, run, best);
        if (quantifier.length > 0)
            Finish(run, best);
        // Passes the closing parenthesis and quantifier. If the content gave up, this moves the
        // cursor back from the end, but the flag still stops the callers' loops.
        m_at = after;
    }

    // The escape at m_at (a backslash).
    void ReadEscape(std::string& run, std::string& best)
    {
        const std::size_t at = m_at;
        const char e = At(at + 1);
        if (e == '\0') {
            GiveUp();
            return;
        }
        // A backslash before anything but an ASCII letter or digit makes it literal, so "a\.b"
        // gives "a.b".
        if (!IsAsciiAlnum(e)) {
            AddCharacter(at + 1, CharacterLength(e), run, best);
            return;
        }
        m_at = at + 2;
        switch (e) {
        case 'd': case 'D': case 'w': case 'W': case 's': case 'S': case 'h': case 'H':
        case 'v': case 'V': case 'R': case 'X': case 'C': case 'b': case 'B':
        case 'a': case 'e': case 'f': case 'n': case 'r': case 't':
            break;
        case 'A': case 'z': case 'Z': case 'G': case 'K':
            // These depend on where the subject or the search starts or ends, or move the match's
            // start, so running over many lines at once could differ from running on one.
            m_lineLocal = false;
            break;
        case 'N': case 'o':
            SkipBraced();
            break;
        case 'p': case 'P':
            // Without braces the property is a single letter, as in "\pL".
            if (!SkipBraced())
                ++m_at;
            break;
        case 'x':
            if (!SkipBraced())
                for (int i = 0; i < 2 && std::string_view("0123456789abcdefABCDEF").find(At(m_at)) != npos && At(m_at) != '\0'; ++i)
                    ++m_at;
            break;
        case 'c':
            ++m_at;
            break;
        case 'g': case 'k':
            SkipReference(e == 'g');
            break;
        default:
            // Only a lone digit is taken as a back reference; "\12" could also be an octal code,
            // so it gives up.
            if (e >= '1' && e <= '9' && !IsDigit(At(m_at)))
                break; // a back reference
            GiveUp(); // octal codes, \Q..\E and letters of no meaning
            return;
        }
        BreakItem(run, best);
    }

    // A "{...}" at m_at, skipped; false when there is none.
    bool SkipBraced()
    {
        if (At(m_at) != '{')
            return false;
        const std::size_t close = m_pattern.find('}', m_at);
        m_at = close == npos ? m_pattern.size() : close + 1;
        return true;
    }

    // What follows \g or \k: {name}, <name>, 'name', or (\g) a signed number.
    void SkipReference(bool numbered)
    {
        const char open = At(m_at);
        const char close = open == '{' ? '}' : open == '<' ? '>' : open == '\'' ? '\'' : '\0';
        if (close != '\0') {
            if (numbered && open != '{')
                m_lineLocal = false; // a subroutine call
            const std::size_t end = m_pattern.find(close, m_at + 1);
            m_at = end == npos ? m_pattern.size() : end + 1;
            return;
        }
        if (At(m_at) == '+' || At(m_at) == '-')
            ++m_at;
        while (IsDigit(At(m_at)))
            ++m_at;
    }

    // A view, so the pattern's characters must outlive the reader.
    std::string_view m_pattern;
    bool m_caseless;
    std::size_t m_at = 0;
    bool m_gaveUp = false;
    // Starts true and is only ever cleared, so one construct that depends on more than its line
    // settles it.
    bool m_lineLocal = true;
};

} // namespace

// With caseless set, the literals come back in upper case and the search for them must ignore
// ASCII case.
RequiredLiterals FindRequiredLiterals(std::string_view pattern, bool caseless)
{
    return PatternReader(pattern, caseless).Read();
}

} // namespace search
