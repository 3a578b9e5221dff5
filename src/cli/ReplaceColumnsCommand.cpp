/*
 * Checks the options of a column replace one after another, stopping at the first error, and then
 * leaves reading and writing to RewriteRecords. What it adds is a function that builds the edit
 * from the columns, the matcher and the replacement once the file's encoding is known.
 */
#include "cli/ReplaceColumnsCommand.h"

#include "cli/RecordCommand.h"
#include "cli/SearchTextArgument.h"
#include "text/RecordEdit.h"
#include "text/TextBuf.h"

#include <cstdio>

namespace cli {
namespace {

// The bounds of Column Search/Replace: the range's columns, and the starting column of the
// record test, which takes one more.
constexpr std::size_t kMaxRangeColumn = 4095;
constexpr std::size_t kMaxColumn = 4096;

} // namespace

int RunReplaceColumns(int argc, char** argv)
{
    ArgParser args(kReplaceColumns);
    if (!args.Parse(argc, argv))
        return UsageError("replace-columns", args.Error().c_str());
    if (args.Has("help"))
        return PrintHelp(kReplaceColumnsCommand);
    RecordTarget target;
    if (const char* error = ReadRecordTarget(args, target))
        return UsageError("replace-columns", error);
    // ReadColumn gives 0 for an absent option, and END 0 is a valid request: with START 1 it
    // inserts before the first column. Presence therefore has to be tested here, or a forgotten
    // --end would pass as that insert.
    if (!args.Has("start") || !args.Has("end") || !args.Has("replace"))
        return UsageError("replace-columns", "expects --start COL, --end COL and --replace REPL");
    std::size_t start = 0;
    std::size_t end = 0;
    std::size_t column = 0;
    std::string error = ReadColumn(args, "start", kMaxRangeColumn, start);
    if (error.empty())
        error = ReadColumn(args, "end", kMaxRangeColumn, end);
    if (error.empty())
        error = ReadColumn(args, "at-column", kMaxColumn, column);
    if (!error.empty())
        return UsageError("replace-columns", error.c_str());
    if (start == 0) {
        // The dialog takes 0 and changes nothing; here that is said rather than a copy made.
        std::fputs("trawlix-cli replace-columns: the start column 0 names no column; nothing "
                   "is written\n",
                   stderr);
        return kExitError;
    }

    const std::optional<search::Matcher> matcher =
        ReadSearchText("replace-columns", args, {.required = false, .mayBeEmpty = true});
    if (!matcher)
        return kExitUsage;
    // The Has test above ensures there is a value for back(); of several, the last counts.
    const std::string& replacement = args.Values("replace").back();
    // Case folding depends on the encoding, hence a callback; its captures by reference need these
    // locals alive until RewriteRecords returns.
    return RewriteRecords("replace-columns", target, [&](platform::TextEncoding encoding) {
        return text::RecordEdit::ReplaceColumns(
            start, end, *matcher, replacement, column,
            text::CTextBuf::FoldsUnicode(encoding, matcher->Text()));
    });
}

} // namespace cli
