#pragma once

#include "app/StartRequest.h"

#include <QObject>
#include <QString>

#include <optional>

class QLocalServer;
class QLocalSocket;

namespace app {

// One program per user and display. The first start listens on a local socket in the user's
// runtime folder ($XDG_RUNTIME_DIR, its owner's alone); a later start hands its request (files,
// folder) to it and ends. The choice is made under a lock file, so that two starts at the same
// moment make one window, and a socket left by a program that ended without removing it is
// taken over.
class SingleInstance : public QObject {
    Q_OBJECT

public:
    enum class Outcome {
        HandedOver, // a running program took the request: this start ends
        Listening,  // this start is the program that later starts hand over to
        Alone,      // neither: a window of its own, that later starts do not find
    };

    // `key` names the display; DisplayKey() for the running one.
    explicit SingleInstance(const QString& key, QObject* parent = nullptr);
    ~SingleInstance() override;

    // The window system and display this program shows on ("xcb-:0", "wayland-wayland-0").
    static QString DisplayKey();
    const QString& SocketPath() const { return m_socketPath; }

    // Hands the request to the running program when there is one and `handOver` is set;
    // otherwise listens, unless a running program already does.
    Outcome Start(const StartRequest& request, bool handOver);

    // The message a request travels as, and back; nullopt for bytes that are none.
    static QByteArray Encode(const StartRequest& request);
    static std::optional<StartRequest> Decode(const QByteArray& message);

signals:
    // A later start's request, on the interface thread.
    void requestArrived(const app::StartRequest& request);

private:
    bool HandOver(const StartRequest& request, bool& someoneListens);
    bool Listen();
    void TakeConnection();
    void ReadRequest(QLocalSocket* socket);

    QString m_socketPath;
    QLocalServer* m_server = nullptr;
};

} // namespace app
