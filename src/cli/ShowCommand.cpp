#include "cli/ShowCommand.h"

#include "cli/ArgParser.h"
#include "cli/FileLoad.h"
#include "cli/InputFiles.h"
#include "platform/TextEncoding.h"
#include "text/TextBuf.h"

#include <cstdio>
#include <string>
#include <vector>

namespace cli {
namespace {

void PrintLines(const text::CTextBuf& buffer)
{
    const bool decoded = buffer.GetEncoding().IsDecoded();
    std::string scratch;
    // One buffered write stream; a line each is enough with stdio's own buffer.
    for (text::LineIndex index = 0; index < buffer.GetLineCount(); ++index) {
        std::string_view line = *buffer.GetLinePos(index);
        if (decoded)
            line = platform::PrintableText(line, scratch);
        std::fwrite(line.data(), 1, line.size(), stdout);
        std::fputc('\n', stdout);
    }
}

// The encoding as "encoding: NAME", then whether the file has a byte-order mark, how the
// encoding was decided and, when the detector was asked, its guess and how well the start
// decodes in it.
void PrintEncodingInfo(const text::CTextBuf& buffer)
{
    const platform::EncodingDetector::Result& detection = buffer.GetEncodingDetection();
    std::printf("encoding: %s\n", platform::EncodingName(buffer.GetEncoding()).c_str());
    std::printf("byte-order mark: %s\n", buffer.GetEncoding().HasMark() ? "yes" : "no");
    std::printf("decided by: %s\n", detection.how.c_str());
    if (detection.how == "detector" || detection.how == "default")
        std::printf("detector's guess: %s (confidence %d%%)\n",
                    detection.guess.empty() ? "none" : detection.guess.c_str(), detection.confidence);
}

// Shows one file as asked; whether it was loaded whole. many: each report of --info and
// --encoding-info begins with the file's name.
bool ShowFile(const ArgParser& args, const InputFiles::Input& input, int tabSize,
              const text::CTextBuf::LoadOptions& options, bool many)
{
    text::CTextBuf buffer;
    if (!LoadFile("show", input.path, tabSize, buffer, options, input.shown))
        return false;
    const bool report = args.Has("encoding-info") || args.Has("info");
    if (report && many)
        std::printf("%s:\n", input.shown.c_str());
    if (args.Has("encoding-info"))
        PrintEncodingInfo(buffer);
    else if (args.Has("info"))
        std::printf("%s %lld\n", buffer.IsText() ? "text" : "binary",
                    static_cast<long long>(buffer.GetLineCount()));
    else
        PrintLines(buffer);
    // What a line too long or memory kept out of the load is missing from the output: no
    // success to report.
    const text::CTextBuf::LoadEnd end = buffer.GetLoadEnd();
    return end != text::CTextBuf::LoadEnd::LineTooLong
           && end != text::CTextBuf::LoadEnd::OutOfMemory;
}

} // namespace

int RunShow(int argc, char** argv)
{
    ArgParser args(kShow);
    if (!args.Parse(argc, argv))
        return UsageError("show", args.Error().c_str());
    if (args.Has("help"))
        return PrintHelp(kShowCommand);
    std::vector<std::string> files = args.Operands();
    if (files.empty() && platform::StandardInputIsPiped())
        files.emplace_back("-");
    if (files.empty())
        return UsageError("show", "expects a FILE, or standard input from a pipe or a file");
    int tabSize;
    if (const char* error = ReadTabSize(args, tabSize))
        return UsageError("show", error);
    text::CTextBuf::LoadOptions options;
    if (const char* error = ReadMaxLine(args, options))
        return UsageError("show", error);
    if (const char* error = ReadEncoding(args, options.encoding))
        return UsageError("show", error);

    InputFiles inputs;
    bool failed = false;
    for (const std::string& operand : files) {
        InputFiles::Input input;
        std::string error;
        if (!inputs.Resolve(operand, input, error)) {
            std::fprintf(stderr, "trawlix-cli show: cannot read %s: %s\n", operand.c_str(),
                         error.c_str());
            failed = true;
        } else if (!ShowFile(args, input, tabSize, options, files.size() > 1)) {
            failed = true;
        }
    }
    if (!FinishOutput("show"))
        return kExitError;
    return failed ? kExitError : kExitSuccess;
}

} // namespace cli
