#include "platform/ProcessEndWatch.h"

#include "TestApplication.h"

#include <QObject>
#include <QProcess>

#include <gtest/gtest.h>

#include <csignal>

using platform::EndWatchMethod;

// Where no pidfd can be had, the process's /proc entry is watched: a
// process that runs on is not taken for ended (the scheduler would journal
// a crash and start the next run on top of it), and its end is still seen.
TEST(ProcessEndWatch, WithoutAPidFdTheProcEntryTellsTheEndAndOnlyTheEnd)
{
    testapp::application();
    for (const EndWatchMethod method : {EndWatchMethod::ProcEntry, EndWatchMethod::Best}) {
        qint64 pid = 0;
        ASSERT_TRUE(QProcess::startDetached(QStringLiteral("/bin/sleep"), {QStringLiteral("60")}, {}, &pid));
        QObject context;
        bool ended = false;
        platform::watchProcessEnd(
            pid, &context, [&ended] { ended = true; }, method);
        testapp::waitUntil([] { return false; }, 1500);
        EXPECT_FALSE(ended) << "a running program was taken for ended";
        ::kill(pid_t(pid), SIGKILL);
        EXPECT_TRUE(testapp::waitUntil([&ended] { return ended; }, 10000));
    }

    // A short one, which may be gone before the watch begins.
    qint64 gone = 0;
    ASSERT_TRUE(QProcess::startDetached(QStringLiteral("/bin/true"), {}, {}, &gone));
    QObject context;
    bool ended = false;
    platform::watchProcessEnd(
        gone, &context, [&ended] { ended = true; }, EndWatchMethod::ProcEntry);
    EXPECT_TRUE(testapp::waitUntil([&ended] { return ended; }, 10000));
}
