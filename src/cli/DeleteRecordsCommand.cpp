/*
 * Carries out delete-records by reading the arguments in stages: the target file, the search text
 * and the starting column. Each stage can end the run with a usage error, so RewriteRecords is
 * called only when all the arguments have been accepted.
 */
#include "cli/DeleteRecordsCommand.h"

#include "cli/RecordCommand.h"
#include "cli/SearchTextArgument.h"
#include "text/RecordEdit.h"
#include "text/TextBuf.h"

namespace cli {
namespace {

// The starting column of Find / Delete Records.
constexpr std::size_t kMaxColumn = 4095;

} // namespace

int RunDeleteRecords(int argc, char** argv)
{
    ArgParser args(kDeleteRecords);
    if (!args.Parse(argc, argv))
        return UsageError("delete-records", args.Error().c_str());
    if (args.Has("help"))
        return PrintHelp(kDeleteRecordsCommand);
    RecordTarget target;
    if (const char* error = ReadRecordTarget(args, target))
        return UsageError("delete-records", error);
    const std::optional<search::Matcher> matcher =
        ReadSearchText("delete-records", args, {.required = true, .mayBeEmpty = true});
    if (!matcher)
        return kExitUsage;
    // Stays 0 unless ReadColumn sets it.
    std::size_t column = 0;
    if (const std::string error = ReadColumn(args, "at-column", kMaxColumn, column); !error.empty())
        return UsageError("delete-records", error.c_str());

    // True deletes the lines that match, false (-v) those that do not.
    const bool wanted = !args.Has("invert-match");
    // The edit is built in a callback because case folding depends on the encoding, which is known
    // only once RewriteRecords supplies it.
    return RewriteRecords("delete-records", target, [&](platform::TextEncoding encoding) {
        return text::RecordEdit::DeleteRecords(
            *matcher, column, wanted, text::CTextBuf::FoldsUnicode(encoding, matcher->Text()));
    });
}

} // namespace cli
