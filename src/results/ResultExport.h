#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace session {
class SearchResults;
}

namespace results {

class FoundRows;

enum class ExportFormat {
    Text,      // as trawlix-cli search -n prints: FILE:LINE:COLUMN:TEXT, context as FILE-LINE-TEXT
    Csv,       // a header, then path,line,column,text for each matching line
    JsonLines, // ripgrep's --json records
};

// The files the pane shows, in its order and as its filter lets them through (a file whose
// path holds the filter with all its lines and their context, any other with the matching
// lines that hold it), in the format. A file without lines (a search that lists every file,
// one that could not be loaded) is its path alone (Text), a row without a line (CSV), a begin
// and an end (JSON Lines).
std::string ExportResults(const FoundRows& rows, const session::SearchResults& results,
                          ExportFormat format);

// The files shown whose lines are not known yet: they are to be found before an export.
std::vector<std::uint32_t> FilesWithoutLines(const FoundRows& rows,
                                             const session::SearchResults& results);

} // namespace results
