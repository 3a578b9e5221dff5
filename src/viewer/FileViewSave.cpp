// Saving lines of CFileView to a file.
#include "viewer/FileView.h"

#include "platform/TextEncoding.h"
#include "text/Progress.h"
#include "text/TextBuf.h"
#include "ui/Job.h"

namespace viewer {

// The save only reads the buffer, as a paint does, and no edit starts while the window is busy:
// it runs on the job's thread.
bool CFileView::SaveLines(const std::string& path, std::string* reason,
                          const text::LineEnds& ends, SavedLines which) const
{
    const text::CTextBuf* buffer = GetTextBuf();
    if (buffer == nullptr)
        return false;
    const bool marked = which == SavedLines::Selected && m_selection.IsMarked();
    const text::LineIndex first = marked ? m_selection.Low() : 0;
    const text::LineIndex last = marked ? m_selection.High() : buffer->GetLineCount() - 1;
    // Rows of a binary file stand for the file's bytes, which are written as they are.
    const bool rows = !buffer->IsText() && !buffer->GetEncoding().IsDecoded();
    bool saved = false;
    ui::Job save(
        [&](text::Progress& progress) {
            saved = rows ? buffer->WriteFileRows(path, first, last, reason, &progress)
                         : buffer->WriteLines(path, first, last, reason, &progress, ends);
        },
        m_viewHost.meter);
    save.Run();
    return saved;
}

} // namespace viewer
