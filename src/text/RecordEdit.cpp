/*
 * Turns one line into a keep, drop or replace decision for the record tools. The factories fix the
 * tool and its settings; both call operators lead to Apply, which asks the record test about the
 * line where the tool needs it and writes a new line only for a replacement. The test keeps state
 * between calls, so lines given with a stretch go in their order, and one object must not serve
 * two threads at once.
 */
#include "text/RecordEdit.h"

#include "search/Matcher.h"

namespace text {

RecordEdit RecordEdit::DeleteRecords(std::string_view text, bool matchCase, std::size_t column,
                                     bool wholeWords, bool wanted, bool decodedLetters)
{
    return DeleteRecords(search::Matcher::Plain(text, matchCase, wholeWords), column, wanted,
                         decodedLetters);
}

RecordEdit RecordEdit::DeleteRecords(const search::Matcher& matcher, std::size_t column,
                                     bool wanted, bool decodedLetters)
{
    RecordEdit edit(Tool::DeleteRecords, RecordTest::For(matcher, column, decodedLetters));
    edit.m_wanted = wanted;
    return edit;
}

RecordEdit RecordEdit::ReplaceColumns(std::size_t start, std::size_t end, std::string_view text,
                                      bool matchCase, bool wholeWords,
                                      std::string_view replacement, std::size_t column,
                                      bool decodedLetters)
{
    return ReplaceColumns(start, end, search::Matcher::Plain(text, matchCase, wholeWords),
                          replacement, column, decodedLetters);
}

RecordEdit RecordEdit::ReplaceColumns(std::size_t start, std::size_t end,
                                      const search::Matcher& matcher,
                                      std::string_view replacement, std::size_t column,
                                      bool decodedLetters)
{
    RecordEdit edit(Tool::ReplaceColumns, RecordTest::For(matcher, column, decodedLetters));
    // An empty text chooses every line, and Apply then skips the test altogether.
    edit.m_everyLine = matcher.Text().empty();
    edit.m_start = start;
    edit.m_end = end;
    edit.m_replacement = replacement;
    return edit;
}

RecordEdit RecordEdit::RecordLength(std::size_t n)
{
    // Length alone decides here: the empty test only fills the member, and Apply never asks it.
    RecordEdit edit(Tool::RecordLength, RecordTest({}, true, 0, false));
    edit.m_length = n;
    return edit;
}

LineStore::Edit RecordEdit::operator()(std::string_view line, std::string& replacement)
{
    return Apply(line, replacement, nullptr);
}

LineStore::Edit RecordEdit::operator()(std::string_view line, std::string& replacement,
                                       RecordTest::Stretch where)
{
    return Apply(line, replacement, &where);
}

LineStore::Edit RecordEdit::Apply(std::string_view line, std::string& replacement,
                                  const RecordTest::Stretch* where)
{
    using Edit = LineStore::Edit;
    switch (m_tool) {
    case Tool::DeleteRecords:
        // With m_wanted false the sense turns round: lines that hold the text are kept and the
        // others dropped.
        return Holds(line, where) == m_wanted ? Edit::Drop : Edit::Keep;
    case Tool::ReplaceColumns: {
        const bool chosen = m_everyLine || Holds(line, where);
        return chosen && ReplacedColumns(line, m_replacement, m_start, m_end, replacement)
                   ? Edit::Replace
                   : Edit::Keep;
    }
    case Tool::RecordLength:
        if (line.size() == m_length)
            return Edit::Keep;
        // Only one of the two steps changes the text: for length 5, "abcdefg" is cut to "abcde",
        // while "abc" is copied whole and then gets two spaces.
        replacement.assign(line.substr(0, m_length));
        replacement.resize(m_length, ' ');
        return Edit::Replace;
    }
    return Edit::Keep;
}

bool RecordEdit::ReplacedColumns(std::string_view line, std::string_view replacement,
                                 std::size_t start, std::size_t end, std::string& result)
{
    // Start 0 would wrap start - 1 round to a huge count and copy the whole line; a line shorter
    // than end would make substr(end) throw. On false, result is left untouched.
    if (start == 0 || line.size() < end)
        return false;
    // Columns 3 to 4 of "abcdef" replaced by "XYZ" give "ab", "XYZ" and "ef", so the line's length
    // may change.
    result.assign(line.substr(0, start - 1));
    result.append(replacement);
    result.append(line.substr(end));
    return true;
}

} // namespace text
