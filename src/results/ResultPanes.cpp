/*
 * Ties the directory pane and the search pane to the host that opens files. A selection in either
 * pane arrives at OnNotify and ends in OpenKeepingFocus, while commands and the context menu start
 * match steps, removals and exports. A step or an export may need lines that are not found yet: it
 * records what it waits for, emits linesWanted and is taken up again by LinesFound. The results'
 * address is kept beside a waiting export and the current place and is compared with the results
 * now shown, so that neither is carried over to another search. Actions that open, step or export
 * do nothing while the host is busy.
 */
#include "results/ResultPanes.h"

#include "platform/CodePage.h"
#include "platform/DirectoryListing.h"
#include "platform/FileWriter.h"
#include "platform/Paths.h"
#include "platform/Wildcard.h"
#include "search/SpecList.h"
#include "results/FoundModel.h"
#include "results/FoundView.h"
#include "results/ListWnd.h"
#include "results/SearchPane.h"
#include "session/SearchResults.h"
#include "ui/AppTitle.h"
#include "ui/Clipboard.h"
#include "ui/CmdUI.h"
#include "ui/ComboList.h"
#include "ui/CommandIds.h"
#include "ui/CommandMap.h"
#include "ui/ProgramStart.h"
#include "ui/ShownPath.h"
#include "ui/TextCodec.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QMessageBox>
#include <QListWidget>
#include <QMenu>

