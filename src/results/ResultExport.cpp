/*
 * Turns the shown part of a search's results into one string of text, CSV or JSON Lines.
 * ExportResults asks the rows for the shown files and, for each, the indices of the lines that
 * pass the filter, then hands the file to a Writer. The Writer frames each file's lines with Begin
 * and End and appends to a string its caller owns, so files come out in the order they are passed
 * and Finish has to come last. FilesWithoutLines only tells which files still lack their lines;
 * the export itself finds none and writes what is there.
 */
#include "results/ResultExport.h"

#include "results/FoundRows.h"
#include "search/AppendDecimal.h"
#include "search/GroupedLines.h"
#include "search/JsonRecords.h"
#include "session/SearchResults.h"

#include <string_view>

namespace results {
namespace {

// Used for CSV only, after the header and after each record; the file paths that Text writes alone
// end in a bare newline.
constexpr std::string_view kCsvLineEnd = "\r\n";

// A field quoted when it holds a comma, a quote or a line end, its quotes doubled.
void AppendCsvField(std::string& out, std::string_view field)
{
    // A field such as: say "hi", Bob becomes "say ""hi"", Bob" with the outer quotes added. An
    // empty field is written as nothing, without quotes.
    if (field.find_first_of(",\"\r\n") == std::string_view::npos) {
        out.append(field);
        return;
    }
    out.push_back('"');
    for (const char c : field) {
        if (c == '"')
            out.push_back('"');
        out.push_back(c);
    }
    out.push_back('"');
}

// One format's writing of the lines of the files, file by file.
class Writer {
public:
    // separateGroups: "--" between groups of lines, as grep writes them with context.
    Writer(ExportFormat format, std::string& out, bool separateGroups)
        : m_format(format), m_out(out), m_grouped(separateGroups)
    {
        // The header is written on construction, so an export of no files still has it.
        if (format == ExportFormat::Csv)
            m_out.append("path,line,column,text").append(kCsvLineEnd);
    }

    // The indices in lines point into file.lines.lines. With withContext the visit goes over the
    // whole file instead, so it may be set only when lines holds every matching line; otherwise
    // lines the filter dropped would be written too.
    void File(const session::FoundFile& file, const std::vector<std::uint32_t>& lines,
              bool withContext)
    {
        const search::FoundLines& found = file.lines;
        Begin(file, lines.empty());
        if (withContext) {
            found.VisitInLineOrder([&](bool isContext, std::size_t index) {
                if (isContext)
                    Context(file, found.context[index]);
                else
                    Match(file, found.lines[index]);
            });
        } else {
            for (const std::uint32_t line : lines)
                Match(file, found.lines[line]);
        }
        End(file, lines);
    }

    void Finish()
    {
        // The call passes nothing but the string, so what the summary reports has to come from
        // m_json itself; one Writer must therefore take all the files of an export.
        if (m_format == ExportFormat::JsonLines)
            m_json.AppendSummary(m_out);
    }

private:
    void Begin(const session::FoundFile& file, bool noLines)
    {
        switch (m_format) {
        case ExportFormat::Text:
            m_grouped.StartFile(file.path);
            if (noLines)
                m_out.append(file.path).push_back('\n');
            break;
        case ExportFormat::Csv:
            if (noLines) {
                AppendCsvField(m_out, file.path);
                // The three commas leave line, column and text empty, so the row still has the
                // header's four fields.
                m_out.append(",,,").append(kCsvLineEnd);
            }
            break;
        case ExportFormat::JsonLines:
            m_json.AppendBegin(m_out, file.path);
            break;
        }
    }

    void Match(const session::FoundFile& file, const search::FoundLine& line)
    {
        const std::string_view text = file.lines.Text(line);
        switch (m_format) {
        case ExportFormat::Text:
            m_grouped.AppendMatch(m_out, line.line, line.column, text);
            break;
        case ExportFormat::Csv:
            AppendCsvField(m_out, file.path);
            m_out.push_back(',');
            search::AppendDecimal(m_out, static_cast<std::uint64_t>(line.line) + 1);
            m_out.push_back(',');
            search::AppendDecimal(m_out, line.column + 1);
            m_out.push_back(',');
            AppendCsvField(m_out, text);
            m_out.append(kCsvLineEnd);
            break;
        case ExportFormat::JsonLines:
            m_json.AppendMatch(m_out, file.path, line.line, text, file.lines.Spans(line),
                               line.spanCount);
            break;
        }
    }

    void Context(const session::FoundFile& file, const search::FoundLine& line)
    {
        const std::string_view text = file.lines.Text(line);
        // CSV has no column to tell context from a match, so its context lines are dropped here.
        if (m_format == ExportFormat::Text)
            m_grouped.AppendContext(m_out, line.line, text);
        else if (m_format == ExportFormat::JsonLines)
            m_json.AppendContext(m_out, file.path, line.line, text);
    }

    void End(const session::FoundFile& file, const std::vector<std::uint32_t>& lines)
    {
        if (m_format != ExportFormat::JsonLines)
            return;
        // Lines and matches differ when a line matches more than once: three lines with 1, 2 and 1
        // spans give 3 lines and 4 matches. Only the lines passed in are counted, so a filter
        // lowers both numbers.
        std::uint64_t matches = 0;
        for (const std::uint32_t line : lines)
            matches += file.lines.lines[line].spanCount;
        m_json.AppendEnd(m_out, file.path, file.size, lines.size(), matches);
    }

    const ExportFormat m_format;
    std::string& m_out;
    search::GroupedLines m_grouped;
    search::JsonRecords m_json;
};

} // namespace

std::string ExportResults(const FoundRows& rows, const session::SearchResults& results,
                          ExportFormat format)
{
    const std::vector<std::uint32_t> shown = rows.ShownFiles();
    // The separators are settled when the Writer is built, so all the shown files are looked
    // through before the first is written. One file with context is enough to turn them on.
    bool anyContext = false;
    for (const std::uint32_t file : shown)
        anyContext = anyContext || !results.Files()[file].lines.context.empty();
    std::string out;
    Writer writer(format, out, anyContext);
    std::vector<std::uint32_t> lines;
    for (const std::uint32_t file : shown) {
        const session::FoundFile& found = results.Files()[file];
        // AppendWalkedLines adds to the vector, which is reused from file to file; without the
        // clear, a file would get the indices of the one before.
        lines.clear();
        rows.AppendWalkedLines(file, lines);
        // Equal counts mean the filter let every matching line through, and only then is context
        // written. With 5 matching lines, 5 walked bring their context along, while 3 walked are
        // written alone.
        writer.File(found, lines, lines.size() == found.lines.lines.size());
    }
    writer.Finish();
    return out;
}

// The files come in the pane's order. A file whose lines are known to be none is not among them.
std::vector<std::uint32_t> FilesWithoutLines(const FoundRows& rows,
                                             const session::SearchResults& results)
{
    std::vector<std::uint32_t> files;
    for (const std::uint32_t file : rows.ShownFiles())
        if (!results.Files()[file].linesKnown)
            files.push_back(file);
    return files;
}

} // namespace results
