// The frame's own commands and their enable and check rules.
#include "app/MainFrame.h"

#include "app/optionsbar/OptionsBar.h"
#include "app/status/StsMtr.h"
#include "results/ListWnd.h"
#include "results/ResultPanes.h"
#include "results/FoundView.h"
#include "results/SearchPane.h"
#include "ui/CommandIds.h"
#include "viewer/FileView.h"

#include <QApplication>
#include <QComboBox>
#include <QFontDialog>
#include <QFontInfo>
#include <QListWidget>
#include <QToolBar>

#include <array>

namespace app {

void CMainFrame::RegisterCommands()
{
    using ui::CmdUI;
    ui::CommandMap& map = m_router.Map(app::Target::Frame);
    map.On(ui::id::kOk, [this] { OnOk(); });
    // Exit closes the window as its close box does (asking first while searches run).
    map.On(ui::id::kAppExit, [this] { close(); });

    map.On(ui::id::kViewToolbar, [this] { m_toolBar->setVisible(m_toolBar->isHidden()); });
    map.OnUpdate(ui::id::kViewToolbar,
        [this](CmdUI& ui) { ui.SetCheck(!m_toolBar->isHidden()); });
    map.On(ui::id::kViewStatusBar,
        [this] { m_statusBar->setVisible(m_statusBar->isHidden()); });
    map.OnUpdate(ui::id::kViewStatusBar,
        [this](CmdUI& ui) { ui.SetCheck(!m_statusBar->isHidden()); });
    map.On(ui::id::kLineNumbers, [this] { OnLineNumbers(); });
    map.OnUpdate(ui::id::kLineNumbers, [this](CmdUI& ui) { ui.SetCheck(m_settings.IsOn("LineNum")); });
    map.On(ui::id::kMatchingLines, [this] { OnMatchingLines(); });
    map.OnUpdate(ui::id::kMatchingLines, [this](CmdUI& ui) { ui.SetCheck(m_settings.IsOn("MatchingLines")); });
    map.On(ui::id::kHighlightMatches,
        [this] { m_fileView->SetHighlightMatches(!m_fileView->GetHighlightMatches()); });
    map.OnUpdate(ui::id::kHighlightMatches,
        [this](CmdUI& ui) { ui.SetCheck(m_fileView->GetHighlightMatches()); });
    map.On(ui::id::kSetFont, [this] { OnSetFont(); });
    map.On(ui::id::kOptionsBar, [this] { OnOptionsBar(); });
    map.OnUpdate(ui::id::kOptionsBar,
        [this](CmdUI& ui) { ui.SetCheck(!m_optionsBar->isHidden()); });

    map.On(ui::id::kThreadedSearch, [this] { StartSearch(ui::id::kThreadedSearch); });
    map.On(ui::id::kThreadedSearchDirList,
        [this] { StartSearch(ui::id::kThreadedSearchDirList); });
    map.On(ui::id::kSearchWithinResults, [this] { OnSearchWithinResults(); });
    map.OnUpdate(ui::id::kSearchWithinResults,
        [this](CmdUI& ui) { ui.Enable(CanSearchWithinResults()); });
    map.On(ui::id::kReplaceInFiles, [this] { OnReplaceInFiles(); });
    map.OnUpdate(ui::id::kReplaceInFiles, [this](CmdUI& ui) { ui.Enable(CanReplaceInFiles()); });
    map.On(ui::id::kUndoLastReplace, [this] { OnUndoLastReplace(); });
    map.OnUpdate(ui::id::kUndoLastReplace, [this](CmdUI& ui) { ui.Enable(!m_busy); });
    m_panes->RegisterCommands(map);
    map.On(ui::id::kNextSearch, [this] { OnNextSearch(); });
    map.OnUpdate(ui::id::kNextSearch, [this](CmdUI& ui) { ui.Enable(CanStepSearches()); });
    map.On(ui::id::kPriorSearch, [this] { OnPriorSearch(); });
    map.OnUpdate(ui::id::kPriorSearch, [this](CmdUI& ui) { ui.Enable(CanStepSearches()); });

    map.On(ui::id::kPrintSearchList, [this] { m_panes->PrintSearchList(); });
    map.OnUpdate(ui::id::kPrintSearchList,
        [this](CmdUI& ui) { ui.Enable(m_panes->CanPrintSearchList()); });

    map.On(ui::id::kNextPane, [this] { OnSwitchPane(1); });
    map.On(ui::id::kPrevPane, [this] { OnSwitchPane(-1); });

    // Highlighted matches follow the search text and its boxes as they change.
    const auto repaintMatches = [this] {
        if (m_fileView->GetHighlightMatches())
            m_fileView->viewport()->update();
    };
    connect(&m_session, &session::SearchSession::criteriaChanged, this, repaintMatches);
}

// Enter in the options bar. The focus is in a combo box's edit field, or on the combo itself when
// the field passes its focus on. Enter in one of the three fields moves its text to the top of
// its list and searches the "Paths:" directories, as F5 does.
void CMainFrame::OnOk()
{
    const int comboId = m_optionsBar->ComboWithFocus();
    if (!comboId)
        return;
    PushComboHistory(comboId);
    m_router.Execute(ui::id::kThreadedSearchDirList);
}

void CMainFrame::OnLineNumbers()
{
    m_settings.SetInt("LineNum", m_settings.IsOn("LineNum") ? 0 : 1);
    ApplyDisplayOptions();
    m_fileView->viewport()->update();
}

// Searches started from now on find their files' matching lines; the search shown keeps what
// it found and shows its lines, when it has them, or only its files.
void CMainFrame::OnMatchingLines()
{
    m_settings.SetInt("MatchingLines", m_settings.IsOn("MatchingLines") ? 0 : 1);
    m_searchPane->SetShowLines(m_settings.IsOn("MatchingLines"));
}

void CMainFrame::OnOptionsBar()
{
    m_optionsBar->setVisible(m_optionsBar->isHidden());
}

// The word the view marked becomes the search text.
void CMainFrame::OnWordPicked()
{
    results::ResultPanes::TakeMarkedWord(*m_optionsBar->Combo(ui::id::kSearchText),
        m_fileView->GetMarkedText());
}

// The font dialog opens on the viewer's font; a cancelled dialog leaves it as it was. Qt's
// dialog offers the fonts that both screen and printer can use.
// The font dialog finds a font by the family, style and point size it lists: the face that
// fontconfig actually drew (a stored "Arial" may be DejaVu Sans here) with its style ("Bold"),
// so that the dialog opens on the font the view shows.
QFont CMainFrame::DialogFont(const QFont& font)
{
    const QFontInfo shown(font);
    QFont listed(shown.family());
    listed.setStyleName(shown.styleName());
    listed.setPointSizeF(shown.pointSizeF());
    listed.setUnderline(font.underline());
    listed.setStrikeOut(font.strikeOut());
    return listed;
}

void CMainFrame::OnSetFont()
{
    bool chosen = false;
    const QFont font = QFontDialog::getFont(&chosen, DialogFont(app::ToQFont(GetLogFont())), this,
        QStringLiteral("Font"));
    if (chosen)
        app::StoreFont(m_settings, app::FromQFont(font, GetLogFont()));
    const QFont viewFont = app::ToQFont(GetLogFont());
    m_fileView->SetDisplayFont(&viewFont);
}

// F6 and Shift+F6 move the keyboard focus round the panes that take it: the file view, the
// directory pane and the search pane.
void CMainFrame::OnSwitchPane(int step)
{
    const std::array<QWidget*, 3> panes{m_fileView, m_dirPane->GetListBox(),
        m_searchPane->View()};
    const QWidget* focus = QApplication::focusWidget();
    int current = 0;
    for (int i = 0; i < static_cast<int>(panes.size()); ++i) {
        if (focus && (focus == panes[i] || panes[i]->isAncestorOf(focus)))
            current = i;
    }
    const int count = static_cast<int>(panes.size());
    panes[(current + step + count) % count]->setFocus(Qt::OtherFocusReason);
}

} // namespace app
