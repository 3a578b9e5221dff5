#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace search {
class Matcher;
class RegexMatcher;
} // namespace search

namespace text {

// The record test of the record tools: whether a line holds a text, taken literally (no
// distance form, no escape), anywhere in the line or at a fixed column.
//
// At column c (1-based) the examined text is the part of the line from column c on, at most as
// long as the text: the line holds the text when columns c .. c + length - 1 exist and equal it.
// A line shorter than c - 1 characters has nothing at column c. With whole words the examined
// text must also hold the text as one of its space-delimited words. Without whole words an empty
// text is held by every line (at a column, by every line of at least c - 1 characters); with
// whole words by none. Lines decoded from the file's encoding (decodedLetters) are folded as the file search
// folds them: by Unicode's rules (platform::UpperCaseUnicodeInPlace).
//
// A regular expression (RecordTest::For) holds a line when it matches in it (with a column: a
// match that begins at that column); whole words are the expression's own.
//
// Lines read one after another from one stretch of memory (as LineStream reads them) can be
// tested with a look at what follows them: one search over the stretch then answers for every
// line before the text's next occurrence. The load changes a line only by bringing in spaces
// (tabs, control bytes), so for a text without spaces or control bytes a line whose bytes as
// read do not hold the text does not hold it after the load's changes either.
class RecordTest {
public:
    // Where a line stands among those after it: its bytes as read are the first `length` bytes
    // of `stretch`, which runs on over the following lines; later lines come later in it.
    struct Stretch {
        std::string_view stretch;
        std::size_t length = 0;
    };

    // column 0 means anywhere in the line.
    RecordTest(std::string_view text, bool matchCase, std::size_t column, bool wholeWords,
               bool decodedLetters = false);

    // The test of a search text as the matcher reads it (either syntax).
    static RecordTest For(const search::Matcher& matcher, std::size_t column,
                          bool decodedLetters = false);

    bool Holds(std::string_view line);
    // The same for a line of a stretch.
    bool Holds(std::string_view line, Stretch where);
    // Lines on which the regular expression gave up (its match limit), counted as not holding it.
    std::size_t LimitHits() const { return m_limitHits; }

private:
    std::size_t Find(std::string_view haystack) const;
    bool RegexHolds(std::string_view line);

    std::string m_text; // folded to upper case unless case matters
    bool m_matchCase;
    std::size_t m_column;
    bool m_wholeWords;
    bool m_decodedLetters;
    std::string m_folded; // reused copy of an examined text for the whole-word test
    bool m_looksAhead;    // the text holds no space and no control byte
    // The stretch of the last line tested in one, and the text's first occurrence from that
    // line's start on (the stretch's end for none).
    const char* m_stretchBegin = nullptr;
    const char* m_stretchEnd = nullptr;
    const char* m_nextHit = nullptr;
    std::shared_ptr<const search::RegexMatcher> m_regex;
    std::size_t m_limitHits = 0;
};

} // namespace text
