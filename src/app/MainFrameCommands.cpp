// The frame's own commands and their enable and check rules.
#include "app/MainFrame.h"

#include "app/CommandIds.h"
#include "app/ControlId.h"
#include "app/OptionsBar.h"
#include "app/StsMtr.h"
#include "search/ui/ListWnd.h"
#include "search/ui/ResultPanes.h"
#include "viewer/FileView.h"

#include <QApplication>
#include <QComboBox>
#include <QFontDialog>
#include <QListWidget>
#include <QToolBar>

#include <array>

void CMainFrame::RegisterCommands()
{
    using ui::CmdUI;
    ui::CommandMap& map = m_router.Map(app::Target::Frame);
    map.On(app::id::kOk, [this] { OnOk(); });

    map.On(app::id::kViewToolbar, [this] { m_toolBar->setVisible(m_toolBar->isHidden()); });
    map.OnUpdate(app::id::kViewToolbar,
        [this](CmdUI& ui) { ui.SetCheck(!m_toolBar->isHidden()); });
    map.On(app::id::kViewStatusBar,
        [this] { m_statusBar->setVisible(m_statusBar->isHidden()); });
    map.OnUpdate(app::id::kViewStatusBar,
        [this](CmdUI& ui) { ui.SetCheck(!m_statusBar->isHidden()); });
    map.On(app::id::kLineNumbers, [this] { OnLineNumbers(); });
    map.OnUpdate(app::id::kLineNumbers, [this](CmdUI& ui) { ui.SetCheck(m_lineNumbers != 0); });
    map.On(app::id::kSetFont, [this] { OnSetFont(); });
    map.On(app::id::kOptionsBar, [this] { OnOptionsBar(); });
    map.OnUpdate(app::id::kOptionsBar,
        [this](CmdUI& ui) { ui.SetCheck(!m_optionsBar->isHidden()); });

    map.On(app::id::kThreadedSearch, [this] { StartSearch(app::id::kThreadedSearch); });
    map.On(app::id::kThreadedSearchDirList,
        [this] { StartSearch(app::id::kThreadedSearchDirList); });
    map.On(app::id::kNextSearch, [this] { OnNextSearch(); });
    map.OnUpdate(app::id::kNextSearch, [this](CmdUI& ui) { ui.Enable(CanStepSearches()); });
    map.On(app::id::kPriorSearch, [this] { OnPriorSearch(); });
    map.OnUpdate(app::id::kPriorSearch, [this](CmdUI& ui) { ui.Enable(CanStepSearches()); });

    map.On(app::id::kPrintSearchList, [this] { m_panes->PrintSearchList(); });
    map.OnUpdate(app::id::kPrintSearchList,
        [this](CmdUI& ui) { ui.Enable(m_panes->CanPrintSearchList()); });

    map.On(app::id::kNextPane, [this] { OnSwitchPane(1); });
    map.On(app::id::kPrevPane, [this] { OnSwitchPane(-1); });

    ui::CommandMap& view = m_router.Map(app::Target::View);
    view.On(app::id::kGotoSelection, [this] { m_fileView->OnGotoSelection(); });
    view.OnUpdate(app::id::kGotoSelection,
        [this](CmdUI& ui) { ui.Enable(m_fileView->GetSelection().IsMarked()); });
}

// Enter in the options bar. The focus is in a combo box's edit field, or on the combo itself when
// the field passes its focus on.
void CMainFrame::OnOk()
{
    const QWidget* focus = QApplication::focusWidget();
    int controlId = app::ControlId(focus);
    if (focus && controlId == 0)
        controlId = app::ControlId(focus->parentWidget());
    if (controlId == app::id::kSearchText || controlId == app::id::kPaths ||
        controlId == app::id::kFileSpecs)
        PushComboHistory(controlId);
}

void CMainFrame::OnLineNumbers()
{
    m_lineNumbers = m_lineNumbers == 0 ? 1 : 0;
    ApplyDisplayOptions();
    m_fileView->viewport()->update();
}

void CMainFrame::OnOptionsBar()
{
    m_optionsBar->setVisible(m_optionsBar->isHidden());
}

// The view's word notification: the word it marked becomes the search text.
void CMainFrame::OnViewNotify(int notifyId, int code)
{
    if (notifyId == app::id::kFilePane && code == CFileView::kWordPicked)
        search::ResultPanes::TakeMarkedWord(*m_optionsBar->Combo(app::id::kSearchText),
            m_fileView->GetMarkedText());
}

// The font dialog opens on the viewer's font; a cancelled dialog leaves it as it was. Qt's
// dialog offers the fonts that both screen and printer can use.
void CMainFrame::OnSetFont()
{
    bool chosen = false;
    const QFont font = QFontDialog::getFont(&chosen, app::ToQFont(m_logFont), this,
        QStringLiteral("Font"));
    if (chosen)
        m_logFont = app::FromQFont(font, m_logFont);
    const QFont viewFont = app::ToQFont(m_logFont);
    m_fileView->SetDisplayFont(&viewFont);
}

// F6 and Shift+F6 move the keyboard focus round the panes that take it: the file view, the
// directory pane and the search pane.
void CMainFrame::OnSwitchPane(int step)
{
    const std::array<QWidget*, 3> panes{m_fileView, m_dirPane->GetListBox(),
        m_searchPane->GetListBox()};
    const QWidget* focus = QApplication::focusWidget();
    int current = 0;
    for (int i = 0; i < static_cast<int>(panes.size()); ++i) {
        if (focus && (focus == panes[i] || panes[i]->isAncestorOf(focus)))
            current = i;
    }
    const int count = static_cast<int>(panes.size());
    panes[(current + step + count) % count]->setFocus(Qt::OtherFocusReason);
}
