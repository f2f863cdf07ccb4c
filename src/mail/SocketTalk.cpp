/*
 * Runs one command-and-reply exchange at a time over a TCP socket on the caller's thread. Arm
 * resets the shared state (Reply, ErrorKind, Waiting, Succeeded, TalkState) and starts an idle
 * timer and a deadline. The socket and timer slots then end the wait, either as a complete reply
 * in SocketRead or as a failure through EndWait, and both clear Waiting and call Wake. WaitReply
 * and SendChunked run nested event loops until Waiting drops.
 */
#include "SocketTalk.h"

#include "mail/MailNames.h"

#include <QEventLoop>
#include <QHostAddress>

namespace smtpmail {

namespace {

// Refused, unreachable or unsupported operations count as connect errors, a close by the peer as a
// disconnect, and anything else as general.
quint8 errorKindOf(QAbstractSocket::SocketError error)
{
    switch (error) {
    case QAbstractSocket::ConnectionRefusedError:
    case QAbstractSocket::HostNotFoundError:
    case QAbstractSocket::NetworkError:
    case QAbstractSocket::SocketAccessError:
    case QAbstractSocket::UnsupportedSocketOperationError: return teConnect;
    case QAbstractSocket::RemoteHostClosedError: return teDisconnect;
    default: return teGeneral;
    }
}

// The last complete line of a reply, without its line break; empty when
// no line is complete yet.
QByteArray lastCompleteLine(const QByteArray &reply)
{
    const qsizetype end = reply.lastIndexOf('\n');
    // No line break, or a single one at the very start, means no complete line yet. For "220
    // a\r\n250 c\r\n" the result is "250 c\r", the carriage return still in it.
    if (end <= 0)
        return {};
    const qsizetype start = reply.lastIndexOf('\n', end - 1) + 1;
    return reply.mid(start, end - start);
}

} // namespace

TSocketTalk::TSocketTalk(QObject *owner) : QObject(owner), m_owner(owner)
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &TSocketTalk::TimerExpired);
    m_deadline.setSingleShot(true);
    connect(&m_deadline, &QTimer::timeout, this, &TSocketTalk::DeadlinePassed);
    connect(&m_socket, &QTcpSocket::readyRead, this, &TSocketTalk::SocketRead);
    connect(&m_socket, &QTcpSocket::errorOccurred, this, &TSocketTalk::SocketError);
    connect(&m_socket, &QTcpSocket::disconnected, this, &TSocketTalk::SocketDisconnect);
    connect(&m_socket, &QTcpSocket::bytesWritten, this, &TSocketTalk::DataWritten);
    connect(&m_socket, &QTcpSocket::connected, this, &TSocketTalk::SocketConnected);
}

TSocketTalk::~TSocketTalk()
{
    // Tearing the socket down must not call back into a half-destroyed owner.
    m_socket.disconnect(this);
    m_socket.abort();
}

bool TSocketTalk::IsReplyComplete(const QByteArray &reply)
{
    const QByteArray line = lastCompleteLine(reply).trimmed();
    // The trimmed line must start with three digits and then end or go on with a blank: "250 ok"
    // and "250" complete a reply, while "250-ok" is a continuation and does not.
    if (line.size() < 3)
        return false;
    for (int i = 0; i < 3; ++i)
        if (line[i] < '0' || line[i] > '9')
            return false;
    return line.size() == 3 || line[3] == ' ';
}

QByteArray TSocketTalk::ReplyCode(const QByteArray &reply)
{
    return lastCompleteLine(reply).left(3);
}

void TSocketTalk::Arm(quint8 state, int waitSeconds)
{
    TalkState = state;
    Reply.clear();
    ErrorText.clear();
    ErrorKind = teNone;
    Waiting = true;
    Succeeded = false;
    // A wait of 0 or less takes TimeOut; with 60, the idle timer runs 60 s and the deadline 120 s.
    m_waitSeconds = waitSeconds > 0 ? waitSeconds : TimeOut;
    RestartTimer();
    RestartDeadline();
}

