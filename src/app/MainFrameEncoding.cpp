// The encoding files are read in: the settings' default and the detector's least confidence,
// View > Encoding and the status bar's encoding cell.
#include "app/MainFrame.h"

#include "app/files/DiskWatch.h"
#include "app/files/EncodingMenu.h"
#include "app/status/StsMtr.h"
#include "platform/TextEncoding.h"
#include "text/TextBuf.h"
#include "ui/CommandIds.h"
#include "viewer/FileView.h"

#include <QCursor>

namespace app {

void CMainFrame::RegisterEncodingCommands()
{
    ui::CommandMap& map = m_router.Map(app::Target::Frame);
    // From the keyboard or the toolbar the menu opens where the pointer is.
    map.On(ui::id::kEncoding, [this] {
        if (QMenu* menu = m_router.Action(ui::id::kEncoding)->menu())
            menu->popup(QCursor::pos());
    });
    map.OnUpdate(ui::id::kEncoding, [this](ui::CmdUI& ui) {
        ui.Enable(!m_lastFile.empty() && !m_showsSearchList && !m_busy);
    });
}

void CMainFrame::AttachEncodingMenu()
{
    auto* menu = new app::EncodingMenu(
        {[this] { return ChosenEncoding(); },
         [this] {
             const text::CTextBuf* buffer = m_doc->GetTextBuf();
             return buffer == nullptr ? std::string() : platform::EncodingName(buffer->GetEncoding());
         },
         [this](const std::string& name) { ReopenInEncoding(name); }},
        this);
    m_router.Action(ui::id::kEncoding)->setMenu(menu);
}

std::string CMainFrame::ChosenEncoding() const
{
    const auto chosen = m_chosenEncodings.find(m_lastFile);
    return chosen == m_chosenEncodings.end() ? std::string() : chosen->second;
}

platform::EncodingDetector::Rules CMainFrame::EncodingRulesFor(const std::string& path) const
{
    platform::EncodingDetector::Rules rules;
    rules.fallback = m_settings.Bytes("DefaultEncoding");
    rules.minConfidence = m_settings.Int("EncodingConfidence");
    const auto chosen = m_chosenEncodings.find(path);
    if (chosen != m_chosenEncodings.end() && !chosen->second.empty())
        rules.forced = platform::EncodingNamed(chosen->second, rules.chosen);
    return rules;
}

document::CDoc::OpenRequest CMainFrame::OpenRequestFor(const std::string& path) const
{
    return {path, m_settings.Int("TabSize"),
            static_cast<std::size_t>(m_settings.Int("LongestLine")), EncodingRulesFor(path)};
}

// The file is read again from the line the view showed first; edits not saved are asked about
// first, as before opening another file.
void CMainFrame::ReopenInEncoding(const std::string& name)
{
    if (m_busy || m_lastFile.empty() || m_showsSearchList || !ConfirmSaveChanges())
        return;
    m_chosenEncodings[m_lastFile] = name;
    const text::LineIndex top = m_fileView->GetFirstLine();
    m_busy = true;
    m_doc->OnOpenDocument(OpenRequestFor(m_lastFile));
    m_diskWatch->Loaded();
    TellLoadStop();
    m_busy = false;
    m_fileView->ScrollLines(std::min(top, m_fileView->GetLineCount() - 1));
}

// "UTF-8", "UTF-16LE BOM", "Shift_JIS"; "Binary" for a file read as rows; nothing without a file.
void CMainFrame::ShowEncoding()
{
    const text::CTextBuf* buffer = m_doc->GetTextBuf();
    if (buffer == nullptr || m_lastFile.empty() || m_showsSearchList) {
        m_statusBar->SetEncodingText({});
        return;
    }
    const platform::TextEncoding encoding = buffer->GetEncoding();
    if (!buffer->IsText() && !encoding.IsDecoded()) {
        m_statusBar->SetEncodingText(tr("Binary"));
        return;
    }
    QString text = QString::fromStdString(platform::EncodingName(encoding));
    if (encoding.HasMark())
        text += tr(" BOM");
    m_statusBar->SetEncodingText(text);
}

} // namespace app
