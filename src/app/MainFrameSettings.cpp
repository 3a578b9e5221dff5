// Reading and writing the settings store, and Reset Search Data.
#include "app/MainFrame.h"

#include "app/optionsbar/OptionsBar.h"
#include "app/settings/FilterSettings.h"
#include "app/settings/WindowPlacement.h"
#include "results/SearchPane.h"
#include "ui/CommandIds.h"
#include "ui/TextCodec.h"
#include "viewer/FileView.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QScreen>
#include <QSplitter>

namespace app {

namespace {

const QString kAllFiles = QStringLiteral(".*");

// Replaces the old entries, since LoadSettings also runs after a reset, when the box is already
// filled. An empty list selects nothing, index -1.
void FillCombo(QComboBox* combo, const QStringList& entries)
{
    combo->clear();
    combo->addItems(entries);
    combo->setCurrentIndex(entries.isEmpty() ? -1 : 0);
}

// Text typed in the edit line but not yet put in the list is not among these, so SaveSettings does
// not store it.
QStringList ComboEntries(const QComboBox* combo)
{
    QStringList entries;
    for (int i = 0; i < combo->count(); ++i)
        entries.append(combo->itemText(i));
    return entries;
}

} // namespace

// The available area of the screen the window is on, and of every screen.
QRect CMainFrame::AvailableArea() const
{
    const QScreen* shown = screen() ? screen() : QGuiApplication::primaryScreen();
    return shown ? shown->availableGeometry() : QRect(0, 0, 1024, 768);
}

QList<QRect> CMainFrame::AvailableAreas()
{
    QList<QRect> areas;
    if (const QScreen* primary = QGuiApplication::primaryScreen())
        areas << primary->availableGeometry();
    for (const QScreen* each : QGuiApplication::screens())
        if (each != QGuiApplication::primaryScreen())
            areas << each->availableGeometry();
    return areas;
}

void CMainFrame::LoadSettings()
{
    app::SettingsRecord record;
    m_store.Read(record);

    QComboBox* paths = m_optionsBar->Combo(ui::id::kPaths);
    QComboBox* specs = m_optionsBar->Combo(ui::id::kFileSpecs);
    FillCombo(paths, record.paths);
    FillCombo(specs, record.extensions);
    FillCombo(m_optionsBar->Combo(ui::id::kSearchText), record.searches);
    if (record.storedExtensionCount == 0)
        specs->setEditText(kAllFiles);

    m_settings = record.settings;
    m_session.SetLineOptions(LineOptions());
    m_searchPane->SetShowLines(m_settings.IsOn("MatchingLines"));
    m_searchPane->SetContextLines(m_settings.Int("ContextLines"));
    search::CSearchCrit criteria = m_session.Criteria();
    criteria.m_paths = PathsItem(m_currentPath);
    criteria.m_deep = m_settings.IsOn("Recurse");
    criteria.m_matchCase = m_settings.IsOn("Case");
    criteria.m_wholeWords = m_settings.IsOn("WholeWord");
    criteria.m_regex = m_settings.IsOn("Regex");
    criteria.m_filters = app::FiltersOf(m_settings);
    criteria.m_inArchives = criteria.m_inDocuments = m_settings.IsOn("InsideArchives");
    m_session.SetCriteria(criteria);

    // A store without a window position (missing, empty, damaged) is placed as a first run:
    // its default sizes (a 350 x 250 window) would hide the search pane.
    QRect stored;
    if (const std::optional<app::WindowRect> rect = app::StoredWindow(m_settings);
        rect && record.windowStored)
        stored.setCoords(rect->left, rect->top, rect->right - 1, rect->bottom - 1);
    const bool firstRun = stored.isNull();
    const app::FirstRunLayout firstLayout =
        app::FirstRunPlacement(AvailableArea(), fontMetrics().height());
    const app::PaneSizes panes = firstRun ? firstLayout.panes : app::StoredPanes(m_settings);
    m_outerSplitter->setSizes({panes.msgPaneC, panes.filePane});
    m_leftSplitter->setSizes({panes.msgPane, panes.dirPane + panes.searchPane});
    m_listSplitter->setSizes({panes.dirPane, panes.searchPane});
    const QFont viewFont = app::ToQFont(GetLogFont());
    m_fileView->SetDisplayFont(&viewFont);

    m_optionsBar->setVisible(m_settings.IsOn("ShowOptions"));
    m_fileView->SetHighlightMatches(m_settings.IsOn("HighlightMatches"));
    // Never smaller than the bars need, and then held on the screen.
    QRect window = firstRun ? firstLayout.window : stored;
    window.setSize(window.size().expandedTo(minimumSizeHint()));
    if (firstRun)
        window.moveCenter(firstLayout.window.center());
    setGeometry(app::PlacedOnScreen(window, AvailableAreas()));

    // At start-up no file is open yet: Autoload then reopens the file open at the last closing.
    const std::string file = m_lastFile.empty() ? m_settings.Bytes("LastFile") : m_lastFile;
    if (!file.empty() && m_settings.Int("Autoload") != 0) {
        // Forgotten until the window closes with it open, so that a file whose load fails, or
        // brings the program down, is not tried again at every start.
        m_store.ForgetLastFile();
        Open({file});
    }
    m_deleteAllowed = record.deleteAllowed;
}

void CMainFrame::SaveSettings()
{
    app::SettingsRecord record;
    record.paths = ComboEntries(m_optionsBar->Combo(ui::id::kPaths));
    record.extensions = ComboEntries(m_optionsBar->Combo(ui::id::kFileSpecs));
    record.searches = ComboEntries(m_optionsBar->Combo(ui::id::kSearchText));

    // What the window's controls hold goes in beside the settings the program ran with.
    app::Settings& settings = record.settings;
    settings = m_settings;
    settings.SetBytes("CurrentPath", m_currentPath);
    settings.SetBytes("LastFile", m_showsSearchList ? std::string() : m_lastFile);
    settings.SetInt("Recurse", m_session.Criteria().m_deep);
    settings.SetInt("Case", m_session.Criteria().m_matchCase);
    settings.SetInt("WholeWord", m_session.Criteria().m_wholeWords);
    settings.SetInt("Regex", m_session.Criteria().m_regex);
    app::StoreFilters(settings, m_session.Criteria().m_filters);
    settings.SetInt("InsideArchives", m_session.Criteria().m_inArchives);
    const QList<int> outer = m_outerSplitter->sizes();
    const QList<int> left = m_leftSplitter->sizes();
    const QList<int> lists = m_listSplitter->sizes();
    app::StorePanes(settings,
        {outer.value(1), outer.value(0), left.value(0), lists.value(1), lists.value(0)});
    settings.SetInt("ShowOptions", !m_optionsBar->isHidden());
    settings.SetInt("HighlightMatches", m_fileView->GetHighlightMatches());
    record.windowMinimised = isMinimized();
    app::StoreWindow(settings, {geometry().left(), geometry().top(),
                                geometry().left() + geometry().width(),
                                geometry().top() + geometry().height()});
    m_store.Write(record);
}

void CMainFrame::ResetSearchData()
{
    if (m_busy)
        return;
    // The store is reset before LoadSettings reads it back; the other way round the boxes would
    // keep the old histories.
    m_store.ResetSearchData();
    if (!m_optionsBar->isHidden())
        OnOptionsBar();
    LoadSettings();
    RefreshDirPane();
}

} // namespace app
