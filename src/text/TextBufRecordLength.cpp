/*
 * Runs a RecordLength edit through RewriteLines, but only for text with lines and n within 1 to
 * kMaxRecordLength.
 */
#include "text/TextBuf.h"

#include "text/RecordEdit.h"

namespace text {

bool CTextBuf::SetRecordLength(std::size_t n)
{
    if (!m_text || m_lines.Count() == 0 || n < 1 || n > kMaxRecordLength)
        return false;
    RewriteLines(RecordEdit::RecordLength(n));
    return true;
}

} // namespace text
