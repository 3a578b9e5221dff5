/*
 * Turns parsed arguments into the settings for printing lines, and settles colour from the option,
 * the terminal and the environment. ReadLineOptions stops at the first error, so options may be
 * half filled and is to be used only after a null result.
 */
#include "cli/OutputOptions.h"

#include "platform/Console.h"

#include <charconv>
#include <cstdlib>
#include <cstring>

namespace cli {
namespace {

// A null value asks whether the variable is set and not empty; otherwise its text must be equal to
// value.
bool EnvironmentSays(const char* name, const char* value)
{
    const char* set = std::getenv(name);
    return set != nullptr && (value == nullptr ? *set != '\0' : std::strcmp(set, value) == 0);
}

} // namespace

bool ColorAsked(const ArgParser& args, bool& valid)
{
    valid = true;
    const std::string when = args.Has("color") ? args.Values("color").back() : "auto";
    if (when == "always")
        return true;
    if (when == "never")
        return false;
    if (when != "auto") {
        valid = false;
        return false;
    }
    return platform::StandardOutputIsTerminal() && !EnvironmentSays("NO_COLOR", nullptr)
           && !EnvironmentSays("TERM", "dumb");
}

const char* ReadLineOptions(const ArgParser& args, bool manyFiles, LineOptions& options)
{
    OutputStyle& style = options.style;
    bool valid = true;
    style.color = ColorAsked(args, valid);
    if (!valid)
        return "--color takes never, auto or always";
    style.json = args.Has("json");
    style.fileNames = args.Overrides("with-filename", "no-filename")
                      || (manyFiles && !args.Has("no-filename"));
    style.lineNumbers = !args.Overrides("no-line-number", "line-number");
    // Columns come with line numbers, so --column matters only without them.
    style.columns = style.lineNumbers || args.Has("column");
    style.nullAfterName = args.Has("null");
    options.count = args.Has("count");
    options.quiet = args.Has("quiet");
    if (args.Has("max-count")) {
        const std::string& text = args.Values("max-count").back();
        const auto [end, error] =
            std::from_chars(text.data(), text.data() + text.size(), options.maxCount);
        // from_chars takes no sign for an unsigned number and stops at the first character that is
        // no digit, so "-1", "5x" and a number too large are all refused.
        if (text.empty() || error != std::errc() || end != text.data() + text.size())
            return "-m takes a whole number of lines";
    }
    if (style.json && options.count)
        return "--json prints every match: it cannot be used with -c";
    return nullptr;
}

} // namespace cli
