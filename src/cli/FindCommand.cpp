/*
 * Searches one file for a text and prints each matching line once, with its line number and the
 * column of the match. RunFind checks all arguments first, then loads the file, and PrintMatches
 * walks the buffer from match to match. The exit status carries the outcome: success needs both a
 * match and output that could be written out.
 */
#include "cli/FindCommand.h"

#include "cli/ArgParser.h"
#include "cli/FileLoad.h"
#include "text/TextBuf.h"

#include <cstdio>
#include <string>

namespace cli {
namespace {

// The options bar holds at most this much of a search text.
constexpr std::size_t kMaxTextLength = 511;

// The fields are filled by position in RunFind, so their order matters.
struct FindRequest {
    std::string text;
    bool matchCase = false;
    bool wholeWords = false;
};

// Every line that successive finds stop at, each find starting at the line after the previous
// match, as LINE:COLUMN:TEXT; whether there was one.
bool PrintMatches(const text::CTextBuf& buffer, const FindRequest& request)
{
    // Static because stdout goes on using this buffer after the function returns, up to the final
    // flush.
    static char output[1 << 16];
    std::setvbuf(stdout, output, _IOFBF, sizeof output);
    bool found = false;
    text::LineIndex line = 0;
    std::size_t column = 0;
    // The line count is tested first, since a match on the last line leaves line one past the end.
    // FindText moves line and column to the match it finds.
    while (line < buffer.GetLineCount()
           && buffer.FindText(request.text, request.matchCase, line, column, request.wholeWords)) {
        const std::string_view shown = *buffer.GetLinePos(line);
        std::printf("%lld:%zu:", static_cast<long long>(line + 1), column + 1);
        // Written by length, because a string view need not end in a zero byte.
        std::fwrite(shown.data(), 1, shown.size(), stdout);
        std::fputc('\n', stdout);
        found = true;
        // Going on to the next line is what keeps a line with several matches from being printed
        // twice.
        ++line;
    }
    return found;
}

} // namespace

int RunFind(int argc, char** argv)
{
    ArgParser args({{'t', "text", true},
                    {'c', "case", false},
                    {'w', "words", false},
                    {'T', "tab-size", true},
                    {'h', "help", false}});
    if (!args.Parse(argc, argv))
        return UsageError("find", args.Error().c_str());
    if (args.Has("help"))
        return PrintHelp(kFindCommand);
    if (!args.Has("text"))
        return UsageError("find", "needs a search text (-t TEXT)");
    FindRequest request{args.Values("text").back(), args.Has("case"), args.Has("words")};
    if (request.text.empty())
        return UsageError("find", "the search text is empty");
    // The limit counts bytes, not characters, so text with multi-byte characters reaches it
    // sooner.
    if (request.text.size() > kMaxTextLength)
        return UsageError("find", "the search text holds at most 511 bytes");
    if (args.Operands().size() != 1)
        return UsageError("find", "expects exactly one FILE");
    // Left unset here; ReadTabSize gives it a value on every path.
    int tabSize;
    if (const char* error = ReadTabSize(args, tabSize))
        return UsageError("find", error);

    text::CTextBuf buffer;
    if (!LoadFile("find", args.Operands().front(), tabSize, buffer))
        return kExitFailure;
    const bool found = PrintMatches(buffer, request);
    // Output is buffered, so a write error may show only now; it then outweighs a match in the
    // exit status.
    if (!FinishOutput("find"))
        return kExitFailure;
    return found ? kExitSuccess : kExitFailure;
}

} // namespace cli
