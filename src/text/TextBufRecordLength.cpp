/*
 * Applies a record-length edit through the buffer's shared metered line rewrite.
 */
#include "text/TextBuf.h"

#include "text/RecordEdit.h"

namespace text {

bool CTextBuf::SetRecordLength(std::size_t n, Progress* progress)
{
    // A length of 0 is refused, kMaxRecordLength itself accepted.
    if (!m_text || m_lines.Count() == 0 || n < 1 || n > kMaxRecordLength)
        return false;
    RewriteLinesMetered(RecordEdit::RecordLength(n), progress);
    return true;
}

} // namespace text
