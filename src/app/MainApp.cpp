#include "app/MainApp.h"

#include "app/MainFrame.h"
#include "platform/CodePage.h"
#include "platform/Hooks.h"
#include "ui/AppTitle.h"
#include "ui/CommandIds.h"
#include "ui/TextCodec.h"
#include "viewer/FileView.h"
#include "viewer/PrintCommands.h"

#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPrinter>

namespace app {

CMainApp::CMainApp(int& argc, char** argv) : QApplication(argc, argv)
{
    setOrganizationName(QStringLiteral("Morvane"));
    // The name is also the class of the windows, which the desktop entry names.
    setApplicationName(ui::kAppTitle);
}

CMainApp::~CMainApp()
{
    platform::SetNoticeHook(nullptr);
}

bool CMainApp::InitInstance(const StartRequest& request)
{
    platform::SelectCodePageFromLocale();
    // Installed first: the settings may open a file while the window is being made.
    platform::SetNoticeHook([this](std::string_view text) {
        QMessageBox::warning(m_frame.get(), ui::kAppTitle, ui::DecodedLine(text));
    });
    m_frame = std::make_unique<CMainFrame>();
    if (!m_frame->Create()) {
        QMessageBox::critical(nullptr, ui::kAppTitle,
            QStringLiteral("Failed to create empty document."));
        m_frame.reset();
        return false;
    }
    RegisterCommands();
    m_frame->GetFileView()->GetPrintCommands().SetPrinter(&GetPrinter());
    m_frame->show();

    m_frame->OpenStartRequest(request);
    return true;
}

void CMainApp::RegisterCommands()
{
    ui::CommandMap& map = m_frame->Router().Map(app::Target::App);
    map.On(ui::id::kFilePrintSetup, [this] { OnPrintSetup(); });
}

QPrinter& CMainApp::GetPrinter()
{
    if (!m_printer)
        m_printer = viewer::PrintCommands::MakePrinter();
    return *m_printer;
}

void CMainApp::OnPrintSetup()
{
    QPageSetupDialog dialog(&GetPrinter(), m_frame.get());
    dialog.exec();
}

} // namespace app
