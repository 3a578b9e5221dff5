#include "app/MainFrame.h"

#include "app/FocusFrame.h"
#include "app/files/DiskWatch.h"
#include "app/optionsbar/FilterButton.h"
#include "app/optionsbar/OptionsBar.h"
#include "app/status/StatWnd.h"
#include "app/status/StsMtr.h"
#include "platform/Paths.h"
#include "search/SearchThd.h"
#include "results/FoundModel.h"
#include "results/ListWnd.h"
#include "results/ResultPanes.h"
#include "results/SearchPane.h"
#include "document/Doc.h"
#include "ui/AppTitle.h"
#include "ui/ComboList.h"
#include "ui/CommandIds.h"
#include "ui/TextCodec.h"
#include "viewer/FileView.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QFileSystemWatcher>
#include <QListWidget>
#include <QMessageBox>
#include <QScrollBar>
#include <QSplitter>
#include <QTimer>
#include <QToolBar>

// The icons live in the static GUI library, whose resource data the linker keeps only when
// something names it. Q_INIT_RESOURCE names a global function, so this stays outside the
// namespace.
static void InitResources()
{
    static const bool done = [] {
        Q_INIT_RESOURCE(trawlix);
        return true;
    }();
    (void)done;
}

namespace app {

namespace {

constexpr int kIdleIntervalMs = 200;
constexpr int kDirChangedDelayMs = 150;
// The panes' first sizes; the settings store brings its own.
constexpr int kPaneSize = 100;
constexpr int kIdealSize = 200;

} // namespace

CMainFrame::CMainFrame(QWidget* parent)
    : QMainWindow(parent), m_router(this), m_doc(std::make_unique<document::CDoc>())
{
    InitResources();
    m_currentPath = platform::WithTrailingSlash(platform::CurrentDirectory());
}

CMainFrame::~CMainFrame()
{
    // Only reached with searches running when the program is made to end regardless: stop them
    // and wait for their threads before the objects they report to go.
    m_session.StopAll();
    // The view outlives the document (it is one of the window's children).
    m_fileView->SetDocument(nullptr);
}

bool CMainFrame::Create()
{
    CreateClient();
    CreateBars();
    WatchOnDisk();
    m_fileView->RegisterCommands(m_router.Map(app::Target::View));
    const auto setBusy = [this](bool busy) { m_busy = busy; };
    m_fileView->SetViewHost({[this] { return IsBusy(); }, [this] { return FindCriteria(); },
        m_statusBar, setBusy, [this](const QString& text) { TellOutcome(text); }});
    m_doc->RegisterCommands(m_router.Map(app::Target::Document),
        {this, [this] { return IsBusy(); }, setBusy, [this] {
             const std::string current = platform::CurrentDirectory();
             SetCurrentPath(current.empty() ? m_currentPath : current);
         }});
    RegisterCommands();
    RegisterFileCommands();
    RegisterShellCommands();
    RegisterEncodingCommands();
    AcceptDrops();
    RegisterEditCommands();
    m_optionsBar->Bind(m_session);
    m_optionsBar->Filters()->Bind(m_session, [this] { return m_settings.Bytes("FileTypes"); });
    connect(&m_session, &session::SearchSession::searchShown, this, &CMainFrame::OnSearchShown);
    connect(&m_session, &session::SearchSession::searchStarted, this,
        &CMainFrame::OnSearchStarted);
    connect(&m_session, &session::SearchSession::filesAdded, m_panes.get(),
        &results::ResultPanes::FilesAdded);
    connect(&m_session, &session::SearchSession::linesFound, m_panes.get(),
        &results::ResultPanes::LinesFound);
    connect(&m_session, &session::SearchSession::linesStale, m_searchPane,
        &results::SearchPane::WantShownLines);
    connect(m_searchPane, &results::SearchPane::linesWanted, this, [this](std::uint32_t file) {
        m_session.RequestLines(m_searchPane->Model()->Results(), file);
    });
    connect(m_searchPane, &results::SearchPane::showLinesChosen, this, [this](bool show) {
        if (show != m_settings.IsOn("MatchingLines"))
            OnMatchingLines();
    });
    connect(m_searchPane, &results::SearchPane::contextLinesChosen, this, [this](int lines) {
        m_settings.SetInt("ContextLines", lines);
        m_session.SetLineOptions(LineOptions());
    });
    // The status bar counts what is left of the search shown.
    connect(m_searchPane, &results::SearchPane::resultsChanged, this,
        [this] { ShowSearchStatus(m_session.ShownIndex()); });
    connect(&m_session, &session::SearchSession::searchEnded, this,
        &CMainFrame::ShowSearchStatus);
    UpdateFrameTitle(document::CDoc::UntitledName());
    resize(1000, 700);
    LoadSettings();

    m_idleTimer = new QTimer(this);
    m_idleTimer->setInterval(kIdleIntervalMs);
    connect(m_idleTimer, &QTimer::timeout, this, &CMainFrame::UpdateIdleState);
    m_idleTimer->start();
    RefreshDirPane();
    UpdateIdleState();
    // A user can type a search text at once; without the options bar the keys go to the viewer.
    if (m_optionsBar->isHidden())
        m_fileView->setFocus();
    else
        m_optionsBar->Combo(ui::id::kSearchText)->setFocus();
    return true;
}

void CMainFrame::CreateClient()
{
    m_outerSplitter = new QSplitter(Qt::Horizontal, this);
    m_outerSplitter->setObjectName(QStringLiteral("OuterSplitter"));
    m_leftSplitter = new QSplitter(Qt::Vertical, m_outerSplitter);
    m_listSplitter = new QSplitter(Qt::Vertical);

    m_fileView = new viewer::CFileView;
    m_fileView->SetDocument(m_doc.get());
    m_fileView->setObjectName(QStringLiteral("FilePane"));
    connect(m_fileView, &viewer::CFileView::wordPicked, this, &CMainFrame::OnWordPicked);
    connect(m_doc.get(), &document::CDoc::TitleChanged, this, &CMainFrame::UpdateFrameTitle);
    connect(m_doc.get(), &document::CDoc::linesChanged, this,
        [this] { UpdateFrameTitle(m_doc->GetTitle()); });
    // The position cell shows the new first line and count at once after an edit.
    connect(m_fileView, &viewer::CFileView::reloaded, this,
        [this] { m_statusBar->SetPositionText(GetPositionText()); });
    m_dirPane = new results::CListWnd;
    m_dirPane->setObjectName(QStringLiteral("DirPane"));
    m_searchPane = new results::SearchPane;
    m_searchPane->setObjectName(QStringLiteral("SearchPane"));
    m_messagePane = new CStatWnd;
    m_messagePane->SetOwner(ui::id::kMessagePane,
        [this](int command) { m_router.Execute(command); });

    m_listSplitter->addWidget(m_dirPane);
    m_listSplitter->addWidget(m_searchPane);
    m_leftSplitter->addWidget(m_messagePane);
    m_leftSplitter->addWidget(m_listSplitter);
    m_outerSplitter->addWidget(m_leftSplitter);
    m_outerSplitter->addWidget(m_fileView);
    // A pane's own wishes never override the splitter: the rows keep their sizes in order and
    // the last takes what the others leave. No pane collapses to nothing: each
    // keeps room for a line or a few (the window's minimum size follows).
    for (QWidget* pane : std::initializer_list<QWidget*>{m_messagePane, m_dirPane, m_searchPane,
             m_fileView, m_listSplitter, m_leftSplitter})
        pane->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    const int line = fontMetrics().height();
    m_messagePane->setMinimumSize(4 * line, line + line / 2);
    m_dirPane->setMinimumSize(4 * line, 3 * line);
    m_searchPane->setMinimumSize(4 * line, 3 * line);
    m_fileView->setMinimumSize(8 * line, 4 * line);
    for (QWidget* pane : std::initializer_list<QWidget*>{m_fileView, m_dirPane, m_searchPane})
        new FocusFrame(pane);
    for (QSplitter* splitter : {m_outerSplitter, m_leftSplitter, m_listSplitter})
        splitter->setChildrenCollapsible(false);
    for (QSplitter* splitter : {m_leftSplitter, m_listSplitter}) {
        splitter->setStretchFactor(0, 0);
        splitter->setStretchFactor(1, 1);
    }
    // The two columns share a change of the window's width in proportion to their widths, so
    // that a narrower window leaves the viewer its part.
    m_listSplitter->setSizes({kPaneSize, kIdealSize});
    m_leftSplitter->setSizes({kPaneSize, kPaneSize + kIdealSize});
    m_outerSplitter->setSizes({kIdealSize, kPaneSize});
    setCentralWidget(m_outerSplitter);

    m_panes = std::make_unique<results::ResultPanes>(*m_dirPane, *m_searchPane,
        results::ResultPanes::Host{
            [this] { return IsBusy(); },
            [this] { return m_currentPath; },
            [this] { return m_session.Criteria().m_specs; },
            [this](const session::Location& location, session::OpenFlags flags) {
                Open(location, flags);
            },
            [this](const std::vector<std::string>& lines) { ShowSearchList(lines); },
            [this](int command) { m_router.Execute(command); },
            [this](int command) { return m_router.QueryState(command).enabled; }});

    m_messagePane->SetText(ui::OneLineName(m_currentPath));
}

void CMainFrame::CreateBars()
{
    m_toolBar = new QToolBar(QStringLiteral("Toolbar"), this);
    m_toolBar->setObjectName(QStringLiteral("ToolBar"));
    m_toolBar->setMovable(false);
    m_toolBar->setIconSize(QSize(22, 22));
    m_toolBar->toggleViewAction()->setVisible(false);
    m_router.BuildToolBar(m_toolBar);
    addToolBar(Qt::TopToolBarArea, m_toolBar);

    m_statusBar = new CStsMtr(this);
    setStatusBar(m_statusBar);
    m_doc->SetStatusMeter(m_statusBar);

    addToolBarBreak(Qt::TopToolBarArea);
    m_optionsBar = new app::OptionsBar(this);
    m_optionsBar->SetEnterHandler([this] { m_router.Execute(ui::id::kOk); });
    addToolBar(Qt::TopToolBarArea, m_optionsBar);

    m_router.BuildMenuBar(menuBar());
    AttachEncodingMenu();
    m_router.InstallAccelerators();
    // Menus and both bars are shown and hidden by the View commands only.
    setContextMenuPolicy(Qt::NoContextMenu);
}

viewer::FindCriteria CMainFrame::FindCriteria() const
{
    const search::CSearchCrit& criteria = m_session.Criteria();
    return {criteria.m_text, criteria.m_matchCase, criteria.m_wholeWords, criteria.m_regex};
}

void CMainFrame::PushComboHistory(int comboId)
{
    QComboBox* combo = m_optionsBar->Combo(comboId);
    if (!combo)
        return;
    const QString text = combo->currentText();
    if (text.isEmpty())
        return;
    ui::MoveToTop(*combo, text);
    if (comboId == ui::id::kFileSpecs)
        RefreshDirPane();
}

void CMainFrame::ApplyDisplayOptions()
{
    m_fileView->SetDisplayOptions({.lineNumbers = m_settings.IsOn("LineNum"),
        .header = m_settings.IsOn("Header"),
        .leftMargin = m_settings.Number("LMargin"),
        .wrapColumn = m_settings.Int("LineWrapCol")});
    m_doc->SetUndoLimit(static_cast<std::size_t>(m_settings.Int("UndoMemory")) << 20);
    // The lines in the search pane are found as the viewer would show their files.
    m_session.SetLineOptions(LineOptions());
}

void CMainFrame::RefreshDirPane()
{
    WatchDirectory();
    m_panes->RefreshDirPane();
}

// What a command told stands in the status bar until the next command tells something or takes
// it back; then the notice of a load that stopped early, if any, comes back.
void CMainFrame::TellOutcome(const QString& text)
{
    if (!text.isEmpty())
        m_statusBar->SetIdleText(text);
    else if (!m_told.isEmpty() && m_statusBar->GetIdleText() == m_told)
        m_loadStop.isEmpty() ? m_statusBar->ResetIdleText() : m_statusBar->SetIdleText(m_loadStop);
    m_told = text;
}

void CMainFrame::WatchDirectory()
{
    if (!m_dirWatch) {
        m_dirWatch = new QFileSystemWatcher(this);
        m_dirChanged = new QTimer(this);
        m_dirChanged->setSingleShot(true);
        m_dirChanged->setInterval(kDirChangedDelayMs);
        connect(m_dirWatch, &QFileSystemWatcher::directoryChanged, m_dirChanged,
            qOverload<>(&QTimer::start));
        connect(m_dirChanged, &QTimer::timeout, this, &CMainFrame::OnDirectoryChanged);
    }
    const QString folder = QFile::decodeName(QByteArray::fromStdString(m_currentPath));
    if (m_dirWatch->directories() == QStringList{folder})
        return;
    if (!m_dirWatch->directories().isEmpty())
        m_dirWatch->removePaths(m_dirWatch->directories());
    m_dirWatch->addPath(folder);
}

void CMainFrame::OnDirectoryChanged()
{
    const int selected = m_dirPane->GetCurSel();
    const std::string name = selected >= 0 ? m_dirPane->GetText(selected) : std::string();
    QScrollBar* scroll = m_dirPane->GetListBox()->verticalScrollBar();
    const int top = scroll->value();
    RefreshDirPane();
    for (int i = 0; !name.empty() && i < m_dirPane->GetCount(); ++i) {
        if (m_dirPane->GetText(i) == name) {
            m_dirPane->SetCurSel(i);
            break;
        }
    }
    scroll->setValue(top);
}

void CMainFrame::UpdateFrameTitle(const QString& documentTitle)
{
    const QString changed = m_doc->IsModified() ? QStringLiteral("*") : QString();
    setWindowTitle(changed + documentTitle + QStringLiteral(" - ") + ui::kAppTitle);
}

QString CMainFrame::GetPositionText() const
{
    if (!m_doc->GetTextBuf() || m_lastFile.empty())
        return {};
    // One arg() for all three: a "%1" in the file's name is text, never a place to fill.
    return QStringLiteral("%1[%2/%3]")
        .arg(ui::OneLineName(m_lastFile), QString::number(m_fileView->GetFirstLine() + 1),
             QString::number(m_fileView->GetLineCount()));
}

void CMainFrame::UpdateIdleState()
{
    m_router.UpdateToolbar();
    m_statusBar->SetPositionText(GetPositionText());
}

bool CMainFrame::StopSearchesToClose()
{
    if (QMessageBox::question(this, ui::kAppTitle,
                              tr("Stop the running searches and exit?"),
                              QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
        != QMessageBox::Yes)
        return false;
    m_session.StopAll();
    return true;
}

void CMainFrame::closeEvent(QCloseEvent* event)
{
    // No search object may go while its thread runs: they are stopped first, or the window
    // stays. Changes to the open file are saved or dropped first.
    if (!ConfirmSaveChanges() || (m_session.Running() != 0 && !StopSearchesToClose())) {
        event->ignore();
        return;
    }
    SaveSettings();
    QMainWindow::closeEvent(event);
}

} // namespace app