void TSocketTalk::RestartTimer()
{
    m_timer.start(m_waitSeconds * 1000);
}

void TSocketTalk::RestartDeadline()
{
    m_deadline.start(2 * m_waitSeconds * 1000);
}

void TSocketTalk::ExpectReply(quint8 state)
{
    // Cleared so that any failure before the connected signal is reported as no connection to the
    // peer.
    m_reachedServer = false;
    Arm(state, 0);
}

void TSocketTalk::Open(const QString &host, quint16 port)
{
    m_peer = QStringLiteral("%1 port %2").arg(host).arg(port);
    const QHostAddress address(host);
    // A numeric address connects without a name lookup; anything else, or text QHostAddress cannot
    // parse, goes by name.
    if (IsIPAddress(host) && !address.isNull())
        m_socket.connectToHost(address, port);
    else
        m_socket.connectToHost(host, port);
}

void TSocketTalk::Talk(const QByteArray &command, quint8 state, int waitSeconds)
{
    // A late reply to an earlier command must not pass for this one's.
    if (m_socket.isOpen())
        m_socket.readAll();
    // Arm also clears Reply, dropping late bytes that SocketRead kept.
    Arm(state, waitSeconds);
    if (SendPacketSize > 0 && SendPacketSize < command.size())
        SendChunked(command);
    else
        m_socket.write(command);
    SendPacketSize = 0;
}

void TSocketTalk::SendChunked(const QByteArray &command)
{
    const qint64 total = command.size();
    if (OnProgress)
        OnProgress(m_owner, total, 0);
    // Each chunk waits until the socket has written it or the wait has ended. DataWritten restarts
    // both timers, so a slow upload that keeps moving does not time out. A wait ended mid-send
    // returns without the last progress report.
    for (qint64 sent = 0; sent < total && Waiting;) {
        const qint64 chunk = std::min(SendPacketSize, total - sent);
        m_socket.write(command.constData() + sent, chunk);
        RunEventsUntil([this] { return !Waiting || m_socket.bytesToWrite() == 0; });
        if (!Waiting)
            return;
        sent += chunk;
        if (OnProgress)
            OnProgress(m_owner, total, sent);
    }
    if (OnProgress)
        OnProgress(m_owner, total, total);
}

bool TSocketTalk::WaitReply()
{
    RunEventsUntil([this] { return !Waiting; });
    m_timer.stop();
    m_deadline.stop();
    return Succeeded;
}

void TSocketTalk::RunEventsUntil(const std::function<bool()> &done)
{
    while (!done()) {
        // A fresh loop each round: Wake quits it on any event of interest, such as written data,
        // and the condition is checked again.
        QEventLoop loop;
        m_loop = &loop;
        m_woken = false;
        loop.exec();
        m_loop = nullptr;
        // A loop that ended without this talk waking it was ended by the
        // application quitting, which ends every later loop at once too.
        if (!m_woken && !done()) {
            EndWait(teGeneral, QStringLiteral("The program is closing"));
            return;
        }
    }
}

void TSocketTalk::Wake()
{
    if (m_loop) {
        m_woken = true;
        m_loop->quit();
    }
}

void TSocketTalk::Cancel()
{
    m_timer.stop();
    m_deadline.stop();
    ErrorKind = teNone;
    TalkState = 0;
    Waiting = false;
    Succeeded = false;
    Wake();
}

void TSocketTalk::EndWait(quint8 kind, const QString &text)
{
    m_timer.stop();
    m_deadline.stop();
    // The state is read before it is cleared, so OnTalkError learns which exchange failed; the
    // callback runs before the loop is woken.
    const quint8 state = TalkState;
    ErrorKind = kind;
    ErrorText = text;
    Waiting = false;
    Succeeded = false;
    TalkState = 0;
    if (OnTalkError)
        OnTalkError(state, kind);
    Wake();
}

