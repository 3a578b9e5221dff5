// Saving lines of CFileView to a file.
#include "viewer/FileView.h"

#include "text/TextBuf.h"

#include <algorithm>

bool CFileView::SaveLines(const std::string& path, std::string* reason) const
{
    const text::CTextBuf* buffer = GetTextBuf();
    if (buffer == nullptr)
        return false;
    if (m_selection)
        return buffer->WriteLines(path, std::min(m_anchorLine, m_endLine),
                                  std::max(m_anchorLine, m_endLine), reason);
    return buffer->WriteLines(path, 0, buffer->GetLineCount() - 1, reason);
}
