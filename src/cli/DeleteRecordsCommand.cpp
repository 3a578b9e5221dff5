#include "cli/DeleteRecordsCommand.h"

#include "cli/RecordCommand.h"
#include "cli/SearchTextArgument.h"
#include "text/RecordEdit.h"

namespace cli {
namespace {

// The starting column of Find / Delete Records.
constexpr std::size_t kMaxColumn = 4095;

} // namespace

int RunDeleteRecords(int argc, char** argv)
{
    ArgParser args(WithRecordOptions({{'t', "text", true},
                                      RegexOption(),
                                      {0, "nomatch", false},
                                      {'k', "column", true},
                                      {'c', "case", false},
                                      {'w', "words", false}}));
    if (!args.Parse(argc, argv))
        return UsageError("delete-records", args.Error().c_str());
    if (args.Has("help"))
        return PrintHelp(kDeleteRecordsCommand);
    RecordTarget target;
    if (const char* error = ReadRecordTarget(args, target))
        return UsageError("delete-records", error);
    const std::optional<search::Matcher> matcher = ReadSearchText(
        "delete-records", args, {args.Has("case"), args.Has("words"), false, false}, {true, true});
    if (!matcher)
        return kExitUsage;
    std::size_t column = 0;
    if (const std::string error = ReadColumn(args, "column", kMaxColumn, column); !error.empty())
        return UsageError("delete-records", error.c_str());

    return RewriteRecords("delete-records", target,
                          text::RecordEdit::DeleteRecords(*matcher, column, !args.Has("nomatch")));
}

} // namespace cli
