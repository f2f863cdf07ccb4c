/*
 * Carries numbered messages between programs over local sockets named by caption. A MessageWindow
 * takes a caption by listening on its socket under a shared lock file, and retries each second
 * while a live peer still answers there. Each accepted connection yields one line "NAME WPARAM",
 * which is parsed and queued in m_received. deliver empties that queue; it runs queued after the
 * first entry or directly from deliverWaiting, so receivers never run inside a socket's own
 * signal. findWindow and postMessage are the sending side: each connects within one second and
 * then aborts.
 */
#include "WindowMessages.h"

#include "platform/FileLock.h"
#include "platform/RuntimeFolder.h"
#include "platform/SocketName.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QTimer>

#include <optional>

namespace platform {

namespace {

// The sender may block for this long at most.
constexpr int PostTimeoutMs = 1000;
// A connection that sends no complete line in this time is dropped.
constexpr int ReceiveTimeoutMs = 5000;
// Longest accepted line, newline included.
constexpr qint64 MaxLineLength = 256;
// How often a window whose caption is shown by another one tries again.
constexpr int CaptionRetryMs = 1000;
std::optional<QString> captionsLockFile()
{
    const std::optional<QString> folder = runtimeFolder();
    return folder ? std::optional<QString>(*folder + QStringLiteral("/captions.lock")) : std::nullopt;
}

bool connectWithin(QLocalSocket &socket, const QString &path, const QDeadlineTimer &deadline)
{
    socket.connectToServer(path);
    // Connecting uses only what remains of the deadline, so in postMessage it shares one second
    // with the write waits.
    return socket.waitForConnected(int(deadline.remainingTime()));
}

} // namespace

MessageWindow::MessageWindow(QObject *parent) : QObject(parent), m_retry(new QTimer(this))
{
    m_retry->setInterval(CaptionRetryMs);
    // Only Busy keeps retrying; a caption taken or impossible to take stops the timer.
    connect(m_retry, &QTimer::timeout, this, [this] {
        if (takeCaption(m_wanted) != Taken::Busy)
            m_retry->stop();
    });
}

MessageWindow::~MessageWindow() = default;

bool MessageWindow::setCaption(const QString &caption)
{
    // The old server is closed before the socket name goes, since its path may pass through that
    // name's folder descriptor.
    m_retry->stop();
    if (m_server) {
        m_server->close();
        m_server.reset();
        m_socketName.reset();
    }
    m_caption.clear();
    m_wanted = caption;
    if (caption.isEmpty())
        return true;
    const Taken taken = takeCaption(caption);
    // False now, but the timer may take m_wanted later.
    if (taken == Taken::Busy)
        m_retry->start();
    return taken == Taken::Yes;
}

MessageWindow::Taken MessageWindow::takeCaption(const QString &caption)
{
    std::optional<SocketName> name = SocketName::forCaption(caption);
    const std::optional<QString> lockFile = captionsLockFile();
    if (!name || !lockFile)
        return Taken::Impossible;
    // Two programs that show the same caption at once must not remove each
    // other's fresh socket as stale.
    const FileLock lock(*lockFile, FileLock::Wait::Yes);
    // The lock is released when takeCaption returns.
    if (lock.state() != FileLock::State::Held)
        return Taken::Impossible;
    {
        QLocalSocket probe;
        // A socket that answers belongs to a live window; one that does not is a leftover, removed
        // before listening.
        if (connectWithin(probe, name->path(), QDeadlineTimer(PostTimeoutMs)))
            return Taken::Busy;
    }
    QLocalServer::removeServer(name->path());
    auto server = std::make_unique<QLocalServer>();
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(name->path()))
        return Taken::Impossible;
    // Name, server and caption are stored only after listen succeeded, so a failure leaves no
    // caption shown.
    connect(server.get(), &QLocalServer::newConnection, this, &MessageWindow::acceptConnections);
    m_socketName = std::move(name);
    m_server = std::move(server);
    m_caption = caption;
    return Taken::Yes;
}

