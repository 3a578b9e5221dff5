/*
 * Turns file system notices about the shown file into updates of its buffer. Start gives the path
 * to the follower and sets the watches; a notice starts a short timer, and its timeout runs
 * LookNow, which asks the follower what changed and then adds lines, has the window reload, or
 * only reports. Edits in the buffer hold a change back, and a second, repeating timer looks again
 * meanwhile. While the follower has no path, Watch and LookNow do nothing.
 */
#include "app/files/DiskWatch.h"

#include "platform/Paths.h"
#include "text/TextBuf.h"
#include "ui/TextCodec.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace app {
namespace {

// A writer's burst of appends brings one look, at most this long after its first write.
constexpr int kGatherMs = 10;
constexpr int kBusyRetryMs = 100;
constexpr int kHeldBackMs = 1000;

QString Tr(const char* text)
{
    return QCoreApplication::translate("app::DiskWatch", text);
}

} // namespace

DiskWatch::DiskWatch(Host host, QObject* parent) : QObject(parent), m_host(std::move(host))
{
    // One timeout for each start; m_heldBack stays a repeating timer, so it keeps looking every
    // second until it is stopped.
    m_look.setSingleShot(true);
    m_look.setInterval(kGatherMs);
    m_heldBack.setInterval(kHeldBackMs);
    connect(&m_look, &QTimer::timeout, this, &DiskWatch::LookNow);
    connect(&m_heldBack, &QTimer::timeout, this, &DiskWatch::LookNow);
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, &DiskWatch::Notice);
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, &DiskWatch::Notice);
}

void DiskWatch::Start(const std::string& path)
{
    // Drops the former file's watches and pending timers first, so that none of them leads to a
    // look at the new path.
    Stop();
    m_follower.Open(path);
    Watch();
}

void DiskWatch::Loaded()
{
    if (const text::CTextBuf* buffer = m_host.buffer())
        m_follower.Loaded(*buffer);
}

void DiskWatch::Written()
{
    if (const text::CTextBuf* buffer = m_host.buffer())
        m_follower.Written(*buffer);
    // A save that puts a new file under the name ends the watch on the old one, so it is set again
    // here.
    Watch();
}

void DiskWatch::Stop()
{
    m_follower.Close();
    m_look.stop();
    m_heldBack.stop();
    m_toldHeldBack = false;
    // Qt prints a warning when removePaths gets an empty list, hence the checks.
    if (!m_watcher.files().isEmpty())
        m_watcher.removePaths(m_watcher.files());
    if (!m_watcher.directories().isEmpty())
        m_watcher.removePaths(m_watcher.directories());
}

// The folder tells of a file that takes the name or leaves it; a watch on the file itself ends
// when the file leaves the name, so it is set again whenever the name has a file.
void DiskWatch::Watch()
{
    if (m_follower.Path().empty())
        return;
    const QString file = ui::FromFileName(m_follower.Path());
    const QString folder = QFileInfo(file).absolutePath();
    if (!m_watcher.directories().contains(folder))
        m_watcher.addPath(folder);
    if (!m_watcher.files().contains(file) && QFileInfo::exists(file))
        m_watcher.addPath(file);
}

void DiskWatch::Notice()
{
    // A running timer is not started afresh, or a steady writer could put the look off for ever.
    // With the 10 ms interval, notices at 0, 4 and 9 ms bring one look at 10 ms.
    if (!m_look.isActive())
        m_look.start();
}

void DiskWatch::LookNow()
{
    text::CTextBuf* buffer = m_host.buffer();
    if (m_follower.Path().empty() || buffer == nullptr)
        return;
    if (m_host.isBusy()) {
        // The follower has not been asked yet, so the change is still there for the retry to find.
        m_look.start(kBusyRetryMs);
        return;
    }
    // Set before the look, so that a write that comes after the look still brings a notice.
    Watch();
    const text::DiskChange change = m_follower.Look();
    if (change == text::DiskChange::None)
        return;
    if (change == text::DiskChange::Deleted) {
        m_host.say(Told(change, Name()));
        return;
    }
    if (buffer->IsModified()) {
        // The flag lets the message through once, not at every repeated look; it is cleared when
        // the buffer no longer holds edits, and in Stop.
        if (!std::exchange(m_toldHeldBack, true))
            m_host.say(ToldHeldBack(Name()));
        m_heldBack.start();
        return;
    }
    m_heldBack.stop();
    m_toldHeldBack = false;
    // Growth that was taken into the buffer needs neither reload nor message; if TakeGrowth
    // returns false, the file is loaded again like a rewritten one.
    if (change == text::DiskChange::Grown && m_follower.TakeGrowth(*buffer))
        return;
    // Lines are given up only for a file that can be read in their place.
    std::string reason;
    if (!platform::IsReadableFile(m_follower.Path(), reason)) {
        m_host.say(Tr("%1 changed on disk and cannot be read: %2; its lines are kept")
                       .arg(Name(), QString::fromLocal8Bit(reason)));
        return;
    }
    m_host.reload();
    m_host.say(Told(change, Name()));
}

QString DiskWatch::Name() const
{
    return QFileInfo(ui::FromFileName(m_follower.Path())).fileName();
}

QString DiskWatch::Told(text::DiskChange change, const QString& name)
{
    switch (change) {
    case text::DiskChange::None:
        break;
    // LookNow comes here with Grown only after TakeGrowth failed, so the text is that of a full
    // reload.
    case text::DiskChange::Grown:
    case text::DiskChange::Rewritten:
        return Tr("%1 changed on disk and was loaded again").arg(name);
    case text::DiskChange::Truncated:
        return Tr("%1 was truncated on disk and was loaded again").arg(name);
    case text::DiskChange::Replaced:
        return Tr("%1 was replaced on disk by a new file, which was loaded").arg(name);
    case text::DiskChange::Deleted:
        return Tr("%1: deleted on disk").arg(name);
    }
    return {};
}

QString DiskWatch::ToldHeldBack(const QString& name)
{
    return Tr("%1 changed on disk; your changes are kept (save or undo them to see the file "
              "as it is now)").arg(name);
}

} // namespace app
