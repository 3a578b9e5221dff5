#include "results/ResultPanes.h"

#include "platform/CodePage.h"
#include "platform/DirectoryListing.h"
#include "platform/Paths.h"
#include "platform/Wildcard.h"
#include "search/SpecList.h"
#include "results/ListWnd.h"
#include "ui/Clipboard.h"
#include "ui/ComboList.h"
#include "ui/CommandIds.h"
#include "ui/ProgramStart.h"
#include "ui/TextCodec.h"

#include <QComboBox>
#include <QListWidget>
#include <QMenu>

namespace results {
namespace {

constexpr std::string_view kSpecSeparators = ";, |";
constexpr std::string_view kLineEnd = "\r\n";

} // namespace

std::vector<std::string> SplitDirPaneSpecs(std::string_view specs)
{
    std::vector<std::string> items = search::SplitList(specs, kSpecSeparators);
    for (std::string& item : items)
        platform::LowerCaseInPlace(item.data(), item.size());
    return items;
}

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

std::string SearchListText(const CListWnd& searchPane)
{
    std::string text;
    for (const std::string& file : searchPane.GetFiles()) {
        text += file;
        text += kLineEnd;
    }
    return text;
}

ResultPanes::ResultPanes(CListWnd& dirPane, CListWnd& searchPane, Host host, QObject* parent)
    : QObject(parent), m_dirPane(dirPane), m_searchPane(searchPane), m_host(std::move(host))
{
    m_dirPane.SetNotify(ui::id::kDirPane, this);
    m_searchPane.SetNotify(ui::id::kSearchPane, this);
    connect(&m_dirPane, &CListWnd::Notify, this, &ResultPanes::OnNotify);
    connect(&m_searchPane, &CListWnd::Notify, this, &ResultPanes::OnNotify);
    QListWidget* list = m_searchPane.GetListBox();
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(list, &QWidget::customContextMenuRequested, this, &ResultPanes::ShowSearchPaneMenu);
}

void ResultPanes::RefreshDirPane()
{
    m_dirPane.ResetContent();
    const std::string directory = platform::WithTrailingSlash(m_host.currentPath());
    const std::vector<std::string> specs = SplitDirPaneSpecs(m_host.fileSpecs());
    if (specs.empty())
        return;
    const std::vector<std::string> files = ListPlainFiles(directory);
    std::vector<std::string> names;
    for (const std::string& spec : specs) {
        const std::string pattern = search::SpecPattern(spec);
        for (const std::string& name : files)
            if (platform::MatchWildcard(pattern, name))
                names.push_back(name);
    }
    m_dirPane.AddStrings(names);
}

void ResultPanes::ShowFoundFiles(const std::vector<std::string>& found,
                                 const std::vector<search::FoundLines>* lines)
{
    m_searchPane.ShowFoundFiles(found, lines);
    m_searchPane.SetHorizontalExtent(found.empty() ? 0 : kFoundExtent);
}

bool ResultPanes::CanPrintSearchList() const
{
    return m_searchPane.GetCount() > 0;
}

void ResultPanes::PrintSearchList()
{
    if (m_host.isBusy() || m_searchPane.GetCount() == 0)
        return;
    ui::PutOnClipboard(SearchListText(m_searchPane));
    if (!m_host.searchListCopied)
        return;
    m_host.searchListCopied(m_searchPane.GetFiles());
}

void ResultPanes::TakeMarkedWord(QComboBox& searchText, const std::string* word)
{
    if (!word || word->empty())
        return;
    ui::MoveToTop(searchText, ui::DecodedLine(*word));
}

std::unique_ptr<QMenu> ResultPanes::SearchPaneMenu(int row)
{
    auto menu = std::make_unique<QMenu>(m_searchPane.GetListBox());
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
    return menu;
}

// The position is the list's viewport's, as a scroll area reports it.
void ResultPanes::ShowSearchPaneMenu(const QPoint& position)
{
    QListWidget* list = m_searchPane.GetListBox();
    const QListWidgetItem* item = list->itemAt(position);
    const std::unique_ptr<QMenu> menu = SearchPaneMenu(item ? list->row(item) : -1);
    menu->exec(list->viewport()->mapToGlobal(position));
}

// As a click on the row: it becomes the selection and its file opens.
void ResultPanes::OpenRow(int row)
{
    if (m_host.isBusy() || row < 0 || row >= m_searchPane.GetCount())
        return;
    m_searchPane.SetCurSel(row);
    OpenChosenFile(m_searchPane, m_dirPane, std::string());
}

void ResultPanes::OpenContainingFolder(const std::string& path)
{
    const std::string folder = platform::DirectoryOf(path);
    ui::StartProgramOrSay(m_searchPane.window(), tr("the file manager"),
        {"xdg-open", folder.empty() ? std::string(".") : folder});
}

// A found file's row names no line (-1), a matching line's row its line.
session::Location ResultPanes::FoundLocation(const std::string& path, std::int64_t line)
{
    session::Location location{path};
    if (line >= 0)
        location.line = line;
    return location;
}

void ResultPanes::OnNotify(int notifyId, int code)
{
    if (code != CListWnd::kSelChange)
        return;
    if (notifyId == ui::id::kDirPane)
        OpenChosenFile(m_dirPane, m_searchPane, platform::WithTrailingSlash(m_host.currentPath()));
    else if (notifyId == ui::id::kSearchPane)
        OpenChosenFile(m_searchPane, m_dirPane, std::string());
}

// The directory pane's lines are names in the current directory, the search pane's full paths.
void ResultPanes::OpenChosenFile(CListWnd& chosen, CListWnd& other, const std::string& folder)
{
    if (m_host.isBusy())
        return;
    const int selected = chosen.GetCurSel();
    if (selected < 0)
        return;
    const std::string path = folder + chosen.GetText(selected);
    other.SetCurSel(-1);
    // A click or an arrow key leaves the focus in the pane, so that the next Down opens the
    // next file; the viewer takes it when a file is opened by other means.
    QWidget* list = chosen.GetListBox();
    const bool keepFocus = list->hasFocus();
    if (&chosen == &m_searchPane)
        m_host.open(FoundLocation(path, chosen.GetLine(selected)),
                    session::OpenFlag::PushHistory | session::OpenFlag::AtMatch);
    else
        m_host.open({path}, session::OpenFlag::PushHistory);
    if (keepFocus)
        list->setFocus(Qt::OtherFocusReason);
}

} // namespace results
