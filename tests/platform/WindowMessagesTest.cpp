/*
 * Checks that named messages travel through per-caption sockets in a runtime folder: MessageWindow
 * takes a caption and emits messageReceived, while findWindow and postMessage reach it by that
 * caption from this process or from the IPC_HELPER program. The fixture points XDG_RUNTIME_DIR at
 * a fresh temporary folder for each test, and the helper inherits it, so sockets never cross
 * between tests. The helper shows a caption, posts a message or holds an instance lock, and
 * answers with one output line. testapp::waitUntil either waits for a condition or, given one that
 * is never true, pauses for the given milliseconds so stray messages could still arrive.
 */
#include "platform/WindowMessages.h"
#include "platform/FileLock.h"
#include "platform/RuntimeFolder.h"

#include "TestApplication.h"
#include "TestFiles.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>

#include <unistd.h>

using platform::FileLock;
using platform::MessageWindow;

namespace {

// One message as the window reported it, copied out of messageReceived so the assertions can run
// after the wait.
struct Received {
    QString name;
    quint64 wParam = 0;
};

// Each test gets its own runtime folder through XDG_RUNTIME_DIR, which the
// helper process inherits.
class WindowMessagesTest : public ::testing::Test {
protected:
    // The application object is made before anything else, so that sockets and waits have one. The
    // old XDG_RUNTIME_DIR is saved before it is replaced, so that TearDown can put it back.
    void SetUp() override
    {
        testapp::application();
        ASSERT_TRUE(m_dir.isValid());
        m_oldRuntime = qgetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_dir.path()));
    }
    // Puts back the value saved in SetUp, also after tests that pointed the variable elsewhere
    // themselves.
    void TearDown() override { qputenv("XDG_RUNTIME_DIR", m_oldRuntime); }

    // Appends each message in arrival order. The lambda holds a reference to the list, so the list
    // is what the assertions read.
    static void collect(MessageWindow &window, QList<Received> &into)
    {
        QObject::connect(&window, &MessageWindow::messageReceived, [&into](const QString &name, quint64 wParam) {
            into.append({name, wParam});
        });
    }

    // Runs the helper and returns its first output line; the process stays
    // running when it holds a lock.
    static QString startHelper(QProcess &helper, const QStringList &arguments)
    {
        // IPC_HELPER is a string-literal macro that names the helper program.
        helper.start(QStringLiteral(IPC_HELPER), arguments);
        if (!helper.waitForStarted(5000))
            return QStringLiteral("not started");
        // Stops waiting once a line is ready or the helper has ended. A helper that exits without
        // output therefore yields an empty string instead of a hang.
        testapp::waitUntil([&helper] { return helper.canReadLine() || helper.state() == QProcess::NotRunning; });
        return QString::fromUtf8(helper.readLine()).trimmed();
    }

    // The runtime folder of one test; deleting it at the end removes every socket the test left.
    QTemporaryDir m_dir;
    QByteArray m_oldRuntime;
};

} // namespace

TEST_F(WindowMessagesTest, MessagesReachTheWindowOfTheirCaption)
{
    MessageWindow tray;
    MessageWindow mainWindow;
    QList<Received> trayGot;
    QList<Received> mainGot;
    collect(tray, trayGot);
    collect(mainWindow, mainGot);
    ASSERT_TRUE(tray.setCaption(QStringLiteral("TrayFormVorrin")));
    ASSERT_TRUE(mainWindow.setCaption(QStringLiteral("The Zentavo")));
    // setCaption makes the "zentavo" subfolder for the owner alone. Qt's User flags are expected
    // too, because the owner is the user running the test.
    EXPECT_TRUE(QFileInfo(m_dir.path() + QStringLiteral("/zentavo")).permissions()
                == (QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadUser | QFile::WriteUser
                    | QFile::ExeUser));

    EXPECT_TRUE(platform::findWindow(QStringLiteral("TrayFormVorrin")));
    EXPECT_TRUE(platform::postMessage(QStringLiteral("TrayFormVorrin"), QStringLiteral("WM_UpdateVorrin"), 0));
    EXPECT_TRUE(platform::postMessage(QStringLiteral("The Zentavo"), QStringLiteral("WM_UpdateVorrin"), 1));
    EXPECT_TRUE(platform::postMessage(QStringLiteral("TrayFormVorrin"), QStringLiteral("WM_ServiceVorrin"), 3));
    // Waits for all three messages before any check, so each list holds exactly what arrived at
    // that window, in order.
    ASSERT_TRUE(testapp::waitUntil([&] { return trayGot.size() == 2 && mainGot.size() == 1; }));
    // Each message arrives once, in order, at its own window only.
    EXPECT_EQ(trayGot.at(0).name, QStringLiteral("WM_UpdateVorrin"));
    EXPECT_EQ(trayGot.at(0).wParam, 0u);
    EXPECT_EQ(trayGot.at(1).name, QStringLiteral("WM_ServiceVorrin"));
    EXPECT_EQ(trayGot.at(1).wParam, 3u);
    EXPECT_EQ(mainGot.at(0).name, QStringLiteral("WM_UpdateVorrin"));
    EXPECT_EQ(mainGot.at(0).wParam, 1u);

    // A hidden window is not found; its socket is gone.
    ASSERT_TRUE(mainWindow.setCaption(QString()));
    EXPECT_FALSE(platform::findWindow(QStringLiteral("The Zentavo")));
    // Only the tray's socket remains as a system entry in the folder.
    EXPECT_EQ(QDir(m_dir.path() + QStringLiteral("/zentavo")).entryList(QDir::System).size(), 1);
}

