#include "cli/FindCommand.h"

#include "cli/ArgParser.h"
#include "cli/FileLoad.h"
#include "cli/SearchTextArgument.h"
#include "platform/TextEncoding.h"
#include "search/SearchProblem.h"
#include "text/TextBuf.h"

#include <cstdio>
#include <string>

namespace cli {
namespace {

// Every line that successive finds stop at, each find starting at the line after the previous
// match, as LINE:COLUMN:TEXT; whether there was one. limitHit: a regular expression gave up on
// a line, where the finds stopped.
bool PrintMatches(const text::CTextBuf& buffer, const search::Matcher& matcher, bool& limitHit)
{
    static char output[1 << 16];
    std::setvbuf(stdout, output, _IOFBF, sizeof output);
    bool found = false;
    text::LineIndex line = 0;
    std::size_t column = 0;
    text::CTextBuf::FindScratch scratch;
    const bool decoded = platform::IsUtf16(buffer.GetEncoding());
    std::string printable;
    while (line < buffer.GetLineCount() && buffer.Find(matcher, line, column, scratch)) {
        std::string_view shown = *buffer.GetLinePos(line);
        if (decoded)
            shown = platform::PrintableText(shown, printable);
        std::printf("%lld:%zu:", static_cast<long long>(line + 1), column + 1);
        std::fwrite(shown.data(), 1, shown.size(), stdout);
        std::fputc('\n', stdout);
        found = true;
        ++line;
    }
    limitHit = scratch.limitHit;
    return found;
}

} // namespace

int RunFind(int argc, char** argv)
{
    ArgParser args({{'t', "text", true},
                    RegexOption(),
                    {'c', "case", false},
                    {'w', "words", false},
                    {'T', "tab-size", true},
                    {'h', "help", false}});
    if (!args.Parse(argc, argv))
        return UsageError("find", args.Error().c_str());
    if (args.Has("help"))
        return PrintHelp(kFindCommand);
    const std::optional<search::Matcher> matcher =
        ReadSearchText("find", args, {args.Has("case"), args.Has("words"), false, false}, {});
    if (!matcher)
        return kExitUsage;
    if (args.Operands().size() != 1)
        return UsageError("find", "expects exactly one FILE");
    int tabSize;
    if (const char* error = ReadTabSize(args, tabSize))
        return UsageError("find", error);

    text::CTextBuf buffer;
    if (!LoadFile("find", args.Operands().front(), tabSize, buffer))
        return kExitFailure;
    bool limitHit = false;
    const bool found = PrintMatches(buffer, *matcher, limitHit);
    if (!FinishOutput("find"))
        return kExitFailure;
    if (limitHit)
        std::fprintf(stderr, "trawlix-cli find: %s: %s; the lines after the last one printed "
                             "were not searched\n",
                     args.Operands().front().c_str(),
                     search::DescribeSearchError(search::kMatchLimitError).c_str());
    return found ? kExitSuccess : limitHit ? kExitNotSearched : kExitFailure;
}

} // namespace cli
