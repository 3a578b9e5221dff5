/*
 * Formats what the commands print, as text lines or as JSON, into m_out and writes it to standard
 * output record by record. StartFile comes before a file's lines, EndFile after them and Finish
 * after the last file. Found does the lines and EndFile of a whole result, but relies on StartFile
 * having been called. The flag m_newFile stays set until a file's first line is printed, which
 * decides on separators and on the JSON begin and end.
 */
#include "cli/MatchOutput.h"

#include "platform/TextEncoding.h"
#include "search/AppendDecimal.h"

#include <algorithm>

#include <cstdio>

namespace cli {
namespace {

constexpr char kPathColor[] = "\x1b[35m";
constexpr char kLineColor[] = "\x1b[32m";
constexpr char kMatchColor[] = "\x1b[1;31m";
constexpr char kReset[] = "\x1b[0m";

} // namespace

// A record goes out in a single fwrite, so a line is not split between calls; clearing the buffer
// readies it for the next record.
void MatchOutput::Write()
{
    std::fwrite(m_out.data(), 1, m_out.size(), stdout);
    m_out.clear();
}

void MatchOutput::AppendColored(const char* color, std::string_view text)
{
    if (m_style.color)
        m_out.append(color).append(text).append(kReset);
    else
        m_out.append(text);
}

void MatchOutput::AppendName(std::string_view name)
{
    AppendColored(kPathColor, name);
}

void MatchOutput::StartFile(std::string_view name)
{
    m_name.assign(name);
    m_newFile = true;
}

void MatchOutput::BeginLine(std::int64_t line, char mark)
{
    if (m_style.separateGroups && m_any && (m_newFile || line != m_last + 1))
        m_out.append("--\n");
    m_any = true;
    m_newFile = false;
    m_last = line;
    if (m_style.fileNames) {
        AppendName(m_name);
        // The null byte replaces the mark after the name only; the line number keeps its mark.
        m_out.push_back(m_style.nullAfterName ? '\0' : mark);
    }
    if (m_style.lineNumbers) {
        std::string number;
        search::AppendDecimal(number, static_cast<std::uint64_t>(line) + 1);
        AppendColored(kLineColor, number);
        m_out.push_back(mark);
    }
}

void MatchOutput::AppendText(std::string_view text, const search::MatchSpan* spans,
                             std::size_t count)
{
    if (!m_style.color || count == 0) {
        m_out.append(text);
        return;
    }
    std::size_t at = 0;
    for (std::size_t i = 0; i < count; ++i) {
        // Spans are clamped to the text and to the end of the last one, or the lengths below would
        // wrap around. In a text of 10 bytes, spans 2 to 5 and 4 to 12 are coloured as 2 to 5 and
        // 5 to 10.
        const std::size_t begin = std::min(std::max(spans[i].begin, at), text.size());
        const std::size_t end = std::min(std::max(spans[i].end, begin), text.size());
        m_out.append(text.substr(at, begin - at));
        if (end > begin)
            AppendColored(kMatchColor, text.substr(begin, end - begin));
        at = end;
    }
    m_out.append(text.substr(at));
}

void MatchOutput::Match(std::int64_t line, std::size_t column, std::string_view text,
                        const search::MatchSpan* spans, std::size_t spanCount,
                        std::optional<std::uint64_t> offset)
{
    if (m_style.json) {
        // The begin record waits for the first line, so a file without any printed line leaves no
        // trace in the JSON.
        if (m_newFile)
            m_json.AppendBegin(m_out, m_name);
        m_newFile = false;
        m_json.AppendMatch(m_out, m_name, line, text, spans, spanCount, offset);
        Write();
        return;
    }
    BeginLine(line, ':');
    if (m_style.columns) {
        search::AppendDecimal(m_out, column + 1);
        m_out.push_back(':');
    }
    AppendText(text, spans, spanCount);
    m_out.push_back('\n');
    Write();
}

void MatchOutput::Context(std::int64_t line, std::string_view text,
                          std::optional<std::uint64_t> offset)
{
    if (m_style.json) {
        if (m_newFile)
            m_json.AppendBegin(m_out, m_name);
        m_newFile = false;
        m_json.AppendContext(m_out, m_name, line, text, offset);
        Write();
        return;
    }
    BeginLine(line, '-');
    m_out.append(text).push_back('\n');
    Write();
}

void MatchOutput::EndFile(std::uint64_t bytes, std::uint64_t matchedLines, std::uint64_t matches)
{
    // With m_newFile still set no begin record was written, so there is none to end.
    if (!m_style.json || m_newFile)
        return;
    m_json.AppendEnd(m_out, m_name, bytes, matchedLines, matches);
    Write();
}

void MatchOutput::Found(const search::FoundLines& found, std::uint64_t bytes,
                        LineStarts* starts)
{
    const bool decoded = found.encoding.IsDecoded();
    // Line order matters twice: LineStarts only reads forward, and BeginLine tells groups apart by
    // consecutive numbers.
    found.VisitInLineOrder([&](bool isContext, std::size_t index) {
        const search::FoundLine& line = (isContext ? found.context : found.lines)[index];
        const std::optional<std::uint64_t> offset =
            starts != nullptr ? starts->Of(line.line) : std::nullopt;
        const std::string_view text =
            decoded ? platform::PrintableText(found.Text(line), m_printable) : found.Text(line);
        if (isContext)
            Context(line.line, text, offset);
        else
            Match(line.line, line.column, text, found.Spans(line), line.spanCount, offset);
    });
    // The count takes in found.more besides the lines held, so it can exceed the number of lines
    // printed.
    EndFile(bytes, found.lines.size() + found.more, found.matches);
}

void MatchOutput::Path(std::string_view name)
{
    AppendName(name);
    m_out.push_back(m_style.nullAfterName ? '\0' : '\n');
    Write();
}

// Takes the name as an argument and leaves the state of StartFile alone, so counts get no group
// separators.
void MatchOutput::Count(std::string_view name, std::uint64_t count)
{
    if (m_style.fileNames) {
        AppendName(name);
        m_out.push_back(m_style.nullAfterName ? '\0' : ':');
    }
    search::AppendDecimal(m_out, count);
    m_out.push_back('\n');
    Write();
}

void MatchOutput::Finish()
{
    if (!m_style.json)
        return;
    m_json.AppendSummary(m_out);
    Write();
}

} // namespace cli
