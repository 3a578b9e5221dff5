#include "cli/ShowCommand.h"

#include "cli/ArgParser.h"
#include "cli/IntArgument.h"
#include "text/TextBuf.h"

#include <cstdio>
#include <string>
#include <vector>

namespace cli {
namespace {

void PrintLines(const text::CTextBuf& buffer)
{
    // One buffered write stream; a line each is enough with stdio's own buffer.
    for (text::LineIndex index = 0; index < buffer.GetLineCount(); ++index) {
        const std::string_view line = *buffer.GetLinePos(index);
        std::fwrite(line.data(), 1, line.size(), stdout);
        std::fputc('\n', stdout);
    }
}

// Says where a load that stopped at an end-of-file mark stopped (the other stops have their
// notice); the lines before it are shown all the same.
void TellEndMark(const text::CTextBuf& buffer, const std::string& path)
{
    if (buffer.GetLoadEnd() != text::CTextBuf::LoadEnd::EndMark)
        return;
    std::fprintf(stderr,
                 "trawlix-cli show: %s: an end-of-file mark (0x1A) at byte %llu ends the load "
                 "after line %lld\n",
                 path.c_str(), static_cast<unsigned long long>(buffer.GetLoadEndOffset()),
                 static_cast<long long>(buffer.GetLineCount()));
}

} // namespace

int RunShow(int argc, char** argv)
{
    ArgParser args({{'T', "tab-size", true}, {'i', "info", false}, {'h', "help", false}});
    if (!args.Parse(argc, argv))
        return UsageError("show", args.Error().c_str());
    if (args.Has("help"))
        return PrintHelp(kShowCommand);
    if (args.Operands().size() != 1)
        return UsageError("show", "expects exactly one FILE");
    int tabSize = 8;
    if (args.Has("tab-size") && !ParseIntArgument(args.Values("tab-size").back(), tabSize))
        return UsageError("show", "the tab size must be a whole number");
    if (tabSize > text::CTextBuf::kMaxTabSize)
        return UsageError("show", "the tab size is at most 16");

    text::CTextBuf buffer;
    if (!buffer.Load(args.Operands().front(), tabSize)) {
        std::fprintf(stderr, "trawlix-cli show: cannot load %s (missing, unreadable or empty)\n",
                     args.Operands().front().c_str());
        return kExitFailure;
    }
    TellEndMark(buffer, args.Operands().front());
    if (args.Has("info"))
        std::printf("%s %lld\n", buffer.IsText() ? "text" : "binary",
                    static_cast<long long>(buffer.GetLineCount()));
    else
        PrintLines(buffer);
    if (!FinishOutput("show"))
        return kExitFailure;
    // What memory could not hold is missing from the output: no success to report.
    return buffer.GetLoadEnd() == text::CTextBuf::LoadEnd::OutOfMemory ? kExitFailure
                                                                         : kExitSuccess;
}

} // namespace cli
