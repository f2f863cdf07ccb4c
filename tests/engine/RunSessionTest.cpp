/*
 * Tests RunSession by running real one-job backups against a recording view and a RecordingWindow
 * that stands in for the end-of-run window. Each test goes through runToTheEnd, which requests a
 * run, starts it and waits for the Finishing phase, before it calls FinishRun, ClearReport or
 * AddStartNotice and checks the session's report lines, result and window calls. The fixture's job
 * archives a temporary folder that holds one file, so a run succeeds unless a test points the
 * source at a folder that does not exist. A run must be finished with FinishRun before the next
 * one can be requested.
 */
#include "engine/RunSession.h"

#include "FakeClock.h"
#include "RecordingRunView.h"
#include "shared/ConstStr.h"

#include "TestApplication.h"
#include "TestFiles.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

using namespace zentavo;

namespace {

// Records the lines it was asked to print and whether it was closed. whilePrinting lets a test act
// from inside the print step, while FinishRun is still under way.
class RecordingWindow final : public RunEndWindow {
public:
    bool printReport(const QStringList &lines) override
    {
        printed = lines;
        if (whilePrinting)
            whilePrinting();
        // Every print reports success.
        return true;
    }
    void closeWindow() override { closed = true; }

    // Optional, so a test can tell a window that never printed from one that printed an empty
    // report.
    std::optional<QStringList> printed;
    bool closed = false;
    std::function<void()> whilePrinting;
};

class RunSessionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testapp::application();
        ASSERT_TRUE(dir.isValid());
        // One job that archives a folder of one file.
        jobs.resize(1);
        jobs[0].SetStr(Title, QStringLiteral("Job"));
        jobs[0].SetStr(ArchiveName, dir.filePath(QStringLiteral("Job.zip")));
        jobs[0].Sources << dir.filePath(QStringLiteral("src"));
        jobs[0].Exclusions << QString();
        QDir().mkpath(jobs[0].Sources.first());
        testfiles::writeBytes(dir.filePath(QStringLiteral("src/a.txt")), "content");
        // The temporary work folder lies inside the test's own folder, so every file a run writes
        // is removed with it.
        settings.EditTemp = dir.filePath(QStringLiteral("temp"));
    }

    // Runs the jobs to their end, as the window's Run command does.
    void runToTheEnd(bool autoRun = false)
    {
        // Arms the automatic flag before the request, so it applies to the run that is about to be
        // requested.
        session.Runs().ArmAutoRun(autoRun);
        ASSERT_TRUE(session.Runs().Request());
        ASSERT_TRUE(session.Start(jobs, settings, dir.filePath(QStringLiteral("Jobs.dat"))));
        // The run is over only once the phase reaches Finishing. The 30000 ms limit makes a stuck
        // worker fail the test instead of hanging it.
        ASSERT_TRUE(testapp::waitUntil([this] { return session.Runs().Phase() == RunState::Phase::Finishing; }, 30000));
        session.TakeEndedRun();
    }

    QTemporaryDir dir;
    TBlocks jobs;
    RunSettings settings;
    RecordingRunView display;
    RecordingWindow window;
    RunSession session{display, window, QStringLiteral("The Zentavo")};
};

} // namespace

TEST_F(RunSessionTest, KeepsTheReportItShowsAndTheRunsResult)
{
    runToTheEnd();
    // The session keeps exactly the lines it showed, in the same order.
    EXPECT_EQ(session.ReportLines(), display.lines);
    EXPECT_TRUE(session.ReportLines().contains(QStringLiteral("Job - ") + sRes[0]));
    EXPECT_EQ(session.Result(), StatusOk);
    session.FinishRun({});

    // The second run reads a source that does not exist, so its result is not StatusOk.
    jobs[0].Sources = {dir.filePath(QStringLiteral("missing"))};
    session.ClearReport();
    // The view is never cleared, so its lines from shownBefore onward are the second run's alone.
    const qsizetype shownBefore = display.lines.size();
    runToTheEnd();
    session.FinishRun({});
    EXPECT_EQ(session.ReportLines(), display.lines.mid(shownBefore))
        << "the second run's report holds its own lines only";
    EXPECT_NE(session.Result(), StatusOk);
}

