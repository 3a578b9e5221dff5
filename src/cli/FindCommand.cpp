#include "cli/FindCommand.h"

#include "cli/ArgParser.h"
#include "cli/ExitStatus.h"
#include "cli/FileLoad.h"
#include "cli/InputFiles.h"
#include "cli/InterruptWatch.h"
#include "cli/LineSpans.h"
#include "cli/LineStarts.h"
#include "cli/OutputOptions.h"
#include "cli/SearchTextArgument.h"
#include "platform/FileReader.h"
#include "platform/FileStatus.h"
#include "platform/InputSpool.h"
#include "platform/TextEncoding.h"
#include "search/SearchProblem.h"
#include "text/MatchingLines.h"
#include "text/TextBuf.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace cli {
namespace {

// What find was asked for, shared by every file.
struct FindRequest {
    const search::Matcher& matcher;
    LineOptions lines;
    ContextLines context;
    int tabSize = 0;
    bool invert = false;
};

// Each printed line goes through here: its spans for colour and JSON, where it begins for
// JSON, and the count of what was printed.
class LineSink {
public:
    LineSink(const FindRequest& request, MatchOutput& output, const std::string& path)
        : m_request(request), m_output(output), m_spans(request.matcher)
    {
        if (output.Style().json)
            m_starts = std::make_unique<LineStarts>(path);
    }

    void Match(text::LineIndex line, std::size_t column, std::string_view text)
    {
        ++m_matched;
        if (m_request.lines.count || m_request.lines.quiet)
            return;
        const bool spans = !m_request.invert && (m_output.Style().color || m_output.Style().json);
        const std::vector<search::MatchSpan>* found = spans ? &m_spans.Of(text, column) : nullptr;
        const std::size_t count = found != nullptr ? found->size() : 0;
        m_matches += spans ? count : 1;
        m_output.Match(line, column, text, found != nullptr ? found->data() : nullptr, count,
                       Start(line));
    }

    void Context(text::LineIndex line, std::string_view text)
    {
        m_output.Context(line, text, Start(line));
    }

    std::uint64_t Matched() const { return m_matched; }
    std::uint64_t Matches() const { return m_matches; }

private:
    std::optional<std::uint64_t> Start(text::LineIndex line)
    {
        return m_starts ? m_starts->Of(line) : std::nullopt;
    }

    const FindRequest& m_request;
    MatchOutput& m_output;
    LineSpans m_spans;
    std::unique_ptr<LineStarts> m_starts;
    std::uint64_t m_matched = 0;
    std::uint64_t m_matches = 0;
};

// Each matching line (with -v: each other line) of a loaded buffer with the lines around it,
// each once, "--" between groups that do not meet.
class MatchPrinter {
public:
    MatchPrinter(const text::CTextBuf& buffer, const ContextLines& context, LineSink& sink)
        : m_buffer(buffer),
          m_before(static_cast<text::LineIndex>(context.before)),
          m_after(static_cast<text::LineIndex>(context.after)),
          m_sink(sink),
          m_decoded(buffer.GetEncoding().IsDecoded())
    {
    }

    void Match(text::LineIndex line, std::size_t column)
    {
        ContextUpTo(std::min(m_afterEnd, line));
        m_next = std::max(m_next, line - m_before);
        ContextUpTo(line);
        m_sink.Match(line, column, Shown(line));
        m_next = line + 1;
        m_afterEnd = std::min(line + 1 + m_after, m_buffer.GetLineCount());
    }

    // The context after the last match.
    void Finish() { ContextUpTo(m_afterEnd); }

private:
    // Context lines from the next line not printed up to, not taking in, the line.
    void ContextUpTo(text::LineIndex line)
    {
        for (; m_next < line; ++m_next)
            m_sink.Context(m_next, Shown(m_next));
    }

    std::string_view Shown(text::LineIndex line)
    {
        const std::string_view text = *m_buffer.GetLinePos(line);
        return m_decoded ? platform::PrintableText(text, m_printable) : text;
    }

