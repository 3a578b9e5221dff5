#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace text {

// The record test of the record tools: whether a line holds a text, taken literally (no
// distance form, no escape), anywhere in the line or at a fixed column.
//
// At column c (1-based) the examined text is the part of the line from column c on, at most as
// long as the text: the line holds the text when columns c .. c + length - 1 exist and equal it.
// A line shorter than c - 1 characters has nothing at column c. With whole words the examined
// text must also hold the text as one of its space-delimited words. Without whole words an empty
// text is held by every line (at a column, by every line of at least c - 1 characters); with
// whole words by none. Lines decoded from UTF-16 (latinLetters) are folded as the file search
// folds them: with the Latin-1 letters too (platform::UpperCaseLatinInPlace).
class RecordTest {
public:
    // column 0 means anywhere in the line.
    RecordTest(std::string_view text, bool matchCase, std::size_t column, bool wholeWords,
               bool latinLetters = false);

    bool Holds(std::string_view line);

private:
    std::string m_text; // folded to upper case unless case matters
    bool m_matchCase;
    std::size_t m_column;
    bool m_wholeWords;
    bool m_latinLetters;
    std::string m_folded; // reused copy of an examined text for the whole-word test
};

} // namespace text