TEST_F(WindowMessagesTest, MessageFromAnotherProcessArrives)
{
    MessageWindow tray;
    QList<Received> got;
    collect(tray, got);
    ASSERT_TRUE(tray.setCaption(QStringLiteral("TrayFormVorrin")));
    QProcess helper;
    helper.start(QStringLiteral(IPC_HELPER),
                 {QStringLiteral("post"), QStringLiteral("TrayFormVorrin"), QStringLiteral("WM_RunZentavo"),
                  QStringLiteral("0")});
    // The message loop must keep running while the other process posts.
    ASSERT_TRUE(testapp::waitUntil([&] { return helper.state() == QProcess::NotRunning; }));
    // The helper prints "posted" only after its post succeeded.
    EXPECT_EQ(QString::fromUtf8(helper.readAllStandardOutput()).trimmed(), QStringLiteral("posted"));
    ASSERT_TRUE(testapp::waitUntil([&] { return got.size() == 1; }));
    EXPECT_EQ(got.at(0).name, QStringLiteral("WM_RunZentavo"));
}

TEST_F(WindowMessagesTest, AReceiverMayEndTheWindowOnAMessage)
{
    // As the scheduler's end message does: the window goes while the
    // message that asked for it is being handled.
    auto tray = std::make_unique<MessageWindow>();
    int got = 0;
    // The receiver destroys the window from inside the window's own signal.
    QObject::connect(tray.get(), &MessageWindow::messageReceived, [&] {
        ++got;
        tray.reset();
    });
    ASSERT_TRUE(tray->setCaption(QStringLiteral("TrayFormVorrin")));
    // Two messages are posted, but the window is gone after handling the first one, so the second
    // must go nowhere.
    for (int i = 0; i < 2; ++i)
        EXPECT_TRUE(platform::postMessage(QStringLiteral("TrayFormVorrin"), QStringLiteral("WM_ServiceVorrin"), 3));
    ASSERT_TRUE(testapp::waitUntil([&] { return !tray; }));
    // A 200 ms pause gives a wrongly delivered second message time to show up in the count.
    testapp::waitUntil([] { return false; }, 200);
    EXPECT_EQ(got, 1);
    EXPECT_FALSE(platform::findWindow(QStringLiteral("TrayFormVorrin")));
}

TEST_F(WindowMessagesTest, NobodyShowingTheCaptionFailsAtOnce)
{
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(platform::findWindow(QStringLiteral("TrayFormVorrin")));
    EXPECT_FALSE(platform::postMessage(QStringLiteral("TrayFormVorrin"), QStringLiteral("WM_UpdateVorrin"), 0));
    // Under one second: with nobody listening, both calls fail at once instead of waiting for a
    // timeout.
    EXPECT_LT(clock.elapsed(), 1000);
}

TEST_F(WindowMessagesTest, StaleSocketIsReplaced)
{
    // A program killed while showing its caption leaves its socket behind.
    QProcess shower;
    ASSERT_EQ(startHelper(shower, {QStringLiteral("show"), QStringLiteral("TrayFormVorrin")}), QStringLiteral("shown"));
    ::kill(pid_t(shower.processId()), SIGKILL);
    ASSERT_TRUE(shower.waitForFinished(5000));
    // SIGKILL gave the helper no chance to clean up, so its socket file is still there.
    ASSERT_TRUE(QFileInfo::exists(*platform::runtimeFolder() + QStringLiteral("/TrayFormVorrin")));
    QElapsedTimer clock;
    clock.start();
    // A socket file with no listener behind it is not taken for a live window.
    EXPECT_FALSE(platform::findWindow(QStringLiteral("TrayFormVorrin")));
    EXPECT_FALSE(platform::postMessage(QStringLiteral("TrayFormVorrin"), QStringLiteral("WM_UpdateVorrin"), 0));
    EXPECT_LT(clock.elapsed(), 1000);

    MessageWindow tray;
    QList<Received> got;
    collect(tray, got);
    // A new window takes over the caption by replacing the stale socket.
    ASSERT_TRUE(tray.setCaption(QStringLiteral("TrayFormVorrin")));
    EXPECT_TRUE(platform::postMessage(QStringLiteral("TrayFormVorrin"), QStringLiteral("WM_UpdateVorrin"), 0));
    EXPECT_TRUE(testapp::waitUntil([&] { return got.size() == 1; }));
}