void TSocketTalk::Abort()
{
    // Ending the wait first makes "Session aborted" its reason; a disconnect that the abort may
    // cause then finds no wait to fail.
    if (Waiting)
        EndWait(teGeneral, QStringLiteral("Session aborted"));
    m_socket.abort();
}

void TSocketTalk::SocketRead()
{
    if (!m_socket.isOpen())
        return;
    const QByteArray packet = m_socket.readAll();
    if (packet.isEmpty())
        return;
    if (!Waiting) {
        // A late reply is kept for the next command to drop, within bounds.
        if (Reply.size() + packet.size() <= MaxReplySize)
            Reply += packet;
        return;
    }
    Reply += packet;
    // Past MaxReplySize the collected bytes are dropped and the wait fails as a receive error.
    if (Reply.size() > MaxReplySize) {
        Reply.clear();
        EndWait(teReceive, QStringLiteral("The server's reply is longer than %1 bytes").arg(MaxReplySize));
        return;
    }
    ErrorKind = teNone;
    if (!IsReplyComplete(Reply)) {
        // Bytes that never end a line are no sign of life.
        if (packet.contains('\n'))
            RestartTimer();
        return;
    }
    m_timer.stop();
    m_deadline.stop();
    Waiting = false;
    // Succeeded starts false, so OnReplyComplete must set it to accept a reply; without a callback
    // every complete reply fails the wait. TalkState is cleared only after the callback has seen
    // it.
    Succeeded = false;
    if (OnReplyComplete)
        OnReplyComplete(TalkState, Succeeded, Reply);
    TalkState = 0;
    Wake();
}

QString TSocketTalk::NoConnectionText() const
{
    return QStringLiteral("No connection to ") + m_peer;
}

void TSocketTalk::SocketError(QAbstractSocket::SocketError error)
{
    // Once connected, the disconnect that follows tells the rest.
    if (error == QAbstractSocket::RemoteHostClosedError && m_reachedServer)
        return;
    // Before the connection, the text names the peer and the kind is always teConnect, whatever
    // the socket error. With no wait armed, only ErrorKind is recorded.
    const QString text
        = m_reachedServer ? m_socket.errorString() : NoConnectionText() + QStringLiteral(": ") + m_socket.errorString();
    if (Waiting)
        EndWait(m_reachedServer ? errorKindOf(error) : quint8(teConnect), text);
    else
        ErrorKind = errorKindOf(error);
}

void TSocketTalk::SocketDisconnect()
{
    // Bytes that came with the close are read first. A reply they complete then ends the wait as a
    // reply, not as a disconnect.
    SocketRead();
    if (OnTalkDisconnect)
        OnTalkDisconnect();
    SendPacketSize = 0;
    if (Waiting)
        EndWait(teDisconnect, m_reachedServer ? QStringLiteral("Connection closed by the server") : NoConnectionText());
}

void TSocketTalk::TimerExpired()
{
    if (!Waiting)
        return;
    if (m_reachedServer)
        EndWait(teTimeOut, QStringLiteral("No reply within %1 s").arg(m_waitSeconds));
    else
        EndWait(teTimeOut, NoConnectionText() + QStringLiteral(" within %1 s").arg(m_waitSeconds));
}

void TSocketTalk::DeadlinePassed()
{
    if (!Waiting)
        return;
    // The lines received so far are no reply; they are not worth a report.
    Reply.clear();
    EndWait(teTimeOut, QStringLiteral("No complete reply within %1 s").arg(2 * m_waitSeconds));
}

void TSocketTalk::DataWritten()
{
    // Written data counts as a sign of life; the wake lets SendChunked see that its chunk has
    // left.
    if (Waiting) {
        RestartTimer();
        RestartDeadline();
    }
    Wake();
}

void TSocketTalk::SocketConnected()
{
    m_reachedServer = true;
}

} // namespace smtpmail
