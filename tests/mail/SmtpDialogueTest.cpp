/*
 * Runs TSmtpClient's blocking dialogue against local servers. ScriptedServer replays scripted
 * replies and logs the commands it receives, EndlessGreeting streams a greeting that never ends,
 * and a raw listener with a full queue never accepts. Each test points the fixture client at a
 * server, calls Connect, the Send methods and Quit in order, then checks the return values,
 * LastReply or LastReplyLines, and the commands the server saw. Several tests fire timers or quit
 * the application during a call, so the client's waits must keep running the event loop. Tests
 * that may leave a connection open end with AbortSession.
 */
#include "SmtpTestServers.h"
#include "mail/MailMessage.h"
#include "mail/SmtpClient.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace smtpmail;

namespace {

class SmtpDialogueTest : public ::testing::Test {
protected:
    // The time-out is in seconds, as the "within 1 s" reason below shows. Manual handshaking makes
    // Connect read only the greeting, so each test sends EHLO and HELO itself.
    void use(ScriptedServer &server, int timeOut = 10)
    {
        client.Host = QStringLiteral("127.0.0.1");
        client.Port = server.Port();
        client.SetTimeOut(timeOut);
        client.Handshaking = hsManual;
    }

    TSmtpClient client;
};

TEST_F(SmtpDialogueTest, RepliesSplitOverPacketsCountFromTheirFinalLine)
{
    // Each inner list is one reply sent in pieces: the greeting splits mid-word, and the EHLO
    // reply splits before a line end. The third reply starts with 250 but ends with 550, so HELO
    // must fail because the code is taken from the final line.
    ScriptedServer server({{"220-mail.test wel", "come\r\n220-second line\r\n", "220 ready\r\n"},
                           {"250-mail.test\r\n250-SIZE 1000", "\r\n", "250 AUTH LOGIN\r\n"},
                           {"250-first\r\n", "550 refused\r\n"},
                           {"221 bye\r\n"}});
    use(server);

    ASSERT_TRUE(client.Connect());
    // LastReply joins the pieces back into complete lines.
    EXPECT_EQ(client.LastReply(), QStringLiteral("220-mail.test welcome\r\n220-second line\r\n220 ready\r\n"));
    ASSERT_TRUE(client.SendEhlo());
    EXPECT_EQ(client.LastReply(), QStringLiteral("250-mail.test\r\n250-SIZE 1000\r\n250 AUTH LOGIN\r\n"));
    EXPECT_FALSE(client.SendHelo());
    EXPECT_TRUE(client.LastReply().endsWith(QStringLiteral("550 refused\r\n")));
    EXPECT_TRUE(client.Quit());
    // received holds one entry per command line from the client.
    ASSERT_GE(server.received.size(), 2);
    EXPECT_TRUE(server.received[0].startsWith("EHLO "));
    EXPECT_TRUE(server.received[1].startsWith("HELO "));
}

TEST_F(SmtpDialogueTest, GreetingOtherThan220Fails)
{
    ScriptedServer server({{"554 go away\r\n"}});
    use(server);
    EXPECT_FALSE(client.Connect());
    EXPECT_EQ(client.LastReply(), QStringLiteral("554 go away\r\n"));
    client.AbortSession();
}

TEST_F(SmtpDialogueTest, AutomaticHandshakeFallsBackToHeloAndGoesOnWithoutAuth)
{
    // With automatic handshaking, a 502 to EHLO falls back to HELO, and a 504 to the later AUTH
    // still leaves Connect successful without auth. LastReply ends at the HELO reply, while the
    // server saw three commands.
    ScriptedServer server({{"220 hi\r\n"}, {"502 no EHLO\r\n"}, {"250 hello\r\n"}, {"504 no AUTH\r\n"}});
    use(server);
    client.Handshaking = hsAuto;
    ASSERT_TRUE(client.Connect());
    EXPECT_TRUE(client.Connected());
    EXPECT_FALSE(client.AuthStarted());
    EXPECT_EQ(client.LastReply(), QStringLiteral("220 hi\r\n502 no EHLO\r\n250 hello\r\n"));
    EXPECT_EQ(server.received.size(), 3);
}

TEST_F(SmtpDialogueTest, SilentServerTimesOutWhileTheThreadKeepsRunning)
{
    ScriptedServer server({{"220 hi\r\n"}});
    // With a 1 s time-out, the 50 ms ticker must fire more than 5 times during SendEhlo, so at
    // least 300 ms of the wait ran the event loop.
    use(server, 1);
    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&ticks] { ++ticks; });
    ticker.start(50);

    ASSERT_TRUE(client.Connect());
    EXPECT_FALSE(client.SendEhlo());
    EXPECT_GT(ticks, 5);
    EXPECT_TRUE(client.LastReply().contains(QStringLiteral("No reply"))) << qPrintable(client.LastReply());
    // A time-out leaves the connection as it is.
    EXPECT_TRUE(client.Connected());
    client.AbortSession();
    // AbortSession closes the connection that the time-out left open.
    EXPECT_FALSE(client.Connected());
}

