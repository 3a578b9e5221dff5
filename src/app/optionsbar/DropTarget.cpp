#include "app/optionsbar/DropTarget.h"

#include "platform/DirectoryListing.h"
#include "search/SpecList.h"
#include "ui/FileUrls.h"

#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QWidget>

#include <algorithm>

namespace app {
namespace {

std::string_view WithoutTrailingSlash(std::string_view path)
{
    while (path.size() > 1 && path.back() == '/')
        path.remove_suffix(1);
    return path;
}

// A drop is always taken as a copy: a source told of a move might delete what it dragged.
void AcceptAsCopy(QDropEvent& drop)
{
    if (drop.possibleActions() & Qt::CopyAction) {
        drop.setDropAction(Qt::CopyAction);
        drop.accept();
    } else if (drop.possibleActions() & Qt::LinkAction) {
        drop.setDropAction(Qt::LinkAction);
        drop.accept();
    } else {
        drop.ignore();
    }
}

} // namespace

// The URLs are read as the drag carries them, not through QUrl, which decodes them as UTF-8
// and would lose the bytes of a name that is no UTF-8.
DroppedPaths LocalPaths(const QMimeData& data)
{
    DroppedPaths paths;
    const QByteArray list = data.data(QStringLiteral("text/uri-list"));
    for (std::string& path : ui::LocalPathsOfUriList(list.toStdString())) {
        const platform::FileType type = platform::TypeOfPath(path, true);
        if (type == platform::FileType::Directory)
            paths.folders.push_back(std::move(path));
        else if (type == platform::FileType::Regular)
            paths.files.push_back(std::move(path));
    }
    return paths;
}

std::string PathListWithFirst(std::string_view list, std::string_view folder)
{
    std::string joined = search::QuotedListItem(folder, search::kListSeparators);
    for (const std::string& item : search::SplitList(list, search::kListSeparators)) {
        if (WithoutTrailingSlash(item) == WithoutTrailingSlash(folder))
            continue;
        joined += ';';
        joined += search::QuotedListItem(item, search::kListSeparators);
    }
    return joined;
}

DropTarget::DropTarget(QWidget* window, Handlers handlers)
    : QObject(window), m_window(window), m_handlers(std::move(handlers))
{
    m_window->setAcceptDrops(true);
    m_window->installEventFilter(this);
}

void DropTarget::AddPlace(QWidget* widget, Place place)
{
    m_places.emplace_back(widget, place);
    if (widget->acceptDrops())
        widget->installEventFilter(this);
    for (QWidget* child : widget->findChildren<QWidget*>()) {
        if (child->acceptDrops())
            child->installEventFilter(this);
    }
}

bool DropTarget::Take(Place place, const DroppedPaths& paths, bool perform) const
{
    if (place == Place::Paths && !paths.folders.empty()) {
        if (perform) // each goes first in turn: the last one put in must be the first dragged
            std::for_each(paths.folders.rbegin(), paths.folders.rend(), m_handlers.putFirstInPaths);
        return true;
    }
    if (place == Place::Directory && !paths.folders.empty()) {
        if (perform)
            m_handlers.changeDirectory(paths.folders.front());
        return true;
    }
    if (!paths.files.empty()) {
        if (perform)
            m_handlers.openFiles(paths.files);
        return true;
    }
    return false;
}

DropTarget::Place DropTarget::PlaceOf(QWidget* widget) const
{
    for (; widget != nullptr && widget != m_window; widget = widget->parentWidget()) {
        for (const auto& [placed, place] : m_places) {
            if (placed == widget)
                return place;
        }
    }
    return Place::Elsewhere;
}

bool DropTarget::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop)
        return QObject::eventFilter(watched, event);
    auto* drop = static_cast<QDropEvent*>(event);
    const DroppedPaths paths = LocalPaths(*drop->mimeData());
    if (paths.files.empty() && paths.folders.empty())
        return false; // text for a field, or nothing for the window
    // Entering, the drag is taken wherever it may land: a refusal now would hide the later
    // moves over the places that want it. The moves and the drop go by the place under the
    // pointer; the window is told of those over children that take no drops themselves.
    auto* target = static_cast<QWidget*>(watched);
    if (watched == m_window)
        target = m_window->childAt(drop->position().toPoint());
    if (type == QEvent::DragEnter || Take(PlaceOf(target), paths, type == QEvent::Drop))
        AcceptAsCopy(*drop);
    else
        drop->ignore();
    return true;
}

} // namespace app