TEST_F(RunSessionTest, StartNoticesOpenTheNextRunOnly)
{
    // A notice added before a run belongs to that run only. After ClearReport, the next run's
    // report no longer holds it.
    session.AddStartNotice(QStringLiteral("The settings file is damaged"));
    runToTheEnd();
    EXPECT_TRUE(session.ReportLines().contains(QStringLiteral("The settings file is damaged")));
    session.FinishRun({});

    session.ClearReport();
    runToTheEnd();
    EXPECT_FALSE(session.ReportLines().contains(QStringLiteral("The settings file is damaged")));
}

TEST_F(RunSessionTest, EndOfRunStepsActOnlyAfterAnAutomaticRunThatCloses)
{
    const struct {
        bool autoRun;
        bool close;
        bool acts;
    } cases[] = {{true, true, true}, {true, false, false}, {false, true, false}};
    for (const auto &row : cases) {
        settings.CheckBoxAClose = row.close;
        settings.CheckBoxAPrint = true;
        settings.CheckBoxASend = true;
        // Assigning in place resets the flags and the hook of the window object the session was
        // built with.
        window = RecordingWindow();
        session.ClearReport();
        runToTheEnd(row.autoRun);
        const QStringList runLines = session.ReportLines();
        ReportMailSettings mail;
        mail.EditEMail = QStringLiteral("admin@example.org");
        // "none" is no port number, so the mail fails without any server and leaves its own line
        // in the report.
        mail.EditPort = QStringLiteral("none");
        session.FinishRun(mail);
        SCOPED_TRACE(testing::Message() << "auto " << row.autoRun << " close " << row.close);
        EXPECT_EQ(window.closed, row.acts);
        EXPECT_EQ(window.printed.has_value(), row.acts);
        if (!row.acts) {
            EXPECT_EQ(session.ReportLines(), runLines);
            continue;
        }
        // The printout holds the run's lines as they were before FinishRun added the mail's lines.
        EXPECT_EQ(*window.printed, runLines);
        // The mail's own lines follow the run in the session's report.
        EXPECT_TRUE(session.ReportLines().contains(QStringLiteral("The port \"none\" is no port number")))
            << session.ReportLines().join(u'\n').toStdString();
    }
}

TEST_F(RunSessionTest, NoRunStartsWhileTheLastOneIsBeingFinished)
{
    settings.CheckBoxAClose = true;
    settings.CheckBoxAPrint = true;
    runToTheEnd(true);
    bool couldStart = true;
    // Tries to request or start a run from inside the print step. The || stops at the first call
    // that succeeds, so couldStart stays false only if both refuse.
    window.whilePrinting = [&] { couldStart = session.Runs().Request() || session.Start(jobs, settings, QString()); };
    session.FinishRun({});
    EXPECT_FALSE(couldStart);
    EXPECT_EQ(session.Runs().Phase(), RunState::Phase::Idle);
}

TEST_F(RunSessionTest, TheRunStartsFromTheMomentItWasAskedFor)
{
    // The clock stands at 10:00 when RequestRun records the run's moment.
    FakeClockScope clock{QDateTime(QDate(2026, 3, 2), QTime(10, 0))};
    session.RequestRun();
    // The start dialog was open for a while.
    clock.clock().advanceSeconds(90 * 60);
    EXPECT_EQ(session.RunTime(), QDateTime(QDate(2026, 3, 2), QTime(10, 0)));
    // The name's placeholders take the run time's hour and minute: 10 and 00 give Job-1000.zip,
    // not the Job-1130.zip the clock's current time would give.
    jobs[0].SetStr(ArchiveName, dir.filePath(QStringLiteral("Job-*h*m.zip")));
    runToTheEnd();
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("Job-1000.zip"))))
        << session.ReportLines().join(u'\n').toStdString();
}
