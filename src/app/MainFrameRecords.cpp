// The frame's record commands: Find / Delete Records and Column Search/Replace on the open
// file, and the translation of one file into another.
#include "app/MainFrame.h"

#include "app/status/StsMtr.h"
#include "platform/Paths.h"
#include "text/TextBuf.h"
#include "text/TranslationTable.h"
#include "text/ui/ColumnDlg.h"
#include "text/ui/Doc.h"
#include "text/ui/FindDeleteDlg.h"
#include "text/ui/TranslateDlg.h"
#include "ui/AppTitle.h"
#include "ui/CmdUI.h"
#include "ui/CommandIds.h"
#include "ui/TextCodec.h"
#include "viewer/FileView.h"

#include <QMessageBox>

namespace app {

namespace {

// Sets the busy flag for one command and clears it however the command ends.
class BusyScope {
public:
    explicit BusyScope(bool& busy) : m_busy(busy) { m_busy = true; }
    ~BusyScope() { m_busy = false; }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    bool& m_busy;
};

} // namespace

void CMainFrame::RegisterRecordCommands()
{
    ui::CommandMap& map = m_router.Map(app::Target::Frame);
    const auto textFileShown = [this](ui::CmdUI& ui) { ui.Enable(HasTextFile()); };
    map.On(ui::id::kFindDelete, [this] { OnFindDelete(); });
    map.OnUpdate(ui::id::kFindDelete, textFileShown);
    map.On(ui::id::kReplaceColumn, [this] { OnReplaceColumn(); });
    map.OnUpdate(ui::id::kReplaceColumn, textFileShown);
    map.On(ui::id::kTranslate, [this] { OnTranslate(); });
}

bool CMainFrame::HasTextFile() const
{
    const text::CTextBuf* buffer = m_doc ? m_doc->GetTextBuf() : nullptr;
    return m_fileView != nullptr && buffer != nullptr && buffer->IsText();
}

void CMainFrame::OnFindDelete()
{
    if (m_busy)
        return;
    const BusyScope busy(m_busy);
    text::CFindDeleteDlg dialog(this);
    if (dialog.exec() == QDialog::Accepted)
        m_fileView->DeleteRecords(dialog.MatchText(), dialog.MatchCase(),
            dialog.StartingColumn(), dialog.WholeWord(), dialog.DeleteMatches());
}

void CMainFrame::OnReplaceColumn()
{
    if (m_busy)
        return;
    const BusyScope busy(m_busy);
    text::CColumnDlg dialog(this);
    if (dialog.exec() == QDialog::Accepted)
        m_fileView->ReplaceRecordColumns(dialog.StartColumn(), dialog.EndColumn(),
            dialog.MatchText(), dialog.MatchCase(), dialog.WholeWord(), dialog.Replacement(),
            dialog.StartingColumn());
}

// A failure is said with the file and the system's reason rather than as "# Translations: 0".
void CMainFrame::OnTranslate()
{
    if (m_busy)
        return;
    {
        const BusyScope busy(m_busy);
        text::TranslationTable table;
        text::CTranslateDlg dialog(table, this);
        if (dialog.exec() != QDialog::Accepted)
            return;
        text::DecodeTranslationTable(table);
        const text::CTextBuf buffer(m_statusBar);
        std::string failure;
        const std::uint64_t translations =
            buffer.TranslateFile(dialog.InputPath(), dialog.OutputPath(), table, &failure);
        const QString message = failure.empty()
            ? QStringLiteral("# Translations: %1").arg(translations)
            : ui::FromFileName(failure);
        QMessageBox::information(this, ui::kAppTitle, message, QMessageBox::Ok);
    }
    // The file dialogs may have moved the current directory, as Change Directory does.
    const std::string current = platform::CurrentDirectory();
    SetCurrentPath(current.empty() ? m_currentPath : current);
}

} // namespace app
