#pragma once

#include "cli/LineStarts.h"
#include "search/FoundLines.h"
#include "search/JsonRecords.h"
#include "search/Matching.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace cli {

// How found lines, paths and counts are printed: grep's and rg's forms.
struct OutputStyle {
    bool fileNames = true;     // FILE before each line or count
    bool lineNumbers = true;   // LINE after it
    bool columns = true;       // COLUMN (bytes, from 1) after that
    bool nullAfterName = false; // a NUL after FILE in place of ':' / '-', and after a listed path
    bool color = false;        // rg's colours: paths magenta, line numbers green, matches red
    bool json = false;         // rg's JSON records instead of text
    bool separateGroups = false; // "--" between groups of lines that do not follow each other
};

// Writes what a command found to standard output in the style asked: a matching line as
// [FILE:][LINE:][COLUMN:]TEXT, a context line as [FILE-][LINE-]TEXT, a path, or FILE:COUNT;
// with --json, begin / match / context / end records per file and a summary at the end.
// Each call's output goes out at once (to stdio's buffer) and whole, so that a flush from
// another thread never splits a line.
class MatchOutput {
public:
    explicit MatchOutput(const OutputStyle& style) : m_style(style) {}

    const OutputStyle& Style() const { return m_style; }

    // The lines that follow are the file's, shown by this name.
    void StartFile(std::string_view name);
    // spans: what matched in the text (for colour and JSON; may be none); offset: where the
    // line begins in the file, when known (JSON).
    void Match(std::int64_t line, std::size_t column, std::string_view text,
               const search::MatchSpan* spans, std::size_t spanCount,
               std::optional<std::uint64_t> offset = std::nullopt);
    void Context(std::int64_t line, std::string_view text,
                 std::optional<std::uint64_t> offset = std::nullopt);
    // The file's end (JSON: its end record, when it had lines).
    void EndFile(std::uint64_t bytes, std::uint64_t matchedLines, std::uint64_t matches);
    // A file's lines, as MatchingLines found them; starts: where they begin (JSON), or null.
    void Found(const search::FoundLines& found, std::uint64_t bytes, LineStarts* starts);

    // A listed path (-l, -L, the default of search), ended by a line feed or (-0) a NUL.
    void Path(std::string_view name);
    // FILE:COUNT (-c), or COUNT alone without file names.
    void Count(std::string_view name, std::uint64_t count);
    // JSON: the summary of every file; nothing otherwise.
    void Finish();

private:
    void BeginLine(std::int64_t line, char mark);
    void AppendName(std::string_view name);
    void AppendColored(const char* color, std::string_view text);
    void AppendText(std::string_view text, const search::MatchSpan* spans, std::size_t count);
    void Write();

    OutputStyle m_style;
    search::JsonRecords m_json;
    std::string m_name;
    bool m_any = false;      // a line was written
    bool m_newFile = true;   // none of this file's yet
    std::int64_t m_last = 0; // the line written last
    std::string m_out;       // one call's output, reused
    std::string m_printable; // a decoded line as it is printed
};

} // namespace cli
