#include "cli/FindCommand.h"

#include "cli/ArgParser.h"
#include "cli/FileLoad.h"
#include "cli/SearchTextArgument.h"
#include "platform/TextEncoding.h"
#include "search/GroupedLines.h"
#include "search/SearchProblem.h"
#include "text/MatchingLines.h"
#include "text/TextBuf.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace cli {
namespace {

// What find prints: each line that successive finds stop at (each find starting at the line
// after the previous match) as LINE:COLUMN:TEXT and, with context asked for, the lines around
// them as LINE-TEXT, "--" between groups that do not meet.
class MatchPrinter {
public:
    MatchPrinter(const text::CTextBuf& buffer, const ContextLines& context)
        : m_buffer(buffer),
          m_before(static_cast<text::LineIndex>(context.before)),
          m_after(static_cast<text::LineIndex>(context.after)),
          m_groups(context.asked),
          m_decoded(buffer.GetEncoding().IsDecoded())
    {
    }

    void Match(text::LineIndex line, std::size_t column)
    {
        ContextUpTo(std::min(m_afterEnd, line));
        m_next = std::max(m_next, line - m_before);
        ContextUpTo(line);
        m_out.clear();
        m_groups.AppendMatch(m_out, line, column, Shown(line));
        Write();
        m_next = line + 1;
        m_afterEnd = std::min(line + 1 + m_after, m_buffer.GetLineCount());
    }

    // The context after the last match.
    void Finish() { ContextUpTo(m_afterEnd); }

private:
    // Context lines from the next line not printed up to, not taking in, the line.
    void ContextUpTo(text::LineIndex line)
    {
        for (; m_next < line; ++m_next) {
            m_out.clear();
            m_groups.AppendContext(m_out, m_next, Shown(m_next));
            Write();
        }
    }

    std::string_view Shown(text::LineIndex line)
    {
        const std::string_view text = *m_buffer.GetLinePos(line);
        return m_decoded ? platform::PrintableText(text, m_printable) : text;
    }

    void Write() { std::fwrite(m_out.data(), 1, m_out.size(), stdout); }

    const text::CTextBuf& m_buffer;
    const text::LineIndex m_before;
    const text::LineIndex m_after;
    search::GroupedLines m_groups;
    const bool m_decoded;
    text::LineIndex m_next = 0;     // the first line not printed, nor passed over
    text::LineIndex m_afterEnd = 0; // the end of the context due after the last match
    std::string m_out;
    std::string m_printable;
};

void BufferOutput()
{
    static char output[1 << 16];
    std::setvbuf(stdout, output, _IOFBF, sizeof output);
}

// Prints every match as it is found while the file is read a block at a time, without loading
// it; false when the file has to be loaded for its matches (then nothing is printed).
bool StreamMatches(const std::string& path, const search::Matcher& matcher, int tabSize,
                   bool& found)
{
    const text::MatchingLines lines(matcher, {.tabSize = tabSize, .spans = false});
    search::GroupedLines groups(false);
    std::string out;
    text::MatchingLines::StreamEnd end;
    const auto print = [&](text::LineIndex line, std::string_view text, std::size_t column) {
        out.clear();
        groups.AppendMatch(out, line, column, text);
        std::fwrite(out.data(), 1, out.size(), stdout);
        found = true;
    };
    if (!lines.StreamLines(path, print, end, true))
        return false;
    if (end.end == text::CTextBuf::LoadEnd::EndMark)
        TellEndMark("find", path, end.offset, end.lines);
    return true;
}

// Prints every match with its context; whether there was one. limitHit: a regular expression
// gave up on a line, where the finds stopped.
bool PrintMatches(const text::CTextBuf& buffer, const search::Matcher& matcher,
                  const ContextLines& context, bool& limitHit)
{
    MatchPrinter printer(buffer, context);
    bool found = false;
    text::LineIndex line = 0;
    std::size_t column = 0;
    text::CTextBuf::FindScratch scratch;
    while (line < buffer.GetLineCount() && buffer.Find(matcher, line, column, scratch)) {
        printer.Match(line, column);
        found = true;
        ++line;
    }
    printer.Finish();
    limitHit = scratch.limitHit;
    return found;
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
    if (files.size() != 1)
        return UsageError("find", "expects exactly one FILE");
    int tabSize;
    if (const char* error = ReadTabSize(args, tabSize))
        return UsageError("find", error);
    ContextLines context;
    if (const char* error = ReadContext(args, context))
        return UsageError("find", error);

    const std::string& path = files.front();
    BufferOutput();
    bool found = false;
    bool limitHit = false;
    if (context.asked || !StreamMatches(path, *matcher, tabSize, found)) {
        text::CTextBuf buffer;
        text::CTextBuf::LoadOptions options;
        options.encoding = matcher->Rules().encoding;
        if (!LoadFile("find", path, tabSize, buffer, options))
            return kExitFailure;
        found = PrintMatches(buffer, *matcher, context, limitHit);
    }
    if (!FinishOutput("find"))
        return kExitFailure;
    if (limitHit)
        std::fprintf(stderr, "trawlix-cli find: %s: %s; the lines after the last one printed "
                             "were not searched\n",
                     files.front().c_str(),
                     search::DescribeSearchError(search::kMatchLimitError).c_str());
    return found ? kExitSuccess : limitHit ? kExitNotSearched : kExitFailure;
}

} // namespace cli