TEST_F(WindowMessagesTest, LiveCaptionIsNotTakenOver)
{
    MessageWindow first;
    MessageWindow second;
    ASSERT_TRUE(first.setCaption(QStringLiteral("The Zentavo")));
    // A caption that a live window already shows is refused, and the first window keeps it.
    EXPECT_FALSE(second.setCaption(QStringLiteral("The Zentavo")));
    EXPECT_TRUE(platform::findWindow(QStringLiteral("The Zentavo")));
}

TEST_F(WindowMessagesTest, SecondWindowTakesTheCaptionWhenTheFirstEnds)
{
    QProcess first;
    ASSERT_EQ(startHelper(first, {QStringLiteral("show"), QStringLiteral("The Zentavo")}), QStringLiteral("shown"));
    MessageWindow second;
    QList<Received> got;
    collect(second, got);
    // This is refused while the helper still shows the caption.
    EXPECT_FALSE(second.setCaption(QStringLiteral("The Zentavo")));
    first.kill();
    first.waitForFinished();
    // No further setCaption call is made; the caption passes to this window by itself once the
    // helper is killed.
    ASSERT_TRUE(testapp::waitUntil([&] { return second.caption() == QStringLiteral("The Zentavo"); }));
    EXPECT_TRUE(platform::postMessage(QStringLiteral("The Zentavo"), QStringLiteral("WM_UpdateVorrin"), 1));
    EXPECT_TRUE(testapp::waitUntil([&] { return got.size() == 1; }));
}

TEST_F(WindowMessagesTest, MalformedLinesAreDropped)
{
    MessageWindow tray;
    QList<Received> got;
    collect(tray, got);
    ASSERT_TRUE(tray.setCaption(QStringLiteral("TrayFormVorrin")));
    // Four bad lines: a parameter that is not a number, an empty line, a line with no newline, and
    // a name of 1000 bytes. Each one goes over its own connection.
    for (const QByteArray &line : {QByteArray("WM_UpdateVorrin x\n"), QByteArray("\n"), QByteArray("WM_UpdateVorrin 1"),
                                   QByteArray(1000, 'x') + " 1\n"}) {
        QLocalSocket socket;
        socket.connectToServer(*platform::runtimeFolder() + QStringLiteral("/TrayFormVorrin"));
        ASSERT_TRUE(socket.waitForConnected(1000));
        socket.write(line);
        socket.waitForBytesWritten(1000);
        socket.disconnectFromServer();
    }
    // postMessage itself refuses a message name that contains a space.
    EXPECT_FALSE(platform::postMessage(QStringLiteral("TrayFormVorrin"), QStringLiteral("Two words"), 1));
    EXPECT_TRUE(platform::postMessage(QStringLiteral("TrayFormVorrin"), QStringLiteral("WM_UpdateVorrin"), 7));
    ASSERT_TRUE(testapp::waitUntil([&] { return !got.isEmpty(); }));
    // After the valid message arrives, a pause lets any wrongly accepted line arrive as well. Only
    // the one with parameter 7 may count.
    testapp::waitUntil([] { return false; }, 200);
    ASSERT_EQ(got.size(), 1);
    EXPECT_EQ(got.at(0).wParam, 7u);
}

TEST_F(WindowMessagesTest, AnyCaptionTextCanBeShown)
{
    // Translated captions may hold any character and be too long for a
    // socket name.
    for (const QString &caption : {QString(40, QChar(0x0416)), QStringLiteral("../a/b c")}) {
        MessageWindow window;
        QList<Received> got;
        collect(window, got);
        ASSERT_TRUE(window.setCaption(caption));
        EXPECT_TRUE(platform::postMessage(caption, QStringLiteral("WM_UpdateVorrin"), 1));
        EXPECT_TRUE(testapp::waitUntil([&] { return got.size() == 1; }));
    }
    // Nothing lands outside the zentavo folder, so the ".." in a caption does not climb out of it.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("zentavo")});
}

