/*
 * Passes a file's lines one by one through an edit that keeps, replaces or drops each, and writes
 * the result to a file or standard output. ReadRecordTarget fills a target from the arguments;
 * RewriteRecords then resolves the input, opens it to learn its encoding and has the edit made for
 * that encoding. Files that need no decoding are streamed, while the others go to
 * RewriteDecodedRecords, which holds them whole in memory. Unless a write fails, both ways end in
 * FinishRecords, which decides whether the output stands and what the exit status is.
 */
#include "cli/RecordCommand.h"

#include "cli/Command.h"
#include "cli/FileLoad.h"
#include "cli/InputFiles.h"
#include "platform/InputSpool.h"
#include "cli/IntArgument.h"
#include "cli/RecordOutput.h"
#include "platform/Paths.h"
#include "platform/TextConverter.h"
#include "platform/TextEncoding.h"
#include "text/LineStream.h"
#include "text/RecordEdit.h"

#include <cstdio>

namespace cli {
namespace {

constexpr char kSameFile[] = "Cannot overwrite input file";

// Says why FILE is refused; the record tools work on text files only, and never give an
// output without saying so when the file's lines could not all be taken.
int Refuse(const char* name, const RecordTarget& target, const char* refusal)
{
    std::fprintf(stderr, "trawlix-cli %s: %s %s\n", name, target.shown.c_str(), refusal);
    return kExitError;
}

// Prints its own refusals, so the caller only has to return the exit status. An empty file is
// refused like one that cannot be opened, before any output is opened.
bool OpenRecords(const char* name, const RecordTarget& target, text::LineStream& stream)
{
    const bool opened = stream.Open(target.file);
    if (!opened || stream.Size() == 0) {
        const std::string reason = opened ? "the file is empty" : stream.ErrorText();
        std::fprintf(stderr, "trawlix-cli %s: cannot load %s: %s\n", name, target.shown.c_str(),
                     reason.c_str());
        return false;
    }
    // A decoded encoding passes without the text test here; RewriteDecodedRecords makes that test
    // on the loaded buffer.
    if (!stream.Encoding().IsDecoded() && !stream.IsText()) {
        Refuse(name, target, "is not a text file; the record tools work on text files only");
        return false;
    }
    return true;
}

int WriteFailure(const char* name, const RecordOutput& output)
{
    std::fprintf(stderr, "trawlix-cli %s: %s\n", name, output.Error().c_str());
    return kExitError;
}

// How the reading of the lines ended.
struct RecordsEnd {
    text::CTextBuf::LoadEnd end;
    std::uint64_t offset;
    std::int64_t lines;
};

// The order counts: messages first, then the cases that discard the output, and Finish last. edit
// must be the very object that ran over the lines, since its count of limit hits is read here.
int FinishRecords(const char* name, const RecordTarget& target, RecordOutput& output,
                  const text::RecordEdit& edit, const RecordsEnd& read)
{
    const bool limitHit = edit.LimitHits() > 0;
    if (limitHit)
        std::fprintf(stderr,
                     "trawlix-cli %s: the regular expression reached its match limit on %zu "
                     "lines, which are taken as not holding it\n",
                     name, edit.LimitHits());
    // An end mark is told but does not by itself make the command fail.
    if (read.end == text::CTextBuf::LoadEnd::EndMark)
        TellEndMark(name, target.shown, read.offset, read.lines);
    if (read.end == text::CTextBuf::LoadEnd::LineTooLong) {
        output.Discard();
        return Refuse(name, target,
                      output.Replaces() ? "could not be loaded whole; nothing is written"
                                      : "could not be loaded whole; the output stops before "
                                        "the line too long");
    }
    // This counts the lines read, not those written: when the edit drops every line, the output is
    // still finished as usual.
    if (read.lines == 0) {
        if (output.Replaces())
            output.Discard(); // standard output has had nothing, not even a byte-order mark
        return Refuse(name, target, "holds no lines");
    }
    if (!output.Finish())
        return WriteFailure(name, output);
    // The output is finished by now, yet a limit hit still gives the error status, because a line
    // taken as not matching may in fact hold the text.
    return limitHit ? kExitError : kExitSuccess;
}

// A file of a decoded encoding is loaded whole, as the viewer decodes it, and each line written
// back encoded, its line ends too.
int RewriteDecodedRecords(const char* name, const RecordTarget& target, text::RecordEdit edit)
{
    text::CTextBuf::LoadOptions options;
    options.encoding = target.encoding;
    text::CTextBuf buffer;
    if (!LoadFile(name, target.file, target.tabSize, buffer, options, target.shown))
        return kExitError;
    if (!buffer.IsText())
        return Refuse(name, target, "is not a text file; the record tools work on text files only");
    const platform::TextEncoding encoding = buffer.GetEncoding();
    // Line ends must be encoded like the text: in UTF-16LE a line feed is the two bytes 0A 00, and
    // a single byte would put everything after it out of step.
    std::string lineEnd;
    platform::TextConverter::Encode(encoding, target.lineFeeds ? "\n" : "\r\n", lineEnd);
    RecordOutput output(target.output, lineEnd);
    if (!output.Open(platform::ByteOrderMark(encoding)))
        return WriteFailure(name, output);
    std::string replacement;
    std::string encoded;
    bool written = true;
    // written is tested first, so a failed write ends the loop before another line is edited.
    for (text::LineIndex index = 0; written && index < buffer.GetLineCount(); ++index) {
        const std::string_view line = *buffer.GetLinePos(index);
        replacement.clear();
        const text::LineStore::Edit what = edit(line, replacement);
        if (what == text::LineStore::Edit::Drop)
            continue;
        encoded.clear();
        // A kept line is encoded too, because the buffer holds decoded text and not the file's own
        // bytes.
        platform::TextConverter::Encode(
            encoding, what == text::LineStore::Edit::Keep ? line : replacement, encoded);
        written = output.Write(encoded);
    }
    if (!written)
        return WriteFailure(name, output);
    // A line too long already said so when the load stopped (LoadFile).
    const text::CTextBuf::LoadEnd end = buffer.GetLoadEnd();
    // An end mark is passed on as Complete, so that FinishRecords does not call TellEndMark. A
    // line too long is passed as it is, since the output must still be discarded.
    return FinishRecords(name, target, output, edit,
                         {end == text::CTextBuf::LoadEnd::EndMark ? text::CTextBuf::LoadEnd::Complete : end,
                          buffer.GetLoadEndOffset(), buffer.GetLineCount()});
}

} // namespace

// Returns the usage error's text, or null when target is filled.
const char* ReadRecordTarget(const ArgParser& args, RecordTarget& target)
{
    // Standard input counts only when no operand is given; two operands are refused even with a
    // pipe.
    const bool piped = args.Operands().empty() && platform::StandardInputIsPiped();
    if (args.Operands().size() != 1 && !piped)
        return "expects exactly one FILE (or standard input from a pipe or a file)";
    if (const char* error = ReadTabSize(args, target.tabSize))
        return error;
    target.file = piped ? "-" : args.Operands().front();
    target.shown = target.file;
    if (args.Has("output"))
        target.output = args.Values("output").back();
    // An empty name must be refused before "-" is turned into one below: from there on, an empty
    // output stands for standard output, and "-o -" would be refused as well.
    if (args.Has("output") && target.output.empty())
        return "the output file name is empty";
    if (target.output == "-")
        target.output.clear();
    target.lineFeeds = args.Has("lf");
    return ReadEncoding(args, target.encoding);
}

// Returns the error's text, or an empty string on success. An option that is not given leaves
// column at 0, which is also a value the user may give.
std::string ReadColumn(const ArgParser& args, const std::string& name, std::size_t max,
                       std::size_t& column)
{
    column = 0;
    if (!args.Has(name))
        return {};
    int value = 0;
    // The sign is tested before the cast, which would turn a negative number into a huge one.
    if (!ParseIntArgument(args.Values(name).back(), value) || value < 0
        || static_cast<std::size_t>(value) > max)
        return "--" + name + " is a whole number from 0 to " + std::to_string(max);
    column = static_cast<std::size_t>(value);
    return {};
}

int RewriteRecords(const char* name, const RecordTarget& given, const MakeRecordEdit& makeEdit)
{
    InputFiles inputs;
    InputFiles::Input input;
    std::string error;
    if (!inputs.Resolve(given.file, input, error)) {
        std::fprintf(stderr, "trawlix-cli %s: cannot read %s: %s\n", name, given.file.c_str(),
                     error.c_str());
        return kExitError;
    }
    // The copy takes the resolved path, so that the comparison with the output, the stream and the
    // second load of a decoded file all use the same one.
    RecordTarget target = given;
    target.file = input.path;
    target.shown = input.shown;
    // This must come before the output is opened, as the input is still to be read.
    if (!target.output.empty() && platform::SameFile(target.file, target.output)) {
        std::fprintf(stderr, "trawlix-cli %s: %s\n", name, kSameFile);
        return kExitError;
    }
    text::LineStream stream(target.tabSize);
    stream.SetEncodingRules(target.encoding);
    if (!OpenRecords(name, target, stream))
        return kExitError;
    // The stream has served only to find the encoding here; the file is loaded again from its
    // path.
    if (stream.Encoding().IsDecoded())
        return RewriteDecodedRecords(name, target, makeEdit(stream.Encoding()));
    text::RecordEdit edit = makeEdit(stream.Encoding());
    RecordOutput output(target.output, target.lineFeeds ? "\n" : "\r\n");
    if (!output.Open(platform::ByteOrderMark(stream.Encoding())))
        return WriteFailure(name, output);
    std::string_view line;
    std::string replacement;
    bool written = true;
    while (written && stream.NextLine(line)) {
        replacement.clear();
        const text::LineStore::Edit what =
            edit(line, replacement, {stream.ReadBytes(), stream.ReadLength()});
        if (what == text::LineStore::Edit::Keep)
            written = output.Write(line);
        else if (what == text::LineStore::Edit::Replace)
            written = output.Write(replacement);
    }
    // A failed write returns here, so Finish is not called on an output that lacks lines.
    if (!written)
        return WriteFailure(name, output);
    return FinishRecords(name, target, output, edit,
                         {stream.End(), stream.EndOffset(), stream.LineCount()});
}

} // namespace cli
