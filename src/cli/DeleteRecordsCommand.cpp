/*
 * Runs the delete-records command: it parses the options, checks the target, text and column in
 * turn, and passes the resulting edit to RewriteRecords. Each failed check returns through
 * UsageError before that call.
 */
#include "cli/DeleteRecordsCommand.h"

#include "cli/RecordCommand.h"
#include "text/RecordEdit.h"

namespace cli {
namespace {

// The starting column of Find / Delete Records.
constexpr std::size_t kMaxColumn = 4095;

} // namespace

int RunDeleteRecords(int argc, char** argv)
{
    ArgParser args(WithRecordOptions({{'t', "text", true},
                                      {0, "nomatch", false},
                                      {'k', "column", true},
                                      {'c', "case", false},
                                      {'w', "words", false}}));
    if (!args.Parse(argc, argv))
        return UsageError("delete-records", args.Error().c_str());
    // Answered before the checks below, so help can be had without a text.
    if (args.Has("help"))
        return PrintHelp(kDeleteRecordsCommand);
    RecordTarget target;
    if (const char* error = ReadRecordTarget(args, target))
        return UsageError("delete-records", error);
    if (!args.Has("text"))
        return UsageError("delete-records", "expects the text -t TEXT");
    std::size_t column = 0;
    // The error string lives until the end of the if statement, so its c_str() is still valid in
    // the call.
    if (const std::string error = ReadColumn(args, "column", kMaxColumn, column); !error.empty())
        return UsageError("delete-records", error.c_str());

    // back() needs the check for "text" above; when -t is repeated, the last one counts. The final
    // argument is true unless --nomatch is given.
    return RewriteRecords("delete-records", target,
                          text::RecordEdit::DeleteRecords(args.Values("text").back(),
                                                          args.Has("case"), column,
                                                          args.Has("words"), !args.Has("nomatch")));
}

} // namespace cli
