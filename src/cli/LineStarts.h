#pragma once

#include "platform/FileReader.h"

#include <cstdint>
#include <optional>
#include <string>

namespace cli {

// Where each line of a file begins, in bytes from its start, for lines asked in increasing
// order: the file is read forward once, its lines ended as the viewer ends them (CR LF, a lone
// LF, a lone CR). nullopt for a line past the end or a file that cannot be read.
class LineStarts {
public:
    explicit LineStarts(const std::string& path);

    std::optional<std::uint64_t> Of(std::int64_t line);

private:
    bool NextByte(char& byte);
    bool Refill();
    bool PassLine();

    platform::FileReader m_file;
    bool m_open;
    std::int64_t m_line = 0;    // the line that begins at m_offset
    std::uint64_t m_offset = 0; // bytes passed
    std::uint64_t m_blockStart = 0;
    std::size_t m_blockLength = 0;
    char m_block[1 << 16];
};

} // namespace cli
