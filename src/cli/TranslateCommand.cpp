/*
 * Runs the translate command: options become a table of typed rows, the table is decoded, the
 * input is resolved to a path, and the text library rewrites it into the output file. Each step
 * that fails says why and ends the command with an error, so usage errors are found before any
 * input is opened. The count of replacements is printed last, only after success.
 */
#include "cli/TranslateCommand.h"

#include "cli/ArgParser.h"
#include "cli/InputFiles.h"
#include "platform/FileWriter.h"
#include "text/TextBuf.h"
#include "text/TranslationTable.h"

#include <cstdio>

namespace cli {
namespace {

// The rows as typed, from the -x pairs in the order given; the usage error's text, or null.
const char* ReadTable(const ArgParser& args, text::TranslationTable& table)
{
    const std::vector<std::string>& values = args.Values("exchange");
    // The values lie flat, two for each -x: -x a b -x c d arrives as a, b, c, d and gives the rows
    // (a, b) and (c, d). NEW may be empty, OLD may not.
    for (std::size_t at = 0; at + 1 < values.size(); at += 2) {
        if (values[at].empty())
            return "an OLD string may not be empty";
        // Lengths are measured as typed, before decoding, so [013] counts as five characters here.
        if (values[at].size() > text::kMaxTranslationText
            || values[at + 1].size() > text::kMaxTranslationText)
            return "OLD and NEW take no more than 999 characters";
        table.push_back({values[at], values[at + 1]});
    }
    return nullptr;
}

} // namespace

int RunTranslate(int argc, char** argv)
{
    ArgParser args(kTranslate);
    if (!args.Parse(argc, argv))
        return UsageError("translate", args.Error().c_str());
    if (args.Has("help"))
        return PrintHelp(kTranslateCommand);
    if (args.Operands().size() != 2)
        return UsageError("translate", "expects an input file IN and an output file OUT");
    text::TranslationTable table;
    if (const char* error = ReadTable(args, table))
        return UsageError("translate", error);
    text::DecodeTranslationTable(table);

    InputFiles inputs;
    InputFiles::Input input;
    std::string failure;
    if (!inputs.Resolve(args.Operands()[0], input, failure)) {
        std::fprintf(stderr, "trawlix-cli translate: cannot read %s: %s\n",
                     args.Operands()[0].c_str(), failure.c_str());
        return kExitError;
    }
    const std::string& out = args.Operands()[1];
    // The count goes where the translated bytes do not.
    std::FILE* report = platform::WritesStandardOutput(out) ? stderr : stdout;
    const std::uint64_t translations =
        text::CTextBuf::TranslateFile(input.path, out, table, &failure);
    // The message tells failure from success, since a count of 0 is also the result of a file in
    // which nothing matched.
    if (!failure.empty()) {
        std::fprintf(stderr, "trawlix-cli translate: %s\n", failure.c_str());
        return kExitError;
    }
    std::fprintf(report, "# Translations: %llu\n", static_cast<unsigned long long>(translations));
    return FinishOutput("translate") ? kExitSuccess : kExitError;
}

} // namespace cli