    const text::CTextBuf& m_buffer;
    const text::LineIndex m_before;
    const text::LineIndex m_after;
    LineSink& m_sink;
    const bool m_decoded;
    text::LineIndex m_next = 0;     // the first line not printed, nor passed over
    text::LineIndex m_afterEnd = 0; // the end of the context due after the last match
    std::string m_printable;
};

void BufferOutput()
{
    static char output[1 << 16];
    std::setvbuf(stdout, output, _IOFBF, sizeof output);
}

// Prints every match as it is found while the file is read a block at a time, without loading
// it; false when the file has to be loaded for its matches (then nothing is printed).
bool StreamMatches(const std::string& path, const std::string& shown, const FindRequest& request,
                   LineSink& sink)
{
    const text::MatchingLines lines(request.matcher, {.tabSize = request.tabSize, .spans = false});
    text::MatchingLines::StreamEnd end;
    const auto print = [&](text::LineIndex line, std::string_view text, std::size_t column) {
        sink.Match(line, column, text);
    };
    if (!lines.StreamLines(path, print, end, true))
        return false;
    if (end.end == text::CTextBuf::LoadEnd::EndMark)
        TellEndMark("find", shown, end.offset, end.lines);
    return true;
}

// Every match (each line that successive finds stop at) with its context, up to the most
// asked; with -v the lines between them. limitHit: a regular expression gave up on a line,
// where the finds stopped.
void PrintMatches(const text::CTextBuf& buffer, const FindRequest& request, LineSink& sink,
                  bool& limitHit)
{
    MatchPrinter printer(buffer, request.context, sink);
    const text::LineIndex count = buffer.GetLineCount();
    const std::uint64_t most = request.lines.maxCount;
    const bool stopAtFirst = request.lines.quiet;
    text::LineIndex line = 0;
    text::CTextBuf::FindScratch scratch;
    while (line < count && sink.Matched() < most && !(stopAtFirst && sink.Matched() > 0)) {
        text::LineIndex found = line;
        std::size_t column = 0;
        const bool any = buffer.Find(request.matcher, found, column, scratch);
        if (!request.invert) {
            if (!any)
                break;
            printer.Match(found, column);
            line = found + 1;
            continue;
        }
        const text::LineIndex stop = any ? found : count;
        for (; line < stop && sink.Matched() < most; ++line)
            printer.Match(line, 0);
        line = stop + 1;
    }
    printer.Finish();
    limitHit = scratch.limitHit;
}

bool IsEmptyFile(const std::string& path)
{
    platform::FileReader reader; // reads a file whose size says 0 (in /proc) to tell
    return reader.Open(path) && reader.Size() == 0;
}

// The lines of one file; whether it could be searched (a file without bytes has no lines).
bool FindInFile(const InputFiles::Input& input, const FindRequest& request, MatchOutput& output,
                ExitStatus& status)
{
    const std::optional<platform::FileStatus> file = platform::StatusOfPath(input.path);
    output.StartFile(input.shown);
    LineSink sink(request, output, input.path);
    bool limitHit = false;
    const bool streams = !request.context.asked && !request.invert && !request.lines.quiet
                         && request.lines.maxCount == UINT64_MAX;
    if (IsEmptyFile(input.path)) {
        // no lines, nothing to find
    } else if (!streams || !StreamMatches(input.path, input.shown, request, sink)) {
        text::CTextBuf buffer;
        text::CTextBuf::LoadOptions options;
        options.encoding = request.matcher.Rules().encoding;
        if (!LoadFile("find", input.path, request.tabSize, buffer, options, input.shown))
            return false;
        PrintMatches(buffer, request, sink, limitHit);
    }
    if (request.lines.count)
        output.Count(input.shown, sink.Matched());
    output.EndFile(file ? file->size : 0, sink.Matched(), sink.Matches());
    status.Matched(sink.Matched() > 0);
    if (limitHit) {
        std::fprintf(stderr, "trawlix-cli find: %s: %s; the lines after the last one printed "
                             "were not searched\n",
                     input.shown.c_str(),
                     search::DescribeSearchError(search::kMatchLimitError).c_str());
        status.Failed();
    }
    return true;
}

} // namespace

int RunFind(int argc, char** argv)
{
    ArgParser args(kFind);
    if (!args.Parse(argc, argv))
        return UsageError("find", args.Error().c_str());
    if (args.Has("help"))
        return PrintHelp(kFindCommand);
    std::vector<std::string> files = args.Operands();
    const std::optional<search::Matcher> matcher =
        ReadSearchText("find", args, {.operands = &files});
    if (!matcher)
        return kExitUsage;
    if (files.empty() && !platform::StandardInputIsPiped())
        return UsageError("find", "expects a FILE, or standard input from a pipe or a file");
    if (files.empty())
        files.emplace_back("-");
    FindRequest request{*matcher, {}, {}, 0, false};
    request.invert = args.Has("invert-match");
    if (const char* error = ReadTabSize(args, request.tabSize, 0))
        return UsageError("find", error);
    if (const char* error = ReadContext(args, request.context))
        return UsageError("find", error);
    if (const char* error = ReadLineOptions(args, files.size() > 1, request.lines))
        return UsageError("find", error);
    request.context.asked = request.context.asked && !request.lines.count;
    request.lines.style.separateGroups = request.context.asked;

    MatchOutput output(request.lines.style);
    InputFiles inputs;
    ExitStatus status;
    BufferOutput();
    const InterruptWatch interrupts;
    for (const std::string& operand : files) {
        InputFiles::Input input;
        std::string error;
        if (!inputs.Resolve(operand, input, error)) {
            std::fprintf(stderr, "trawlix-cli find: cannot read %s: %s\n", operand.c_str(),
                         error.c_str());
            status.Failed();
        } else if (!FindInFile(input, request, output, status)) {
            status.Failed();
        }
        if (request.lines.quiet && status.AnyMatched())
            break;
    }
    output.Finish();
    if (!FinishOutput("find"))
        return kExitError;
    return status.Code(request.lines.quiet);
}

} // namespace cli
