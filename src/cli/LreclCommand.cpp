/*
 * Runs lrecl: checks the options, then leaves loading and writing to RewriteRecords, which gets
 * the edit as a function. All options are checked before that call, so a usage error leaves the
 * files untouched.
 */
#include "cli/LreclCommand.h"

#include "cli/IntArgument.h"
#include "cli/RecordCommand.h"
#include "text/RecordEdit.h"
#include "text/TextBuf.h"

namespace cli {

int RunLrecl(int argc, char** argv)
{
    ArgParser args(kLrecl);
    if (!args.Parse(argc, argv))
        return UsageError("lrecl", args.Error().c_str());
    if (args.Has("help"))
        return PrintHelp(kLreclCommand);
    RecordTarget target;
    if (const char* error = ReadRecordTarget(args, target))
        return UsageError("lrecl", error);
    int length = 0;
    if (!args.Has("length"))
        return UsageError("lrecl", "expects the record length --length N");
    // The message spells out the upper limit, so it has to change along with kMaxRecordLength.
    if (!ParseIntArgument(args.Values("length").back(), length) || length < 1
        || length > static_cast<int>(text::CTextBuf::kMaxRecordLength))
        return UsageError("lrecl", "the record length is a whole number from 1 to 4096");

    return RewriteRecords("lrecl", target, [length](platform::TextEncoding) {
        return text::RecordEdit::RecordLength(static_cast<std::size_t>(length));
    });
}

} // namespace cli