namespace {

// A listener that answers a connection with a greeting that never ends: a
// piece every intervalMs (0: as fast as the connection takes them). It
// gives up after GiveUpMs or GiveUpBytes and closes, so that a client that would wait for
// ever still ends this test, as does one that would keep it all.
class EndlessGreeting : public QObject {
public:
    static constexpr int GiveUpMs = 6000;
    static constexpr qint64 GiveUpBytes = 16 * 1024 * 1024;

    EndlessGreeting(QByteArray piece, int intervalMs) : m_piece(std::move(piece))
    {
        m_server.listen(QHostAddress::LocalHost);
        // Only one connection is expected; it starts the clock and the send timer. An interval of
        // 0 fires whenever the event loop is idle.
        connect(&m_server, &QTcpServer::newConnection, this, [this, intervalMs] {
            m_socket.reset(m_server.nextPendingConnection());
            m_clock.start();
            connect(&m_sender, &QTimer::timeout, this, [this] { Send(); });
            m_sender.start(intervalMs);
        });
    }

    quint16 Port() const { return m_server.serverPort(); }

private:
    void Send()
    {
        if (!m_socket || m_socket->state() != QAbstractSocket::ConnectedState)
            return;
        // Either limit stops the stream and closes the socket, so the client then sees the
        // connection end.
        if (m_clock.hasExpired(GiveUpMs) || m_sent > GiveUpBytes) {
            m_sender.stop();
            m_socket->close();
            return;
        }
        // Writing waits while 1 MiB is still buffered, so a slow reader does not make the buffer
        // grow without bound. m_sent counts only the bytes accepted by write.
        if (m_socket->bytesToWrite() < 1024 * 1024)
            m_sent += m_socket->write(m_piece);
    }

    QTcpServer m_server;
    std::unique_ptr<QTcpSocket> m_socket;
    QTimer m_sender;
    QElapsedTimer m_clock;
    QByteArray m_piece;
    qint64 m_sent = 0;
};

} // namespace

// A server that greets without end, in lines or in one line, fast or a
// little at a time, cannot hold the run: the reply has a size limit, and
// the time-out counts from the last complete line.
TEST_F(SmtpDialogueTest, AGreetingWithoutEndFailsTheConnect)
{
    // Cases 1 and 2 send quickly, as many complete lines or as one unbroken line, so the reply
    // size limit must end them. Case 3 adds a line every 100 ms and ends with the time-out reason
    // shown. Case 4 sends one byte every 100 ms and never completes a line.
    const struct {
        QByteArray piece;
        int intervalMs;
        QString told;
    } cases[] = {
        {QByteArray("220-more\r\n").repeated(1000), 0, QStringLiteral("The server's reply is longer than 65536 bytes")},
        {QByteArray(8000, 'x'), 0, QStringLiteral("The server's reply is longer than 65536 bytes")},
        {QByteArray("220-more\r\n"), 100, QStringLiteral("No complete reply within 2 s")},
        {QByteArray("x"), 100, QString()}, // the time-out shows the part of the line received
    };
    for (const auto &c : cases) {
        EndlessGreeting server(c.piece, c.intervalMs);
        client.Host = QStringLiteral("127.0.0.1");
        client.Port = server.Port();
        client.SetTimeOut(1);
        client.Handshaking = hsManual;
        QElapsedTimer clock;
        clock.start();
        EXPECT_FALSE(client.Connect()) << c.told.toStdString();
        // Every case must fail before the server gives up at 6000 ms, so it is the client that
        // ends the wait, not the server closing.
        EXPECT_LT(clock.elapsed(), EndlessGreeting::GiveUpMs) << c.told.toStdString();
        if (!c.told.isEmpty()) {
            EXPECT_EQ(client.LastReplyLines(), QStringList{c.told});
        }
        client.AbortSession();
    }
}

