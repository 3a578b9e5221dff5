#pragma once

#include "cli/ArgParser.h"
#include "platform/EncodingDetector.h"
#include "text/TextBuf.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace cli {

// Reads -T / --tab-size (from 0 to 16; 0 keeps tabs) into tabSize, byDefault without it: 8 as
// the viewer loads, 0 where columns count the bytes of the line as it is in the file; the
// usage error's text, or null when the option is fine or absent.
const char* ReadTabSize(const ArgParser& args, int& tabSize, int byDefault = 8);

// Reads --max-line N, the longest line a load takes (default 3681; 0 takes lines of any
// length), into the load's options; the usage error's text, or null when the option is fine or
// absent.
const char* ReadMaxLine(const ArgParser& args, text::CTextBuf::LoadOptions& options);

// Reads --encoding NAME|auto into the rules (auto, the default, detects); the usage error's
// text, or null when the option is fine or absent.
const char* ReadEncoding(const ArgParser& args, platform::EncodingDetector::Rules& rules);

// The lines of context asked for before and after each matching line; asked: one of the
// options was given (grep then separates groups with "--", also with 0 lines).
struct ContextLines {
    std::size_t before = 0;
    std::size_t after = 0;
    bool asked = false;
};
// Reads the options (-A and -B over -C; whole numbers from 0, none by default); the usage
// error's text, or null when they are fine.
const char* ReadContext(const ArgParser& args, ContextLines& context);

// Loads the file as the viewer does; when it cannot (missing, unreadable, not a regular file,
// empty), says why on standard error as "trawlix-cli NAME: cannot load FILE: REASON" and
// returns false. A load that stopped at an end-of-file mark is loaded, and where it stopped is
// said on standard error. The file is named as shown (the path when empty).
bool LoadFile(const char* name, const std::string& path, int tabSize, text::CTextBuf& buffer,
              const text::CTextBuf::LoadOptions& options = {}, const std::string& shown = {});

// Says on standard error that an end-of-file mark (0x1A) at the offset ended the load after the
// given number of lines; the lines before it are used all the same.
void TellEndMark(const char* name, const std::string& path, std::uint64_t offset,
                 std::int64_t lines);

} // namespace cli
