#pragma once

#include <QString>

namespace text {
class CTextBuf;
}

namespace document {

// Where and why the buffer's last load stopped before the end of its file, for the status bar
// and the question before the file is written over: "Load stopped at line N, byte B: end-of-file
// mark (0x1A)", N the first line not loaded (counted from 1), B its offset in the file (from
// 0). Empty for a whole load.
QString DescribeLoadStop(const text::CTextBuf& buffer);

} // namespace document
