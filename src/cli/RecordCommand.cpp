#include "cli/RecordCommand.h"

#include "cli/Command.h"
#include "cli/FileLoad.h"
#include "cli/IntArgument.h"
#include "platform/Paths.h"
#include "text/TextBuf.h"

#include <cstdio>

namespace cli {
namespace {

constexpr char kSameFile[] = "Cannot overwrite input file";

// The lines go out through one large buffer of our own: a call into stdio per line costs more
// than the record tool itself on a file of short records.
void PrintRecords(const text::CTextBuf& buffer, std::string_view lineEnd)
{
    constexpr std::size_t kChunk = 1 << 20;
    std::string chunk;
    chunk.reserve(kChunk + text::CTextBuf::kMaxRecordLength + 2);
    for (text::LineIndex index = 0; index < buffer.GetLineCount(); ++index) {
        chunk.append(*buffer.GetLinePos(index));
        chunk.append(lineEnd);
        if (chunk.size() >= kChunk) {
            std::fwrite(chunk.data(), 1, chunk.size(), stdout);
            chunk.clear();
        }
    }
    std::fwrite(chunk.data(), 1, chunk.size(), stdout);
}

// A load that stopped at a line too long or at the end of memory would give an output without
// the rest of the file. One that stopped at an end-of-file mark is the viewer's reading of the
// file; LoadFile says so, and the lines before the mark are the records.
bool LoadedWhole(const text::CTextBuf& buffer)
{
    using End = text::CTextBuf::LoadEnd;
    return buffer.GetLoadEnd() == End::Complete || buffer.GetLoadEnd() == End::EndMark;
}

} // namespace

std::vector<OptionSpec> WithRecordOptions(std::vector<OptionSpec> own)
{
    own.push_back({'T', "tab-size", true});
    own.push_back({'o', "output", true});
    own.push_back({0, "lf", false});
    own.push_back({'h', "help", false});
    return own;
}

const char* ReadRecordTarget(const ArgParser& args, RecordTarget& target)
{
    if (args.Operands().size() != 1)
        return "expects exactly one FILE";
    if (const char* error = ReadTabSize(args, target.tabSize))
        return error;
    target.file = args.Operands().front();
    if (args.Has("output"))
        target.output = args.Values("output").back();
    if (args.Has("output") && target.output.empty())
        return "the output file name is empty";
    target.lineFeeds = args.Has("lf");
    return nullptr;
}

bool LoadRecords(const char* name, const RecordTarget& target, text::CTextBuf& buffer)
{
    if (!target.output.empty() && platform::SameFile(target.file, target.output)) {
        std::fprintf(stderr, "trawlix-cli %s: %s\n", name, kSameFile);
        return false;
    }
    if (!LoadFile(name, target.file, target.tabSize, buffer))
        return false;
    const char* refusal = nullptr;
    if (!LoadedWhole(buffer))
        refusal = "could not be loaded whole; nothing is written";
    else if (!buffer.IsText())
        refusal = "is not a text file; the record tools work on text files only";
    else if (buffer.GetLineCount() == 0)
        refusal = "holds no lines";
    if (refusal != nullptr) {
        std::fprintf(stderr, "trawlix-cli %s: %s %s\n", name, target.file.c_str(), refusal);
        return false;
    }
    return true;
}

std::string ReadColumn(const ArgParser& args, const std::string& name, std::size_t max,
                       std::size_t& column)
{
    column = 0;
    if (!args.Has(name))
        return {};
    int value = 0;
    if (!ParseIntArgument(args.Values(name).back(), value) || value < 0
        || static_cast<std::size_t>(value) > max)
        return "--" + name + " is a whole number from 0 to " + std::to_string(max);
    column = static_cast<std::size_t>(value);
    return {};
}

int WriteRecords(const char* name, const RecordTarget& target, const text::CTextBuf& buffer)
{
    const std::string_view lineEnd = target.lineFeeds ? "\n" : "\r\n";
    if (target.output.empty()) {
        PrintRecords(buffer, lineEnd);
        return FinishOutput(name) ? kExitSuccess : kExitFailure;
    }
    std::string reason;
    if (buffer.WriteLines(target.output, 0, buffer.GetLineCount() - 1, &reason, lineEnd))
        return kExitSuccess;
    std::fprintf(stderr, "trawlix-cli %s: cannot write %s: %s\n", name, target.output.c_str(),
                 reason.c_str());
    return kExitFailure;
}

} // namespace cli
