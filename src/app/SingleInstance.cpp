#include "app/SingleInstance.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QGuiApplication>
#include <QIODevice>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>
#include <QTimer>

#include <memory>

namespace app {
namespace {

constexpr quint32 kMagic = 0x54524c58; // "TRLX"
constexpr quint8 kVersion = 1;
constexpr char kTaken = 'K';
// A long file list (trawlix *.log in a big folder) is a few MiB; anything larger is no request.
constexpr quint32 kMaxMessage = 64u << 20;
constexpr int kConnectMs = 1000;
// The running window answers as soon as the request is read, even while it is busy.
constexpr int kAnswerMs = 5000;
constexpr int kLockWaitMs = 5000;
// A connection that sends no whole request in this time is dropped.
constexpr int kIdleConnectionMs = 10000;
// sun_path holds 108 bytes; a longer socket path is named by a hash of the key.
constexpr qsizetype kMaxSocketPath = 100;

QByteArray Bytes(const std::string& text)
{
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

std::string Text(const QByteArray& bytes)
{
    return bytes.toStdString();
}

QString SocketPathFor(const QString& key)
{
    QString name;
    for (const QChar c : key)
        name += (c.isLetterOrNumber() && c.unicode() < 128) || c == u'.' || c == u'-' ? c : u'_';
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    QString path = folder + QStringLiteral("/trawlix-") + name;
    if (path.size() > kMaxSocketPath)
        path = folder + QStringLiteral("/trawlix-")
            + QString::fromLatin1(
                QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha1).toHex());
    return path;
}

} // namespace

SingleInstance::SingleInstance(const QString& key, QObject* parent)
    : QObject(parent), m_socketPath(SocketPathFor(key))
{
}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::DisplayKey()
{
    QString display = qEnvironmentVariable("WAYLAND_DISPLAY");
    if (QGuiApplication::platformName() != QLatin1String("wayland") || display.isEmpty())
        display = qEnvironmentVariable("DISPLAY");
    return QGuiApplication::platformName() + u'-' + display;
}

QByteArray SingleInstance::Encode(const StartRequest& request)
{
    QByteArray payload;
    QDataStream out(&payload, QIODevice::WriteOnly);
    out << kMagic << kVersion << static_cast<quint32>(request.files.size());
    for (const std::string& file : request.files)
        out << Bytes(file);
    out << Bytes(request.directory) << Bytes(request.activationToken);
    QByteArray message;
    QDataStream framed(&message, QIODevice::WriteOnly);
    framed << static_cast<quint32>(payload.size());
    return message + payload;
}

std::optional<StartRequest> SingleInstance::Decode(const QByteArray& message)
{
    QDataStream in(message);
    quint32 size = 0;
    quint32 magic = 0;
    quint8 version = 0;
    quint32 count = 0;
    in >> size >> magic >> version >> count;
    if (in.status() != QDataStream::Ok || size != message.size() - sizeof(quint32)
        || magic != kMagic || version != kVersion || count > size)
        return std::nullopt;
    StartRequest request;
    QByteArray bytes;
    for (quint32 i = 0; i < count; ++i) {
        in >> bytes;
        request.files.push_back(Text(bytes));
    }
    in >> bytes;
    request.directory = Text(bytes);
    in >> bytes;
    request.activationToken = Text(bytes);
    if (in.status() != QDataStream::Ok || !in.atEnd())
        return std::nullopt;
    return request;
}

SingleInstance::Outcome SingleInstance::Start(const StartRequest& request, bool handOver)
{
    QLockFile choosing(m_socketPath + QStringLiteral(".lock"));
    choosing.tryLock(kLockWaitMs);
    bool someoneListens = false;
    if (handOver && HandOver(request, someoneListens))
        return Outcome::HandedOver;
    if (!handOver) {
        QLocalSocket probe;
        probe.connectToServer(m_socketPath);
        someoneListens = probe.waitForConnected(kConnectMs);
    }
    if (someoneListens || !Listen())
        return Outcome::Alone;
    return Outcome::Listening;
}

// A program that took the connection but does not answer is still there: `someoneListens`.
bool SingleInstance::HandOver(const StartRequest& request, bool& someoneListens)
{
    QLocalSocket socket;
    socket.connectToServer(m_socketPath);
    someoneListens = socket.waitForConnected(kConnectMs);
    if (!someoneListens)
        return false;
    socket.write(Encode(request));
    if (!socket.waitForBytesWritten(kAnswerMs))
        return false;
    while (socket.bytesAvailable() == 0)
        if (!socket.waitForReadyRead(kAnswerMs))
            return false;
    return socket.read(1) == QByteArray(1, kTaken);
}

// A socket file that no program answers on was left by one that ended without removing it.
bool SingleInstance::Listen()
{
    QLocalServer::removeServer(m_socketPath);
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(m_socketPath)) {
        delete m_server;
        m_server = nullptr;
        return false;
    }
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::TakeConnection);
    return true;
}

void SingleInstance::TakeConnection()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { ReadRequest(socket); });
        QTimer::singleShot(kIdleConnectionMs, socket, &QLocalSocket::abort);
    }
}

// The request is answered as soon as it is whole, and shown after: opening its files may ask
// questions, and the start that sent it waits only for the answer.
void SingleInstance::ReadRequest(QLocalSocket* socket)
{
    QDataStream peek(socket->peek(sizeof(quint32)));
    quint32 size = 0;
    peek >> size;
    if (peek.status() != QDataStream::Ok)
        return; // not even the length yet
    if (size > kMaxMessage) {
        socket->abort();
        return;
    }
    if (socket->bytesAvailable() < static_cast<qint64>(sizeof(quint32) + size))
        return;
    const std::optional<StartRequest> request =
        Decode(socket->read(static_cast<qint64>(sizeof(quint32) + size)));
    if (!request) {
        socket->abort();
        return;
    }
    socket->write(QByteArray(1, kTaken));
    socket->flush();
    socket->disconnectFromServer();
    emit requestArrived(*request);
}

} // namespace app