void MessageWindow::acceptConnections()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readMessage(socket); });
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        // The timer is owned by the socket, so it dies with it; a connection still open after five
        // seconds is aborted.
        QTimer::singleShot(ReceiveTimeoutMs, socket, &QLocalSocket::abort);
        readMessage(socket);
    }
}

void MessageWindow::readMessage(QLocalSocket *socket)
{
    if (!socket->canReadLine()) {
        // Without a newline, more than MaxLineLength buffered bytes can never form an accepted
        // line, so the connection is dropped.
        if (socket->bytesAvailable() > MaxLineLength)
            socket->abort();
        return;
    }
    const QByteArray bytes = socket->readLine();
    // One message per connection: whatever follows it is not read.
    socket->abort();
    socket->deleteLater();
    if (bytes.size() > MaxLineLength)
        return;
    const QString line = QString::fromUtf8(bytes).trimmed();
    const qsizetype blank = line.indexOf(u' ');
    // "RAISE 42" gives name RAISE and wParam 42; "42" or " 42" (trimmed to "42") has no blank
    // after a name and is ignored.
    if (blank <= 0)
        return;
    bool ok = false;
    const quint64 wParam = QStringView(line).mid(blank + 1).toULongLong(&ok);
    if (!ok)
        return;
    m_received.append({line.left(blank), wParam});
    // Only the first entry schedules a delivery; later ones join the queue that delivery empties.
    if (m_received.size() == 1)
        QMetaObject::invokeMethod(this, &MessageWindow::deliver, Qt::QueuedConnection);
}

void MessageWindow::deliverWaiting()
{
    if (m_server) {
        // One connection is taken per call; a call that waited in vain
        // leaves none waiting.
        bool none = false;
        // Accepts every pending connection without waiting, so its message can be read before
        // delivering.
        while (!none && m_server->isListening())
            m_server->waitForNewConnection(0, &none);
        for (QLocalSocket *socket : m_server->findChildren<QLocalSocket *>()) {
            // A zero wait reads bytes already sent, which readyRead turns into queued messages.
            if (socket->state() == QLocalSocket::ConnectedState && !socket->canReadLine())
                socket->waitForReadyRead(0);
        }
    }
    deliver();
}

void MessageWindow::deliver()
{
    const QPointer<MessageWindow> alive(this);
    // A receiver may delete this window on a message, so the loop stops before touching members of
    // a dead object.
    while (alive && !m_received.isEmpty()) {
        const auto [name, wParam] = m_received.takeFirst();
        emit messageReceived(name, wParam);
    }
}

bool findWindow(const QString &caption)
{
    const std::optional<SocketName> socketName = SocketName::forCaption(caption);
    if (!socketName)
        return false;
    QLocalSocket socket;
    const bool found = connectWithin(socket, socketName->path(), QDeadlineTimer(PostTimeoutMs));
    // Only reachability matters; nothing is sent.
    socket.abort();
    return found;
}

bool postMessage(const QString &caption, const QString &name, quint64 wParam)
{
    const std::optional<SocketName> socketName = SocketName::forCaption(caption);
    // A blank or newline in the name would break the one-line format the receiver splits at its
    // first blank.
    if (!socketName || name.isEmpty() || name.contains(u' ') || name.contains(u'\n'))
        return false;
    const QDeadlineTimer deadline(PostTimeoutMs);
    QLocalSocket socket;
    if (!connectWithin(socket, socketName->path(), deadline))
        return false;
    socket.write(name.toUtf8() + ' ' + QByteArray::number(wParam) + '\n');
    // Unsent bytes left when the deadline ends make the post fail.
    while (socket.bytesToWrite() > 0 && !deadline.hasExpired()) {
        if (!socket.waitForBytesWritten(int(deadline.remainingTime())))
            break;
    }
    const bool written = socket.bytesToWrite() == 0;
    socket.abort();
    return written;
}

} // namespace platform
