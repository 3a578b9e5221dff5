// Saving lines of CFileView to a file.
#include "viewer/FileView.h"

#include "text/TextBuf.h"

namespace viewer {

// Writes the selected lines, or all lines up to count - 1 when none are selected; without a buffer
// it returns false and leaves reason untouched.
bool CFileView::SaveLines(const std::string& path, std::string* reason) const
{
    const text::CTextBuf* buffer = GetTextBuf();
    if (buffer == nullptr)
        return false;
    if (m_selection.IsMarked())
        return buffer->WriteLines(path, m_selection.Low(), m_selection.High(), reason);
    return buffer->WriteLines(path, 0, buffer->GetLineCount() - 1, reason);
}

} // namespace viewer
