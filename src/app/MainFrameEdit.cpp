// The frame's clipboard and edit commands: those that hold the busy flag or name the open file
// run here and hand the lines to the view; Copy and Delete are the view's own.
#include "app/MainFrame.h"

#include "document/Doc.h"
#include "ui/Clipboard.h"
#include "ui/CmdUI.h"
#include "ui/CommandIds.h"
#include "viewer/ClipboardCommands.h"
#include "viewer/FileView.h"

namespace app {

void CMainFrame::RegisterEditCommands()
{
    using ui::CmdUI;
    ui::CommandMap& map = m_router.Map(app::Target::Frame);
    const auto textAndClipboardText = [this](CmdUI& ui) {
        const text::CTextBuf* buffer = m_doc->GetTextBuf();
        ui.Enable(buffer != nullptr && buffer->IsText() && ui::ClipboardHoldsText());
    };
    map.On(ui::id::kEditCut, [this] { OnEditCut(); });
    map.OnUpdate(ui::id::kEditCut, [this](CmdUI& ui) {
        const text::CTextBuf* buffer = m_doc->GetTextBuf();
        ui.Enable(buffer != nullptr && buffer->IsText() && m_fileView->GetSelection().IsMarked());
    });
    map.On(ui::id::kAppend, [this] { OnAppend(); });
    map.OnUpdate(ui::id::kAppend, textAndClipboardText);
    map.On(ui::id::kEditPaste, [this] { OnEditPaste(); });
    map.OnUpdate(ui::id::kEditPaste, [this](CmdUI& ui) {
        const text::CTextBuf* buffer = m_doc->GetTextBuf();
        ui.Enable(ui::ClipboardHoldsText() && (buffer == nullptr || buffer->IsText()));
    });
    map.On(ui::id::kClearClipboard, [] { ui::EmptyClipboard(); });
    map.OnUpdate(ui::id::kClearClipboard,
        [](CmdUI& ui) { ui.Enable(ui::ClipboardHoldsData()); });
}

// Without a selection Cut does nothing: the clipboard keeps what it held. Lines that could not
// be copied are not deleted either.
void CMainFrame::OnEditCut()
{
    viewer::ClipboardCommands& clipboard = m_fileView->GetClipboardCommands();
    if (m_fileView->GetSelection().IsMarked() && clipboard.CopyToClipboard())
        clipboard.DeleteSelectedLines();
}

void CMainFrame::OnAppend()
{
    if (m_busy)
        return;
    m_busy = true;
    m_fileView->GetClipboardCommands().AppendToClipboard();
    m_busy = false;
}

void CMainFrame::OnEditPaste()
{
    if (m_busy)
        return;
    m_busy = true;
    m_fileView->GetClipboardCommands().PasteFromClipboard();
    m_lastFile = m_fileView->GetFileName();
    m_busy = false;
}

} // namespace app