TEST_F(SmtpDialogueTest, AbortEndsAWaitAtOnce)
{
    ScriptedServer server({{"220 hi\r\n"}});
    use(server, 60);
    ASSERT_TRUE(client.Connect());
    // The abort is scheduled 100 ms into a 60 s wait and runs from inside that wait. It must end
    // the wait at once, drop the connection and make Quit fail.
    QTimer::singleShot(100, &client, [this] { client.AbortSession(); });
    EXPECT_FALSE(client.SendEhlo());
    EXPECT_EQ(client.LastReply(), QStringLiteral("Session aborted"));
    EXPECT_FALSE(client.Connected());
    EXPECT_FALSE(client.Quit());
}

TEST_F(SmtpDialogueTest, ServerClosingTheConnectionFailsTheStep)
{
    // "<close>" makes the server close the connection instead of replying to EHLO.
    ScriptedServer server({{"220 hi\r\n"}, {"<close>"}});
    use(server);
    ASSERT_TRUE(client.Connect());
    EXPECT_FALSE(client.SendEhlo());
    EXPECT_FALSE(client.Connected());
    EXPECT_FALSE(client.LastReply().isEmpty());
}

TEST_F(SmtpDialogueTest, ClosedPortFailsConnectWithAReason)
{
    quint16 port = 0;
    {
        // The probe takes a free port and is destroyed at the end of the block, leaving a port
        // with no listener, so the connect is refused.
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
        port = probe.serverPort();
    }
    client.Host = QStringLiteral("127.0.0.1");
    client.Port = port;
    client.SetTimeOut(10);
    EXPECT_FALSE(client.Connect());
    EXPECT_FALSE(client.Connected());
    EXPECT_FALSE(client.LastReply().isEmpty());
    client.AbortSession();
}

TEST_F(SmtpDialogueTest, RecipientsAreSortedWithoutDuplicatesAndDataIsDotStuffed)
{
    ScriptedServer server({{"220 hi\r\n"}, {"250 sender\r\n"}, {"250 one\r\n"}, {"250 two\r\n"}, {"354 go\r\n"}});
    use(server);
    TMailMessage message;
    message.To.AddRecipient(QString(), QStringLiteral("b@x.org, A@x.org, a@x.org"));
    message.SetFrom(QString(), QStringLiteral("s@x.org"));
    message.TextEncoding = etNoEncoding;
    message.SetTextPlain(QStringLiteral(".\n.\n.x\nlast\n"));
    message.RebuildBody();
    client.MailMessage = &message;

    ASSERT_TRUE(client.Connect());
    // Lowering both time-outs after the connect keeps the never-confirmed DATA step to about a
    // second.
    client.SetTimeOut(1);
    client.DataEndTimeOut = 1;
    EXPECT_FALSE(client.SendMailMessage()); // the script never confirms the data
    ASSERT_GE(server.received.size(), 4);
    EXPECT_EQ(server.received[0], "MAIL FROM: <s@x.org>");
    EXPECT_EQ(server.received[1], "RCPT TO: <A@x.org>");
    EXPECT_EQ(server.received[2], "RCPT TO: <b@x.org>");
    EXPECT_EQ(server.received[3], "DATA");
    // Joining the received lines with CRLF, plus a final CRLF, rebuilds the data as sent. Lines
    // starting with "." gain a second dot, "\n" becomes "\r\n", and a lone "." ends the data.
    const QByteArray data = server.received.mid(4).join("\r\n") + "\r\n";
    EXPECT_TRUE(data.endsWith("\r\n\r\n..\r\n..\r\n..x\r\nlast\r\n.\r\n")) << data.constData();
    client.AbortSession();
}

} // namespace

