#pragma once

#include "text/TextBuf.h"

#include <string>
#include <vector>

namespace testsupport {

// Every line of the buffer, copied out, to compare with what a test expects.
inline std::vector<std::string> LinesOf(const text::CTextBuf& buffer)
{
    std::vector<std::string> lines;
    for (text::LineIndex i = 0; i < buffer.GetLineCount(); ++i)
        lines.emplace_back(*buffer.GetLinePos(i));
    return lines;
}

} // namespace testsupport
