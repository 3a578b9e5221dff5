// The document's commands: the translation of one file into another.
#include "document/Doc.h"

#include "text/TranslationTable.h"
#include "document/TranslateDlg.h"
#include "ui/AppTitle.h"
#include "ui/BusyScope.h"
#include "ui/CommandIds.h"
#include "ui/CommandMap.h"
#include "ui/Job.h"
#include "ui/TextCodec.h"

#include <QMessageBox>

namespace document {
namespace {

// The translation on a job's thread, the window going on meanwhile.
std::uint64_t TranslateAsJob(const std::string& input, const std::string& output,
                             const text::TranslationTable& table, std::string& failure,
                             text::StatusMeter* meter)
{
    std::uint64_t translations = 0;
    ui::Job translation(
        [&](text::Progress& progress) {
            translations =
                text::CTextBuf::TranslateFile(input, output, table, &failure, &progress);
        },
        meter);
    translation.Run();
    return translations;
}

} // namespace

void CDoc::RegisterCommands(ui::CommandMap& map, CommandHost host)
{
    m_commandHost = std::move(host);
    map.On(ui::id::kTranslate, [this] { OnTranslate(); });
}

// A failure is said with the file and the system's reason rather than as "# Translations: 0",
// and the dialog comes back as it was, rows and paths, to be put right or cancelled.
void CDoc::OnTranslate()
{
    if (m_commandHost.isBusy && m_commandHost.isBusy())
        return;
    {
        const ui::BusyScope busy(m_commandHost.setBusy);
        text::TranslationTable table;
        document::CTranslateDlg dialog(table, m_commandHost.window);
        bool translated = false;
        while (!translated && dialog.exec() == QDialog::Accepted) {
            text::TranslationTable decoded = table;
            text::DecodeTranslationTable(decoded);
            std::string failure;
            const std::uint64_t translations = TranslateAsJob(
                dialog.InputPath(), dialog.OutputPath(), decoded, failure, m_meter);
            translated = failure.empty();
            // A failure is told as a warning, the count of a translation as news.
            if (translated)
                QMessageBox::information(m_commandHost.window, ui::kAppTitle,
                    QStringLiteral("# Translations: %1").arg(translations), QMessageBox::Ok);
            else
                QMessageBox::warning(m_commandHost.window, ui::kAppTitle,
                    ui::FromFileName(failure), QMessageBox::Ok);
        }
    }
    if (m_commandHost.currentDirectoryMayHaveMoved)
        m_commandHost.currentDirectoryMayHaveMoved();
}

} // namespace document
