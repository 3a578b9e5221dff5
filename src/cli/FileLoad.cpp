/*
 * Turns command-line options into load settings and loads a file with them. The Read functions
 * return null on success or a fixed message for the caller to print, and use the last value when
 * an option is repeated. LoadFile prints its own messages on standard error.
 */
#include "cli/FileLoad.h"

#include "cli/IntArgument.h"
#include "text/TextBuf.h"

#include <charconv>
#include <cstdio>

namespace cli {
const char* ReadTabSize(const ArgParser& args, int& tabSize, int byDefault)
{
    tabSize = byDefault;
    if (args.Has("tab-size") && !ParseIntArgument(args.Values("tab-size").back(), tabSize))
        return "the tab size must be a whole number";
    // The range check also covers the caller's default, not just a value given with the option.
    if (tabSize < 0 || tabSize > text::CTextBuf::kMaxTabSize)
        return "the tab size is from 0 to 16";
    return nullptr;
}

void TellEndMark(const char* name, const std::string& path, std::uint64_t offset,
                 std::int64_t lines)
{
    std::fprintf(stderr,
                 "trawlix-cli %s: %s: an end-of-file mark (0x1A) at byte %llu ends the load "
                 "after line %lld\n",
                 name, path.c_str(), static_cast<unsigned long long>(offset),
                 static_cast<long long>(lines));
}

const char* ReadMaxLine(const ArgParser& args, text::CTextBuf::LoadOptions& options)
{
    if (!args.Has("max-line"))
        return nullptr;
    const std::string& text = args.Values("max-line").back();
    std::size_t length = 0;
    // from_chars skips no blanks and stops at the first character that is no digit, so the end is
    // compared too: "80x" stops after 80 and is refused. A number too large for size_t comes back
    // as an error. The options change only after all checks pass.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), length);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return "the longest line must be a whole number of bytes, 0 for no limit";
    options.maxLineLength = length;
    return nullptr;
}

const char* ReadEncoding(const ArgParser& args, platform::EncodingDetector::Rules& rules)
{
    if (!args.Has("encoding"))
        return nullptr;
    const std::string& name = args.Values("encoding").back();
    // "auto" only clears the forced flag, and no name is looked up.
    rules.forced = name != "auto";
    if (rules.forced && !platform::EncodingNamed(name, rules.chosen))
        return "no such encoding (--encoding takes UTF-8, UTF-16LE, UTF-16BE, UTF-32LE, "
               "UTF-32BE, any name ICU knows such as windows-1252 or Shift_JIS, or auto)";
    return nullptr;
}

namespace {

// A count of lines: a whole number from 0.
bool ReadLineCount(const ArgParser& args, const char* option, std::size_t& count)
{
    // An absent option leaves the count as it was, which ReadContext relies on.
    if (!args.Has(option))
        return true;
    const std::string& text = args.Values(option).back();
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), count);
    return !text.empty() && error == std::errc() && end == text.data() + text.size();
}

} // namespace

const char* ReadContext(const ArgParser& args, ContextLines& context)
{
    std::size_t both = 0;
    if (!ReadLineCount(args, "context", both))
        return "-C takes a whole number of lines";
    // -C fills both sides first and -B or -A then replaces its own, whatever their order: "-A 1 -C
    // 3" gives 3 before and 1 after.
    context.before = both;
    context.after = both;
    if (!ReadLineCount(args, "before-context", context.before))
        return "-B takes a whole number of lines";
    if (!ReadLineCount(args, "after-context", context.after))
        return "-A takes a whole number of lines";
    // Set by the option's presence, so "-C 0" counts as asked.
    context.asked =
        args.Has("context") || args.Has("before-context") || args.Has("after-context");
    return nullptr;
}

bool LoadFile(const char* name, const std::string& path, int tabSize, text::CTextBuf& buffer,
              const text::CTextBuf::LoadOptions& options, const std::string& shown)
{
    // The other name serves only the messages; the path is what gets loaded.
    const std::string& named = shown.empty() ? path : shown;
    if (buffer.Load(path, tabSize, options)) {
        // An end mark is told on standard error, but the load still counts as a success.
        if (buffer.GetLoadEnd() == text::CTextBuf::LoadEnd::EndMark)
            TellEndMark(name, named, buffer.GetLoadEndOffset(), buffer.GetLineCount());
        return true;
    }
    std::fprintf(stderr, "trawlix-cli %s: cannot load %s: %s\n", name, named.c_str(),
                 text::CTextBuf::LoadFailureReason(path).c_str());
    return false;
}

} // namespace cli
