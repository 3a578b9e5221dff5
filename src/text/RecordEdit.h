#pragma once

#include "text/LineStore.h"
#include "text/RecordTest.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace search {
class Matcher;
}

namespace text {

// One record tool as an edit of one line: what the tool makes of a line, the same whether the
// lines are rewritten in a buffer (CTextBuf::RewriteLines) or streamed from a file to an output.
// Called as edit(line, replacement): Keep, Drop, or Replace with the new line written into
// replacement (which the caller has made empty).
class RecordEdit {
public:
    // Drops every line whose record-test outcome is `wanted`. decodedLetters: the lines are the
    // text of a UTF-16 file (RecordTest).
    static RecordEdit DeleteRecords(std::string_view text, bool matchCase, std::size_t column,
                                    bool wholeWords, bool wanted, bool decodedLetters = false);
    // Replaces columns start .. end (ReplacedColumns) of every line that holds the text at the
    // column, of every line when the text is empty; a line too short stays as it is.
    static RecordEdit ReplaceColumns(std::size_t start, std::size_t end, std::string_view text,
                                     bool matchCase, bool wholeWords,
                                     std::string_view replacement, std::size_t column,
                                     bool decodedLetters = false);
    // The same for a search text as the matcher reads it (either syntax).
    static RecordEdit DeleteRecords(const search::Matcher& matcher, std::size_t column,
                                    bool wanted, bool decodedLetters = false);
    static RecordEdit ReplaceColumns(std::size_t start, std::size_t end,
                                     const search::Matcher& matcher,
                                     std::string_view replacement, std::size_t column,
                                     bool decodedLetters = false);
    // Gives every line the length n: longer lines are cut, shorter ones padded with spaces.
    static RecordEdit RecordLength(std::size_t n);

    LineStore::Edit operator()(std::string_view line, std::string& replacement);
    // Lines on which a regular expression gave up (RecordTest::LimitHits).
    std::size_t LimitHits() const { return m_test.LimitHits(); }
    // The same for a line of a stretch (RecordTest::Holds): a stream's lines.
    LineStore::Edit operator()(std::string_view line, std::string& replacement,
                               RecordTest::Stretch where);

    // The line with columns start .. end (1-based) replaced: its first start - 1 characters, the
    // replacement, then its characters after column end; false for start 0 or a line shorter
    // than end characters.
    static bool ReplacedColumns(std::string_view line, std::string_view replacement,
                                std::size_t start, std::size_t end, std::string& result);

private:
    enum class Tool { DeleteRecords, ReplaceColumns, RecordLength };

    RecordEdit(Tool tool, RecordTest test) : m_tool(tool), m_test(std::move(test)) {}

    LineStore::Edit Apply(std::string_view line, std::string& replacement,
                          const RecordTest::Stretch* where);
    bool Holds(std::string_view line, const RecordTest::Stretch* where)
    {
        return where != nullptr ? m_test.Holds(line, *where) : m_test.Holds(line);
    }

    Tool m_tool;
    RecordTest m_test;
    bool m_wanted = true;
    bool m_everyLine = false;
    std::size_t m_start = 0;
    std::size_t m_end = 0;
    std::string m_replacement;
    std::size_t m_length = 0;
};

} // namespace text
