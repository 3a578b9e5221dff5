#pragma once

#include "text/FileFollower.h"

#include <QFileSystemWatcher>
#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>
#include <string>

namespace text {
class CTextBuf;
}

namespace app {

// Watches the file the viewer shows (inotify, through QFileSystemWatcher, on the file and its
// folder) and brings what became of it on disk into the window, following it by its name as
// tail -F does: lines the file gained are added to its buffer, reading only the new bytes; a
// file truncated, rewritten or replaced (a new file under the name, as when a log rotates) is
// loaded again; one deleted keeps its lines and is said to be "deleted on disk". While the lines
// hold edits the buffer is left as it is and the status bar says why; the change is taken once
// the edits are saved or undone.
class DiskWatch : public QObject {
    Q_OBJECT

public:
    // What the watch asks of the window.
    struct Host {
        std::function<text::CTextBuf*()> buffer; // the shown file's; null when none
        std::function<bool()> isBusy;            // a load or save runs: look again later
        // Load the file again, keeping the view's top line where it still exists.
        std::function<void()> reload;
        std::function<void(const QString& text)> say; // into the status bar
    };

    explicit DiskWatch(Host host, QObject* parent = nullptr);

    // Before the document loads the file, and after; Stop when no file is shown.
    void Start(const std::string& path);
    void Loaded();
    void Stop();
    // The shown lines were saved over the file: no change of it to take.
    void Written();

    // Looks at the file now; the watcher's notices lead here a moment after they come.
    void LookNow();
    // How a change on disk is told in the status bar (the file by its name).
    static QString Told(text::DiskChange change, const QString& name);
    static QString ToldHeldBack(const QString& name);

private:
    void Notice();
    void Watch();
    QString Name() const;

    Host m_host;
    text::FileFollower m_follower;
    QFileSystemWatcher m_watcher;
    QTimer m_look;     // gathers the notices of a burst of writes into one look
    QTimer m_heldBack; // looks again while edits hold a change back
    bool m_toldHeldBack = false;
};

} // namespace app
