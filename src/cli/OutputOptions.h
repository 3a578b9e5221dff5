#pragma once

#include "cli/ArgParser.h"
#include "cli/MatchOutput.h"

#include <cstdint>

namespace cli {

// What search -n and find print, from the options that the two share.
struct LineOptions {
    OutputStyle style;
    std::uint64_t maxCount = UINT64_MAX; // -m: matching lines taken per file
    bool count = false;         // -c: only how many lines match in each file
    bool quiet = false;         // -q: nothing printed; the first match ends the command
};

// Reads -H, --no-filename, -n, --no-line-number, --column, -0, --color, --json, -c, -q and
// -m. manyFiles: file names go before lines unless --no-filename says otherwise (without it,
// only with -H). The usage error's text, or null.
const char* ReadLineOptions(const ArgParser& args, bool manyFiles, LineOptions& options);

// Whether --color=WHEN (never, auto, always) asks for colour: auto on a terminal, unless the
// environment's NO_COLOR is set to something or TERM is "dumb". False with an unknown WHEN in
// valid set false.
bool ColorAsked(const ArgParser& args, bool& valid);

} // namespace cli
