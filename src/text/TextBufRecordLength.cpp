#include "text/TextBuf.h"

namespace text {

bool CTextBuf::SetRecordLength(std::size_t n)
{
    if (!m_text || m_lines.Count() == 0 || n < 1 || n > kMaxRecordLength)
        return false;
    RewriteLines([n](std::string_view line, std::string& record) {
        if (line.size() == n)
            return LineStore::Edit::Keep;
        record.assign(line.substr(0, n));
        record.resize(n, ' ');
        return LineStore::Edit::Replace;
    });
    return true;
}

} // namespace text
