// Changes to the open file that are not saved: the question before they would be lost, and
// saving them over the file.
#include "app/MainFrame.h"

#include "app/files/DiskWatch.h"
#include "document/Doc.h"
#include "text/TextBuf.h"
#include "ui/AppTitle.h"
#include "ui/ShownPath.h"
#include "ui/TextCodec.h"
#include "viewer/FileView.h"

#include <QMessageBox>

namespace app {

bool CMainFrame::ConfirmSaveChanges()
{
    if (!m_doc->IsModified())
        return true;
    const QString name = ui::ListedFileName(m_lastFile);
    QMessageBox box(QMessageBox::Warning, ui::kAppTitle, tr("Save changes to %1?").arg(name),
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, this);
    box.setDefaultButton(QMessageBox::Save);
    box.setEscapeButton(QMessageBox::Cancel);
    switch (box.exec()) {
    case QMessageBox::Save:
        return SaveOpenFile();
    case QMessageBox::Discard:
        return true;
    default:
        return false;
    }
}

// Every line, with the line ends the file had; a file that was loaded only in part is written
// over only when the user says so.
bool CMainFrame::SaveOpenFile()
{
    text::CTextBuf* buffer = m_doc->GetTextBuf();
    // Text decoded from inside an archive has no file of its own to write over.
    if (buffer->IsDecoded())
        return SaveAsNewFile();
    if (!ConfirmWriteOver(m_lastFile))
        return false;
    std::string reason;
    m_busy = true;
    const bool saved = m_fileView->SaveLines(m_lastFile, &reason, buffer->GetFileLineEnds(),
                                             viewer::CFileView::SavedLines::All);
    m_busy = false;
    if (!saved) {
        QMessageBox::warning(this, ui::kAppTitle,
                             tr("Cannot write %1:\n%2")
                                 .arg(ui::FromFileName(m_lastFile), QString::fromLocal8Bit(reason)));
        return false;
    }
    buffer->MarkSaved();
    m_diskWatch->Written();
    UpdateFrameTitle(m_doc->GetTitle());
    RefreshDirPane();
    return true;
}

} // namespace app
