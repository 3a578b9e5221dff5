#pragma once

#include "cli/ArgParser.h"
#include "platform/EncodingDetector.h"
#include "text/RecordEdit.h"

#include <functional>

#include <string>
#include <vector>

namespace cli {

// What the record commands share: FILE loaded as the viewer loads it, the tool applied to its
// lines, and every line written, ended by CR LF (--lf: LF), to -o OUT or standard output.
struct RecordTarget {
    std::string file;   // "-": standard input
    std::string shown;  // how FILE is named in messages
    int tabSize = 8;
    platform::EncodingDetector::Rules encoding; // --encoding
    std::string output; // empty (or "-" given): standard output
    bool lineFeeds = false;
};

// Takes FILE and the shared options from parsed arguments; the usage error's text, or null.
const char* ReadRecordTarget(const ArgParser& args, RecordTarget& target);

// Reads the column option --NAME as a whole number from 0 to max into column (0 when the option
// is absent); the usage error's text, or empty.
std::string ReadColumn(const ArgParser& args, const std::string& name, std::size_t max,
                       std::size_t& column);

// The tool for the lines of a file in the encoding (whose letters it may fold).
using MakeRecordEdit = std::function<text::RecordEdit(platform::TextEncoding encoding)>;

// Reads FILE's lines as the viewer loads them, one after another, and writes what the edit makes
// of each to the output, in the file's encoding behind its mark; the command's exit status. Refused, said on standard error, when FILE
// cannot be read, is empty, binary, holds no lines, or is the file named as the output. A line
// too long to load stops the tool: an output file is then not written at all, standard output
// holds the lines before it, and the exit status says the tool failed.
int RewriteRecords(const char* name, const RecordTarget& target, const MakeRecordEdit& makeEdit);

} // namespace cli
