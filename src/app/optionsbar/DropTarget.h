#pragma once

#include <QObject>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

class QMimeData;
class QWidget;

namespace app {

// The local files and folders a drag carries, as file-name bytes, in the order dragged. Only
// regular files count as files (a FIFO or device is never opened); what does not exist, and
// anything that is not a local file, is left out.
struct DroppedPaths {
    std::vector<std::string> files;
    std::vector<std::string> folders;
};
DroppedPaths LocalPaths(const QMimeData& data);

// The search path list with `folder` as its first item, in quotes where its name holds a
// separator; the folder's own earlier entries (with or without a trailing slash) are dropped,
// the other items kept in their order, the list joined by ";".
std::string PathListWithFirst(std::string_view list, std::string_view folder);

// Takes the files and folders dropped on the main window. Files dropped anywhere open in the
// viewer, in the order dragged. A folder dropped on the "Paths:" field goes first into
// its list (several in their order); one dropped on the directory pane, or the current-directory
// cell over it, becomes the current directory. A folder dropped anywhere else is refused. Text
// dragged into a field is left to the field.
class DropTarget : public QObject {
public:
    enum class Place { Paths, Directory, Elsewhere };
    struct Handlers {
        std::function<void(const std::vector<std::string>& files)> openFiles;
        std::function<void(const std::string& folder)> putFirstInPaths;
        std::function<void(const std::string& folder)> changeDirectory;
    };

    // Receives the drops of `window` and of every widget under it that takes drops itself.
    DropTarget(QWidget* window, Handlers handlers);

    // Drops on `widget` or its children go to `place`. A widget that takes dropped text itself
    // (a line edit) keeps doing so; only drags of local files are taken from it.
    void AddPlace(QWidget* widget, Place place);

    // Whether a drop of these paths on the place does something; with `perform`, does it.
    bool Take(Place place, const DroppedPaths& paths, bool perform) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Place PlaceOf(QWidget* widget) const;

    QWidget* m_window;
    Handlers m_handlers;
    std::vector<std::pair<QWidget*, Place>> m_places;
};

} // namespace app