TEST_F(WindowMessagesTest, ALongRuntimeFolderStillCarriesMessages)
{
    // Longer than a socket name may be.
    const QString longFolder = m_dir.path() + u'/' + QString(150, u'r');
    ASSERT_TRUE(QDir().mkpath(longFolder));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(longFolder));
    {
        MessageWindow tray;
        QList<Received> got;
        collect(tray, got);
        ASSERT_TRUE(tray.setCaption(QStringLiteral("TrayFormVorrin")));
        EXPECT_TRUE(platform::findWindow(QStringLiteral("TrayFormVorrin")));
        QProcess helper;
        EXPECT_EQ(startHelper(helper,
                              {QStringLiteral("post"), QStringLiteral("TrayFormVorrin"),
                               QStringLiteral("WM_RunZentavo"), QStringLiteral("0")}),
                  QStringLiteral("posted"));
        ASSERT_TRUE(testapp::waitUntil([&] { return got.size() == 1; }));
        EXPECT_EQ(got.at(0).name, QStringLiteral("WM_RunZentavo"));
        // The socket file sits at its full long path even though it is too long to bind directly.
        EXPECT_TRUE(QFileInfo::exists(longFolder + QStringLiteral("/zentavo/TrayFormVorrin")));
    }
    // The window took its socket along.
    EXPECT_FALSE(QFileInfo::exists(longFolder + QStringLiteral("/zentavo/TrayFormVorrin")));
    EXPECT_FALSE(platform::findWindow(QStringLiteral("TrayFormVorrin")));
}

TEST_F(WindowMessagesTest, SecondInstanceIsRefusedUntilTheFirstDies)
{
    QProcess holder;
    ASSERT_EQ(startHelper(holder, {QStringLiteral("hold"), QStringLiteral("VorrinMap")}), QStringLiteral("held"));
    {
        const platform::InstanceLock second(QStringLiteral("VorrinMap"));
        // The helper's lock is reported as held elsewhere, not as a failure.
        EXPECT_EQ(second.state(), FileLock::State::HeldElsewhere);
    }
    // A crash releases the lock: the kernel drops it with the process.
    ::kill(pid_t(holder.processId()), SIGKILL);
    ASSERT_TRUE(holder.waitForFinished(5000));
    const platform::InstanceLock again(QStringLiteral("VorrinMap"));
    EXPECT_EQ(again.state(), FileLock::State::Held);
    QProcess third;
    // The roles now swap: the helper reports "busy" while this process holds the lock.
    EXPECT_EQ(startHelper(third, {QStringLiteral("hold"), QStringLiteral("VorrinMap")}), QStringLiteral("busy"));
    third.kill();
    third.waitForFinished(5000);
}

TEST_F(WindowMessagesTest, WithoutRuntimeDirAFolderOnlyTheUserCanMakeIsUsed)
{
    // Another user made the old fallback in the shared temporary folder.
    QTemporaryDir temp;
    const QByteArray oldTemp = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(temp.path()));
    // A file named after this user's effective uid occupies the old fallback name in TMPDIR.
    testfiles::writeBytes(temp.filePath(QStringLiteral("zentavo-%1").arg(geteuid())), "squatted");
    qunsetenv("XDG_RUNTIME_DIR");
    const QString systemFolder = m_dir.path() + QStringLiteral("/run-user");
    // The candidate system folder is passed in. While it does not exist, the path falls back to
    // the home cache; once it is made, the path is inside it.
    const QString withoutSystemFolder = platform::runtimeFolderPath(systemFolder);
    ASSERT_TRUE(QDir().mkdir(systemFolder));
    const QString withSystemFolder = platform::runtimeFolderPath(systemFolder);
    // TMPDIR is restored here, before any assertion can end the test.
    qputenv("TMPDIR", oldTemp);

    EXPECT_EQ(withSystemFolder, systemFolder + QStringLiteral("/zentavo"));
    EXPECT_EQ(withoutSystemFolder, QDir::homePath() + QStringLiteral("/.cache/zentavo-runtime"));
    EXPECT_FALSE(withoutSystemFolder.startsWith(temp.path()));
}

TEST_F(WindowMessagesTest, ForeignOrOpenFolderIsFixedOrRefused)
{
    const QString folder = m_dir.path() + QStringLiteral("/zentavo");
    ASSERT_TRUE(QDir().mkpath(folder));
    // 0x7777 in Qt's hex flags gives everyone every right, so the folder is writable by others.
    QFile::setPermissions(folder, QFile::Permissions(0x7777));
    ASSERT_TRUE(platform::runtimeFolder());
    // runtimeFolder takes write access away from others instead of refusing the folder.
    EXPECT_EQ(QFileInfo(folder).permissions() & QFile::WriteOther, QFile::Permissions());
    ASSERT_TRUE(QDir(folder).removeRecursively());
    // A symbolic link in place of the folder makes runtimeFolder refuse it and return nothing.
    ASSERT_TRUE(QFile::link(m_dir.path(), folder));
    EXPECT_FALSE(platform::runtimeFolder());
}
