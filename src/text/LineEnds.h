#pragma once

#include "platform/TextEncoding.h"

#include <string>

namespace text {

// How lines end when they are written: the bytes after each line (in the code page; the
// writer encodes them as it encodes the lines), and whether the last line of a file gets one.
struct LineEnds {
    std::string end = "\r\n";
    bool afterLastLine = true;

    bool operator==(const LineEnds&) const = default;
};

// The line ends of the file as it lies on disk: the end of its first line (CR LF, a lone LF or
// a lone CR) and whether its last line has one (an end-of-file mark after it not counted).
// A file of one line without an end gives CR LF with no end after that line; an empty file or
// one that cannot be read, CR LF after every line. A UTF-16 file is read unit by unit. The end
// of the first line is looked for in its first longestLine units and the one after (0: all of
// them); a first line longer is taken as one without an end.
LineEnds ReadLineEnds(const std::string& path, platform::TextEncoding encoding,
                      std::size_t longestLine = 0);

} // namespace text
