/*
 * Carries a start from the command line's request to a window showing it, here or in the program
 * already running. HandOver() sets up the exchange between programs, InitInstance() makes the
 * window, and ShowHandedOver() empties the queue that joins them. Requests that arrive before the
 * window exists stay in m_handedOver until InitInstance() has opened its own request.
 */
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
#include <QTimer>

#include <utility>

namespace app {
namespace {

// How often requests handed over look again whether the window is still busy.
constexpr int kBusyRetryMs = 100;

} // namespace

CMainApp::CMainApp(int& argc, char** argv) : QApplication(argc, argv)
{
    setOrganizationName(QStringLiteral("Morvane"));
    // The name is also the class of the windows, which the desktop entry names.
    setApplicationName(ui::kAppTitle);
}

CMainApp::~CMainApp()
{
    // The hook captures this and uses m_frame, so it goes before the members do.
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
        // Without a frame, ShowHandedOver() leaves its queue alone.
        m_frame.reset();
        return false;
    }
    RegisterCommands();
    m_frame->GetFileView()->GetPrintCommands().SetPrinter(&GetPrinter());
    m_frame->show();

    m_frame->OpenStartRequest(request);
    ShowHandedOver();
    return true;
}

bool CMainApp::HandOver(const StartRequest& request)
{
    // The signal is connected before Start(), so that no request arriving from then on is missed.
    m_instance = std::make_unique<SingleInstance>(SingleInstance::DisplayKey());
    connect(m_instance.get(), &SingleInstance::requestArrived, this,
        [this](const StartRequest& handed) {
            m_handedOver.push_back(handed);
            ShowHandedOver();
        });
    StartRequest sent = request;
    sent.activationToken = qgetenv("XDG_ACTIVATION_TOKEN").toStdString();
    return m_instance->Start(sent, !request.newWindow) == SingleInstance::Outcome::HandedOver;
}

void CMainApp::ShowHandedOver()
{
    // Several timers can be pending at once: the first to find the window free takes the whole
    // queue, and the rest return here.
    if (m_handedOver.empty() || !m_frame)
        return;
    if (m_frame->IsBusy()) {
        QTimer::singleShot(kBusyRetryMs, this, &CMainApp::ShowHandedOver);
        return;
    }
    // The queue is emptied before anything opens: a request arriving while a dialog runs then
    // joins a new queue and leaves this loop's vector alone.
    const std::vector<StartRequest> requests = std::exchange(m_handedOver, {});
    for (const StartRequest& request : requests)
        m_frame->OpenStartRequest(request);
    // The guard above ensures a last request; of three, the third's token is used.
    BringToFront(requests.back().activationToken);
}

// Wayland raises a window only with the token of the start that asked for it.
void CMainApp::BringToFront(const std::string& activationToken)
{
    if (!activationToken.empty())
        qputenv("XDG_ACTIVATION_TOKEN", QByteArray::fromStdString(activationToken));
    // Only the minimized bit is cleared, so a maximized window stays maximized.
    m_frame->setWindowState((m_frame->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    m_frame->show();
    m_frame->raise();
    m_frame->activateWindow();
}

void CMainApp::RegisterCommands()
{
    ui::CommandMap& map = m_frame->Router().Map(app::Target::App);
    map.On(ui::id::kFilePrintSetup, [this] { OnPrintSetup(); });
}

QPrinter& CMainApp::GetPrinter()
{
    // Made at the first call and kept, so that the pointer the file view holds stays the printer
    // Print Setup changes.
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
