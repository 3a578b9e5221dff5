#pragma once

#include "search/FoundLines.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace search {

// Found lines written as grep writes them with line numbers: a matching line as
// [FILE:]LINE:COLUMN:TEXT (LINE and COLUMN from 1, COLUMN a byte offset in the line), a context
// line as [FILE-]LINE-TEXT, each ended by a line feed; with groups separated, a line "--" goes
// between two lines that do not follow one another in one file, and between files.
class GroupedLines {
public:
    explicit GroupedLines(bool separateGroups) : m_separate(separateGroups) {}

    // The lines that follow are the named file's (an empty name: no name is written).
    void StartFile(std::string_view name);
    void AppendMatch(std::string& out, std::int64_t line, std::size_t column,
                     std::string_view text);
    void AppendContext(std::string& out, std::int64_t line, std::string_view text);
    // The file's matching and context lines, in line order; a UTF-16 file's as they are printed
    // (platform::PrintableText).
    void AppendFound(std::string& out, const FoundLines& found);

private:
    void BeginLine(std::string& out, std::int64_t line, char mark);

    std::string m_name;
    bool m_separate;
    bool m_any = false;      // a line was written
    bool m_newFile = true;   // none of this file's yet
    std::int64_t m_last = 0; // the line written last
    std::string m_printable; // a decoded line as it is printed
};

} // namespace search
