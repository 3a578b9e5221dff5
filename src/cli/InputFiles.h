#pragma once

#include "platform/InputSpool.h"

#include <memory>
#include <string>
#include <vector>

namespace cli {

// How standard input is named in what the commands print, as grep names it.
inline constexpr char kStandardInputName[] = "(standard input)";

// One file operand made readable: "-" stands for standard input, and what can only be read
// once (standard input, a FIFO, /dev/stdin on a pipe) is read to its end into a spool, which
// the commands then read by path as a regular file. The spools last as long as the object.
class InputFiles {
public:
    struct Input {
        std::string path;  // what to open
        std::string shown; // how to name it: the operand, or kStandardInputName
    };

    // False with the reason in error when a stream cannot be read to its end.
    bool Resolve(const std::string& operand, Input& input, std::string& error);
    // Whether the path is one of the spools, and then the name it is shown by.
    const std::string* ShownName(const std::string& path) const;

private:
    struct Spool {
        std::unique_ptr<platform::InputSpool> spool;
        std::string shown;
    };
    std::vector<Spool> m_spools;
};

} // namespace cli
