#pragma once

#include "cli/ArgParser.h"

#include <string>
#include <vector>

namespace text {
class CTextBuf;
}

namespace cli {

// What the record commands share: FILE loaded as the viewer loads it, the tool applied to its
// lines, and every line written, ended by CR LF (--lf: LF), to -o OUT or standard output.
struct RecordTarget {
    std::string file;
    int tabSize = 8;
    std::string output; // empty: standard output
    bool lineFeeds = false;
};

// The command's own options followed by -T, -o, --lf and -h.
std::vector<OptionSpec> WithRecordOptions(std::vector<OptionSpec> own);

// Takes FILE and the shared options from parsed arguments; the usage error's text, or null.
const char* ReadRecordTarget(const ArgParser& args, RecordTarget& target);

// Reads the column option --NAME as a whole number from 0 to max into column (0 when the option
// is absent); the usage error's text, or empty.
std::string ReadColumn(const ArgParser& args, const std::string& name, std::size_t max,
                       std::size_t& column);

// Loads FILE for a record tool; false, said on standard error, when it cannot be loaded, is
// binary, holds no lines, is the file named as the output, or could not be loaded whole (a line
// too long, memory running out): a tool's output never lacks lines without saying so.
bool LoadRecords(const char* name, const RecordTarget& target, text::CTextBuf& buffer);

// Writes every line to the output (a file is written whole to a temporary file and renamed into
// place); the command's exit status, a failure said on standard error with its reason.
int WriteRecords(const char* name, const RecordTarget& target, const text::CTextBuf& buffer);

} // namespace cli