namespace {

TEST_F(SmtpDialogueTest, RepliesAreShownTrimmedWithControlBytesEscaped)
{
    struct Case {
        QList<QByteArray> greeting;
        QStringList shown;
    };
    // The length 14 is given because the literal holds a NUL, where the char* constructor would
    // stop: 6+1+4+1+2 bytes. NUL and BEL are shown as \x00 and \x07, line ends are trimmed, and a
    // multi-line reply gives one entry per line.
    const QList<Case> cases{
        {{QByteArray("554 go\0away\x07\r\n", 14)}, {QStringLiteral("554 go\\x00away\\x07")}},
        {{"554-first\r\n", "554 second\r\n"}, {QStringLiteral("554-first"), QStringLiteral("554 second")}},
        {{"<close>"}, {QStringLiteral("Connection closed by the server")}},
    };
    for (const Case &c : cases) {
        ScriptedServer server({c.greeting});
        use(server);
        EXPECT_FALSE(client.Connect());
        EXPECT_EQ(client.LastReplyLines(), c.shown);
        client.AbortSession();
    }
    // With no host, Connect fails before any connection, with its own reason.
    client.Host.clear();
    EXPECT_FALSE(client.Connect());
    EXPECT_EQ(client.LastReplyLines(), QStringList{QStringLiteral("No SMTP server is given")});
}

TEST_F(SmtpDialogueTest, AWaitEndsWhenTheApplicationQuits)
{
    ScriptedServer server({{"220 hi\r\n"}});
    use(server, 30);
    ASSERT_TRUE(client.Connect());
    bool greeted = true;
    bool quit = true;
    QString reason;
    QElapsedTimer clock;
    // The calls run inside exec, so the quit queued 100 ms later arrives during SendEhlo's 30 s
    // wait. The check then requires the wait to end in under 5 s.
    QTimer::singleShot(0, [&] {
        QTimer::singleShot(100, qApp, &QCoreApplication::quit);
        clock.start();
        greeted = client.SendEhlo();
        reason = client.LastReply();
        // Every later wait of the quitting program ends at once too.
        quit = client.Quit();
    });
    QCoreApplication::exec();
    EXPECT_FALSE(greeted);
    EXPECT_FALSE(quit);
    EXPECT_EQ(reason, QStringLiteral("The program is closing"));
    EXPECT_LT(clock.elapsed(), 5000);
    client.AbortSession();
}

} // namespace

namespace {

TEST_F(SmtpDialogueTest, AServerThatNeverAcceptsIsNoConnectionRatherThanAClosedOne)
{
    // A listener with a full queue lets further connects hang, as an
    // unroutable address does.
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(listener, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
    // With a backlog of 0 and the filler's connection never accepted, the queue is full.
    ASSERT_EQ(::listen(listener, 0), 0);
    // bind used port 0, so getsockname reads back the port the system chose.
    ASSERT_EQ(::getsockname(listener, reinterpret_cast<sockaddr *>(&address), &length), 0);
    const quint16 port = ntohs(address.sin_port);
    QTcpSocket filler;
    filler.connectToHost(QHostAddress::LocalHost, port);
    ASSERT_TRUE(filler.waitForConnected(5000));

    client.Host = QStringLiteral("127.0.0.1");
    client.Port = port;
    client.SetTimeOut(1);
    EXPECT_FALSE(client.Connect());
    // The reason must say there was no connection within the time-out, not that the connection was
    // refused or closed.
    EXPECT_EQ(client.LastReplyLines(),
              QStringList{QStringLiteral("No connection to 127.0.0.1 port %1 within 1 s").arg(port)});
    client.AbortSession();
    ::close(listener);
}

} // namespace
