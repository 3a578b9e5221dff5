/*
 * Matches a text against an ignore pattern by backtracking. Match walks pattern and text together,
 * one byte of text at a time, and at an asterisk hands over to MatchStars, which calls Match again
 * for the rest of the pattern at each place the asterisks could end. A fit counts only when
 * pattern and text run out together, except that a closing "**" takes all that is left. As the
 * unit is a byte, "?" takes one byte of a multi-byte UTF-8 character.
 */
#include "search/IgnoreGlob.h"

#include <algorithm>
#include <cctype>

namespace search {
namespace {

using Iterator = std::string_view::const_iterator;

// The named classes of a bracket expression.
bool InClass(std::string_view name, unsigned char c)
{
    struct Named {
        std::string_view name;
        int (*test)(int);
    };
    static constexpr Named kClasses[] = {
        {"alnum", [](int x) { return std::isalnum(x); }},
        {"alpha", [](int x) { return std::isalpha(x); }},
        {"blank", [](int x) { return std::isblank(x); }},
        {"cntrl", [](int x) { return std::iscntrl(x); }},
        {"digit", [](int x) { return std::isdigit(x); }},
        {"graph", [](int x) { return std::isgraph(x); }},
        {"lower", [](int x) { return std::islower(x); }},
        {"print", [](int x) { return std::isprint(x); }},
        {"punct", [](int x) { return std::ispunct(x); }},
        {"space", [](int x) { return std::isspace(x); }},
        {"upper", [](int x) { return std::isupper(x); }},
        {"xdigit", [](int x) { return std::isxdigit(x); }},
    };
    // The tests are the C library's and follow its current locale. They need the value of an
    // unsigned char, which c already is; an unknown class name holds nothing.
    for (const Named& named : kClasses)
        if (named.name == name)
            return named.test(c) != 0;
    return false;
}

// The bracket expression that starts at p (at its "["): whether c is in its set; end is set
// past its "]", or left at p when it has no closing "]".
bool MatchBracket(Iterator p, Iterator patternEnd, unsigned char c, Iterator& end)
{
    // An end still equal to p tells Match that the bracket never closed, which the result alone
    // could not, as false also means "not in the set".
    end = p;
    Iterator i = p + 1;
    bool negated = false;
    if (i != patternEnd && (*i == '!' || *i == '^')) {
        negated = true;
        ++i;
    }
    bool found = false;
    bool first = true;
    // A "]" in first place, also after "!" or "^", is a member: "[]a]" holds "]" and "a".
    while (i != patternEnd && (*i != ']' || first)) {
        first = false;
        if (*i == '[' && i + 1 != patternEnd && i[1] == ':') {
            const Iterator nameBegin = i + 2;
            Iterator nameEnd = nameBegin;
            while (nameEnd + 1 < patternEnd && !(nameEnd[0] == ':' && nameEnd[1] == ']'))
                ++nameEnd;
            // Without a closing ":]" the "[" falls through and is taken as an ordinary member.
            if (nameEnd + 1 < patternEnd) {
                found |= InClass(std::string_view(&*nameBegin, nameEnd - nameBegin), c);
                i = nameEnd + 2;
                continue;
            }
        }
        unsigned char low = static_cast<unsigned char>(*i);
        if (low == '\\' && i + 1 != patternEnd)
            low = static_cast<unsigned char>(*++i);
        ++i;
        unsigned char high = low;
        // A "-" makes a range only with a member after it: "[a-c]" runs from a to c, "[a-]" holds
        // "a" and "-".
        if (i + 1 < patternEnd && *i == '-' && i[1] != ']') {
            ++i;
            high = static_cast<unsigned char>(*i);
            if (high == '\\' && i + 1 != patternEnd)
                high = static_cast<unsigned char>(*++i);
            ++i;
        }
        // No early return on a hit: the loop has to reach the closing "]" to set end. A range
        // written backwards, such as "z-a", holds nothing.
        found |= c >= low && c <= high;
    }
    if (i == patternEnd)
        return false;
    end = i + 1;
    return found != negated;
}

// One pattern and one text, held as iterators into the caller's views, which must outlive the
// object. The pattern's beginning is kept so that MatchStars can tell whether a run of asterisks
// opens it.
class Glob {
public:
    Glob(std::string_view pattern, std::string_view text)
        : m_patternBegin(pattern.begin()), m_patternEnd(pattern.end()), m_textEnd(text.end())
    {
    }

    // Whether the pattern from p on fits the whole text from t on; both must come from the views
    // given to the constructor.
    bool Match(Iterator p, Iterator t) const
    {
        while (p != m_patternEnd) {
            if (*p == '*')
                return MatchStars(p, t);
            if (t == m_textEnd)
                return false;
            const unsigned char c = static_cast<unsigned char>(*t);
            if (*p == '?') {
                if (c == '/')
                    return false;
                ++p;
            } else if (*p == '[') {
                Iterator end;
                // The slash is refused whatever the set says, so "[!a]" does not fit "/".
                const bool in = MatchBracket(p, m_patternEnd, c, end);
                // A "[" without its "]" leaves the pattern fitting nothing.
                if (end == p || !in || c == '/')
                    return false;
                p = end;
            } else {
                // An escaping backslash is skipped and the next byte compared as it stands; as the
                // pattern's last byte it is compared itself.
                if (*p == '\\' && p + 1 != m_patternEnd)
                    ++p;
                if (static_cast<unsigned char>(*p) != c)
                    return false;
                ++p;
            }
            ++t;
        }
        return t == m_textEnd;
    }

private:
    // At a run of asterisks: "**" alone between slashes takes whole folders, any other run one
    // name's worth of characters.
    bool MatchStars(Iterator p, Iterator t) const
    {
        const Iterator stars = p;
        while (p != m_patternEnd && *p == '*')
            ++p;
        // The test for the pattern's beginning comes first, because stars[-1] may not be read
        // there.
        const bool alone = (stars == m_patternBegin || stars[-1] == '/')
                           && (p == m_patternEnd || *p == '/');
        if (p - stars >= 2 && alone) {
            if (p == m_patternEnd)
                return true;
            ++p; // "**/": no folder, or any run of them
            for (Iterator from = t;; ++from) {
                if (Match(p, from))
                    return true;
                from = std::find(from, m_textEnd, '/');
                if (from == m_textEnd)
                    return false;
            }
        }
        // Tries the shortest run first. The end and the slash are checked only after Match, so the
        // run may be empty or reach right up to either: "a*" fits "a" and "abc", but not "a/b".
        for (Iterator from = t;; ++from) {
            if (Match(p, from))
                return true;
            if (from == m_textEnd || *from == '/')
                return false;
        }
    }

    const Iterator m_patternBegin;
    const Iterator m_patternEnd;
    const Iterator m_textEnd;
};

} // namespace

bool MatchIgnoreGlob(std::string_view pattern, std::string_view text)
{
    return Glob(pattern, text).Match(pattern.begin(), text.begin());
}

} // namespace search