namespace results {
namespace {

constexpr std::string_view kSpecSeparators = ";, |";
constexpr std::string_view kLineEnd = "\r\n";

} // namespace

// Semicolon, comma, space and bar all separate specs. The specs are lowered after the split, while
// the directory's names go to the matching as they are.
std::vector<std::string> SplitDirPaneSpecs(std::string_view specs)
{
    std::vector<std::string> items = search::SplitList(specs, kSpecSeparators);
    for (std::string& item : items)
        platform::LowerCaseInPlace(item.data(), item.size());
    return items;
}

// The names come without their directory. A directory that cannot be read gives an empty list, the
// same as one without regular files.
std::vector<std::string> ListPlainFiles(const std::string& directory)
{
    std::vector<std::string> names;
    platform::DirectoryListing listing;
    if (!listing.Read(directory, true, false))
        return names;
    for (std::size_t i = 0; i < listing.Count(); ++i) {
        if (listing.TargetType(i) == platform::FileType::Regular)
            names.emplace_back(listing.Name(i));
    }
    return names;
}

// Every path is followed by a line end, the last one too; an empty pane gives an empty string.
std::string SearchListText(const SearchPane& searchPane)
{
    std::string text;
    for (const std::string& file : searchPane.GetFiles()) {
        text += file;
        text += kLineEnd;
    }
    return text;
}

ResultPanes::ResultPanes(CListWnd& dirPane, SearchPane& searchPane, Host host, QObject* parent)
    : QObject(parent), m_dirPane(dirPane), m_searchPane(searchPane), m_host(std::move(host))
{
    // Both panes report to the same slot, so the id given here is what OnNotify tells them apart
    // by.
    m_dirPane.SetNotify(ui::id::kDirPane, this);
    m_searchPane.SetNotify(ui::id::kSearchPane, this);
    connect(&m_dirPane, &CListWnd::Notify, this, &ResultPanes::OnNotify);
    connect(&m_searchPane, &SearchPane::Notify, this, &ResultPanes::OnNotify);
    FoundView* view = m_searchPane.View();
    // Qt emits customContextMenuRequested only under this policy; without it the menu below would
    // not be asked for.
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(view, &QWidget::customContextMenuRequested, this, &ResultPanes::ShowSearchPaneMenu);
}

// The handlers capture this object, so the map must not call them after it is gone. Actions test
// for a busy host themselves, as well as in their updates, so a command run on an outdated enabled
// state still does nothing.
void ResultPanes::RegisterCommands(ui::CommandMap& map)
{
    map.On(ui::id::kRemoveFromResults, [this] {
        if (!m_host.isBusy())
            m_searchPane.RemoveSelected();
    });
    map.OnUpdate(ui::id::kRemoveFromResults, [this](ui::CmdUI& ui) {
        ui.Enable(!m_host.isBusy() && !m_searchPane.SelectedRows().empty());
    });
    const auto whileFilesShow = [this](ui::CmdUI& ui) {
        ui.Enable(!m_host.isBusy() && m_searchPane.Model()->Rows().ShownFileCount() != 0);
    };
    map.On(ui::id::kNextMatch, [this] { StepMatch(true); });
    map.OnUpdate(ui::id::kNextMatch, whileFilesShow);
    map.On(ui::id::kPriorMatch, [this] { StepMatch(false); });
    map.OnUpdate(ui::id::kPriorMatch, whileFilesShow);
    map.On(ui::id::kSaveResults, [this] { OnSaveResults(); });
    map.OnUpdate(ui::id::kSaveResults, whileFilesShow);
}

// Exports at once when the lines of all shown files are known, otherwise asks for the missing ones
// and leaves the writing to LinesFound. An empty path means the clipboard. Only one export can
// wait: each call drops the one before, even if it then returns because the host is busy.
void ResultPanes::ExportResults(ExportFormat format, const std::string& path)
{
    const std::shared_ptr<session::SearchResults>& results = m_searchPane.Model()->Results();
    m_export.reset();
    if (m_host.isBusy() || !results)
        return;
    const std::vector<std::uint32_t> missing =
        FilesWithoutLines(m_searchPane.Model()->Rows(), *results);
    // Without a line finder, waiting would never end, so the export goes out with the lines there
    // are.
    if (missing.empty() || !results->LineFinder()) {
        WriteExport(format, path);
        return;
    }
    // The flags cover every file of the results, not just the missing ones, so LinesFound can look
    // a file up by its index. With files 2 and 5 missing out of 8, there are 8 flags, two of them
    // set, and waiting is 2.
    m_export = PendingExport{format, path, results.get(), std::vector<bool>(results->Count()),
                             missing.size()};
    // All flags are set before the first request, because a directly connected slot may answer
    // from inside the emit, and an answer for an unflagged file is ignored. The second loop reads
    // only the local list, since the last answer clears m_export.
    for (const std::uint32_t file : missing)
        m_export->waits[file] = true;
    for (const std::uint32_t file : missing)
        emit m_searchPane.linesWanted(file);
}

void ResultPanes::WriteExport(ExportFormat format, const std::string& path)
{
    // The qualified name is needed: inside the class, ExportResults alone would find the member
    // function.
    const std::string text = results::ExportResults(m_searchPane.Model()->Rows(),
                                                    *m_searchPane.Model()->Results(), format);
    if (path.empty()) {
        ui::PutOnClipboard(text);
        return;
    }
    platform::FileWriter file;
    // The three calls run in this order and stop at the first that fails. The file counts as
    // written only when Commit succeeds too; otherwise it is discarded and the user is told why.
    if (file.Open(path) && file.Write(text) && file.Commit())
        return;
    file.Discard();
    QMessageBox::warning(m_searchPane.window(), ui::kAppTitle,
                         tr("Cannot write %1:\n%2")
                             .arg(ui::ShownPath(path, m_searchPane.window()),
                                  QString::fromLocal8Bit(file.Error())));
}

void ResultPanes::OnSaveResults()
{
    if (m_host.isBusy() || m_searchPane.Model()->Rows().ShownFileCount() == 0)
        return;
    const QString text = tr("Text, as trawlix-cli search -n prints (*.txt)");
    const QString csv = tr("CSV (*.csv)");
    const QString json = tr("JSON Lines, as rg --json writes (*.jsonl *.json)");
    QString chosen = text;
    const QString name = QFileDialog::getSaveFileName(m_searchPane.window(),
        tr("Save Results As"), QString(), QStringList{text, csv, json}.join(QStringLiteral(";;")),
        &chosen);
    if (name.isEmpty())
        return;
    // The chosen file type decides the format, not the name's extension: "found.csv" saved under
    // the text type holds text. Anything but the other two types falls back to text.
    const ExportFormat format = chosen == csv    ? ExportFormat::Csv
                                : chosen == json ? ExportFormat::JsonLines
                                                 : ExportFormat::Text;
    // ExportResults tests the host and the results again, which matters because the program keeps
    // handling events while the file dialog is open.
    ExportResults(format, ui::ToFileName(name));
}

// Moves to the next or prior match from m_place. If the walk runs into a file whose lines are
// unknown, the direction is kept and the step ends here; LinesFound then runs it anew from the
// same place, as m_place changes only when a match is opened. A step across several such files
// takes several rounds. A new step replaces a waiting one.
void ResultPanes::StepMatch(bool forward)
{
    const std::shared_ptr<session::SearchResults>& results = m_searchPane.Model()->Results();
    m_waitingStep.reset();
    if (m_host.isBusy() || !results)
        return;
    // A place is made of indices into one set of results and means nothing in another.
    if (m_placeIn != results.get())
        m_place.reset();
    const MatchWalk walk(m_searchPane.Model()->Rows(), *results);
    std::optional<std::uint32_t> unknown;
    const std::optional<MatchWalk::Place> next = walk.Step(m_place, forward, unknown);
    if (unknown && results->LineFinder()) {
        // Set before the emit, so that an answer arriving during it finds the step waiting.
        m_waitingStep = forward;
        emit m_searchPane.linesWanted(*unknown);
        return;
    }
    if (!next) {
        QApplication::beep();
        return;
    }
    OpenMatch(*next);
}

void ResultPanes::LinesFound(const session::SearchResults* results, std::size_t file)
{
    // The pane takes in the new lines first, because the step and the export below read them
    // through its model.
    m_searchPane.LinesFound(results, file);
    // Lines for any file of these results set the step going again, not just those of the file
    // asked for; if that one is still unknown, StepMatch asks for it once more and goes on
    // waiting.
    if (m_waitingStep && results == m_searchPane.Model()->Results().get())
        StepMatch(*m_waitingStep);
    // Clearing a file's flag makes a second answer for it count for nothing, so waiting goes down
    // once per file.
    if (!m_export || results != m_export->results || !m_export->waits[file])
        return;
    m_export->waits[file] = false;
    if (--m_export->waiting != 0)
        return;
    // The export is taken out of m_export before it is written. Writing can show a message box,
    // which runs an event loop where another export may start, and that one must not be cleared or
    // written over by this one.
    const PendingExport done = std::move(*m_export);
    m_export.reset();
    // If other results are shown by now, the export is dropped without a message. The old address
    // is only compared, not followed.
    if (done.results == m_searchPane.Model()->Results().get())
        WriteExport(done.format, done.path);
}

// The match's line and span in the viewer, and its row selected in the pane.
void ResultPanes::OpenMatch(const MatchWalk::Place& place)
{
    const session::SearchResults& results = *m_searchPane.Model()->Results();
    const session::FoundFile& file = results.Files()[place.file];
    const search::FoundLine& line = file.lines.lines[place.line];
    session::Location location{file.path, line.line};
    // A span from 4 to 9 opens at column 4 with length 5. A line without spans gives its column
    // alone and no length.
    if (line.spanCount != 0) {
        const search::MatchSpan& span = file.lines.Spans(line)[place.match];
        location.column = span.begin;
        location.length = span.end - span.begin;
    } else {
        location.column = line.column;
    }
    // Recorded together, so that the next step starts from this match and can tell whether the
    // results are still the same.
    m_place = place;
    m_placeIn = &results;
    m_searchPane.SelectLine(place.file, place.line);
    m_dirPane.SetCurSel(-1);
    OpenKeepingFocus(m_searchPane.View(), location,
                     session::OpenFlag::PushHistory | session::OpenFlag::AtMatch);
}

// A matching line's row is its first match, a file's row the place before its first, the row
// of the lines not kept the place after its last kept one.
std::optional<MatchWalk::Place> ResultPanes::ChosenPlace(int row) const
{
    const FoundModel& model = *m_searchPane.Model();
    if (!model.IsRow(row))
        return std::nullopt;
    const Row at = model.RowAt(row);
    switch (at.Kind()) {
    case RowKind::Line:
        return MatchWalk::Place{at.file, at.item, 0};
    case RowKind::More: {
        const auto kept = static_cast<std::uint32_t>(model.FileAt(row).lines.lines.size());
        if (kept == 0)
            break;
        const MatchWalk walk(model.Rows(), *model.Results());
        return MatchWalk::Place{at.file, kept - 1, walk.MatchesIn(at.file, kept - 1) - 1};
    }
    // A context line is no place of its own: choosing one also puts the walk before the file's
    // first match.
    case RowKind::File:
    case RowKind::Context:
        break;
    }
    return MatchWalk::Place{at.file, MatchWalk::kBeforeFile, 0};
}

void ResultPanes::RefreshDirPane()
{
    // The old names go first, so without specs the pane is left empty and the directory is not
    // read.
    m_dirPane.ResetContent();
    const std::string directory = platform::WithTrailingSlash(m_host.currentPath());
    const std::vector<std::string> specs = SplitDirPaneSpecs(m_host.fileSpecs());
    if (specs.empty())
        return;
    const std::vector<std::string> files = ListPlainFiles(directory);
    std::vector<std::string> names;
    // The specs form the outer loop, so names are gathered spec by spec, and a name that matches
    // two specs is handed to the pane twice.
    for (const std::string& spec : specs) {
        const std::string pattern = search::SpecPattern(spec);
        for (const std::string& name : files)
            if (platform::MatchWildcard(pattern, name))
                names.push_back(name);
    }
    m_dirPane.AddStrings(names);
}

void ResultPanes::ShowResults(std::shared_ptr<session::SearchResults> results, bool showLines)
{
    m_searchPane.SetShowLines(showLines);
    m_searchPane.ShowResults(std::move(results));
}

void ResultPanes::FilesAdded(const session::SearchResults* results)
{
    m_searchPane.FilesAdded(results);
}

// A null lines means that only file names are shown.
void ResultPanes::ShowFoundFiles(const std::vector<std::string>& found,
                                 const std::vector<search::FoundLines>* lines)
{
    m_searchPane.SetShowLines(lines != nullptr);
    m_searchPane.ShowFoundFiles(found, lines);
}

bool ResultPanes::CanPrintSearchList() const
{
    return m_searchPane.GetCount() > 0;
}

void ResultPanes::PrintSearchList()
{
    if (m_host.isBusy() || m_searchPane.GetCount() == 0)
        return;
    // The clipboard is filled whether or not the host wants to hear of it; searchListCopied may be
    // unset.
    ui::PutOnClipboard(SearchListText(m_searchPane));
    if (!m_host.searchListCopied)
        return;
    m_host.searchListCopied(m_searchPane.GetFiles());
}

void ResultPanes::TakeMarkedWord(QComboBox& searchText, const std::string* word)
{
    // Without a marked word the search text stays as it is.
    if (!word || word->empty())
        return;
    ui::MoveToTop(searchText, ui::DecodedLine(*word));
}

// Builds the menu without showing it, and the caller owns it. A row of -1 or past the end leaves
// the row's own items in place but disabled. The actions copy the path and location, so Copy Path
// and Open in Editor use the row as it was when the menu was built, whereas Open goes by row
// number and has it checked again in OpenRow.
std::unique_ptr<QMenu> ResultPanes::SearchPaneMenu(int row)
{
    auto menu = std::make_unique<QMenu>(m_searchPane.View());
    const bool onRow = row >= 0 && row < m_searchPane.GetCount();
    const std::string path = onRow ? m_searchPane.GetText(row) : std::string();
    // A matching line's row opens the editor at its line, any other row at the file's first.
    const session::Location location =
        onRow ? FoundLocation(path, m_searchPane.GetLine(row)) : session::Location{};
    menu->addAction(tr("&Open"), this, [this, row] { OpenRow(row); })->setEnabled(onRow);
    menu->addAction(tr("Open in &Editor"), this, [this, location] {
            m_host.open(location, session::OpenFlag::InEditor);
        })->setEnabled(onRow);
    menu->addSeparator();
    menu->addAction(tr("Copy &Path"), this, [path] { ui::PutPathsOnClipboard({path}); })
        ->setEnabled(onRow);
    menu->addAction(tr("Copy &All Paths"), this, [this] {
            ui::PutPathsOnClipboard(m_searchPane.GetFiles());
        })->setEnabled(m_searchPane.GetCount() > 0);
    menu->addSeparator();
    menu->addAction(tr("Open Containing &Folder"), this,
        [this, path] { OpenContainingFolder(path); })->setEnabled(onRow);
    menu->addSeparator();
    AddCommandItem(*menu, tr("Search &Within Results"), ui::id::kSearchWithinResults);
    AddCommandItem(*menu, tr("&Remove From Results\tDel"), ui::id::kRemoveFromResults);
    AddCommandItem(*menu, tr("Replace &in Files...\tCtrl+Shift+H"), ui::id::kReplaceInFiles);
    AddCommandItem(*menu, tr("&Undo Last Replace"), ui::id::kUndoLastReplace);
    menu->addSeparator();
    const bool anyFile = m_searchPane.Model()->Rows().ShownFileCount() != 0;
    const std::pair<QString, ExportFormat> copies[] = {
        {tr("Copy Results as &Text"), ExportFormat::Text},
        {tr("Copy Results as &CSV"), ExportFormat::Csv},
        {tr("Copy Results as &JSON Lines"), ExportFormat::JsonLines}};
    // The format is captured by copy because the array ends with this function. No path is given,
    // so the result goes to the clipboard.
    for (const auto& [text, format] : copies)
        menu->addAction(text, this, [this, format] { ExportResults(format); })->setEnabled(anyFile);
    AddCommandItem(*menu, tr("Sa&ve Results As..."), ui::id::kSaveResults);
    return menu;
}

void ResultPanes::AddCommandItem(QMenu& menu, const QString& text, int command)
{
    // Both host callbacks may be unset: without commandEnabled the item is disabled, and without
    // runCommand it does nothing. The enabled state is asked for once, while the menu is being
    // built.
    menu.addAction(text, this, [this, command] {
            if (m_host.runCommand)
                m_host.runCommand(command);
        })->setEnabled(m_host.commandEnabled && m_host.commandEnabled(command));
}

// The position is the view's viewport's, as a scroll area reports it.
void ResultPanes::ShowSearchPaneMenu(const QPoint& position)
{
    FoundView* view = m_searchPane.View();
    const QModelIndex index = view->indexAt(position);
    const std::unique_ptr<QMenu> menu = SearchPaneMenu(index.isValid() ? index.row() : -1);
    // exec returns only when the menu has closed, so the menu can be destroyed at the end of this
    // function. Below the last row the index is invalid, and the menu is made for row -1.
    menu->exec(view->viewport()->mapToGlobal(position));
}

// As a click on the row: it becomes the selection and its file opens.
void ResultPanes::OpenRow(int row)
{
    if (m_host.isBusy() || row < 0 || row >= m_searchPane.GetCount())
        return;
    m_searchPane.SetCurSel(row);
    OpenSearchPaneRow();
}

void ResultPanes::OpenContainingFolder(const std::string& path)
{
    const std::string folder = platform::DirectoryOf(path);
    // When the path has no directory part, the current directory is opened, as "." in place of an
    // empty argument.
    ui::StartProgramOrSay(m_searchPane.window(), tr("the file manager"),
        {"xdg-open", folder.empty() ? std::string(".") : folder});
}

// A found file's row names no line (-1), a matching line's row its line.
session::Location ResultPanes::FoundLocation(const std::string& path, std::int64_t line)
{
    // With a line of -1 the location keeps its default line.
    session::Location location{path};
    if (line >= 0)
        location.line = line;
    return location;
}

void ResultPanes::OnNotify(int notifyId, int code)
{
    if (code != NotifyingPane::kSelChange)
        return;
    if (notifyId == ui::id::kDirPane)
        OpenDirPaneFile();
    else if (notifyId == ui::id::kSearchPane)
        OpenSearchPaneRow();
}

// The directory pane's lines are names in the current directory.
void ResultPanes::OpenDirPaneFile()
{
    const int selected = m_dirPane.GetCurSel();
    if (m_host.isBusy() || selected < 0)
        return;
    // Choosing in one pane clears the selection of the other. m_place is left alone, so a match
    // step after opening a file from the directory pane goes on from the last place in the
    // results.
    m_searchPane.SetCurSel(-1);
    OpenKeepingFocus(m_dirPane.GetListBox(),
        {platform::WithTrailingSlash(m_host.currentPath()) + m_dirPane.GetText(selected)},
        session::OpenFlag::PushHistory);
}

void ResultPanes::OpenSearchPaneRow()
{
    const int selected = m_searchPane.GetCurSel();
    if (m_host.isBusy() || selected < 0)
        return;
    m_dirPane.SetCurSel(-1);
    // The chosen row becomes the start for match steps: after a click on a file's row, a forward
    // step looks for that file's first match.
    m_place = ChosenPlace(selected);
    m_placeIn = m_searchPane.Model()->Results().get();
    OpenKeepingFocus(m_searchPane.View(),
        FoundLocation(m_searchPane.GetText(selected), m_searchPane.GetLine(selected)),
        session::OpenFlag::PushHistory | session::OpenFlag::AtMatch);
}

void ResultPanes::OpenKeepingFocus(QWidget* pane, const session::Location& location,
                                   session::OpenFlags flags)
{
    // Read before the open, which may move the focus. It is given back only to a pane that had it,
    // so that the keyboard can go on through the list.
    const bool keepFocus = pane->hasFocus();
    m_host.open(location, flags);
    if (keepFocus)
        pane->setFocus(Qt::OtherFocusReason);
}

} // namespace results
