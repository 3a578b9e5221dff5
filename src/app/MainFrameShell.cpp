// The About box, the ruler and the help.
#include "app/MainFrame.h"

#include "app/shell/AboutDlg.h"
#include "app/shell/HelpWindow.h"
#include "app/shell/RulerDlg.h"
#include "ui/AppTitle.h"
#include "ui/CommandIds.h"
#include "viewer/FileView.h"

#include <QCoreApplication>
#include <QMessageBox>

namespace app {

void CMainFrame::RegisterShellCommands()
{
    ui::CommandMap& map = m_router.Map(app::Target::Frame);
    map.On(ui::id::kAppAbout, [this] { OnAppAbout(); });
    map.On(ui::id::kRuler, [this] { OnRuler(); });
    map.OnUpdate(ui::id::kRuler, [this](ui::CmdUI& ui) { ui.Enable(m_ruler.isNull()); });
    map.On(ui::id::kHelpIndex, [this] { OnHelpIndex(); });
}

void CMainFrame::OnAppAbout()
{
    app::CAboutDlg about(this);
    about.exec();
}

// One ruler at a time, at the top-left corner of the window's client area, in the viewer's
// font of the moment.
void CMainFrame::OnRuler()
{
    if (m_ruler)
        return;
    m_ruler = new app::CRulerDlg(m_fileView->GetScreenFont(), this);
    connect(m_ruler, &app::CRulerDlg::closed, this, [this] { m_ruler = nullptr; });
    m_ruler->move(centralWidget()->mapToGlobal(QPoint(0, 0)));
    m_ruler->show();
}

// The help window opens at the index; one window serves every later call.
void CMainFrame::OnHelpIndex()
{
    if (!m_help) {
        const QString index = app::HelpWindow::FindIndex(
            m_programFolder.isEmpty() ? QCoreApplication::applicationDirPath() : m_programFolder);
        if (index.isEmpty()) {
            QMessageBox::warning(this, ui::kAppTitle, QStringLiteral("Failed to launch help."));
            return;
        }
        m_help = new app::HelpWindow(index, this);
    }
    m_help->ShowIndex();
    m_help->show();
    m_help->raise();
    m_help->activateWindow();
}

} // namespace app
