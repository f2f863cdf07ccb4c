/*
 * Tests TRunControl's phases around a run of one job that archives src/a.txt into Job.zip: a
 * second start while a run is going, and a break before the worker began, during a held run and
 * after the run ended. SetUp gives each test a fresh temporary folder, the parsed job, settings
 * whose temp folder lies inside it, and a control already asked for one run by Request(), on which
 * StartRun() depends.
 */
#include "engine/RunControl.h"

#include "RecordingRunView.h"
#include "engine/JobFileReader.h"
#include "report/ReportLines.h"
#include "shared/ConstStr.h"

#include "TestApplication.h"
#include "TestFiles.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace zentavo;

namespace {

class RunControlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testapp::application();
        ASSERT_TRUE(dir.isValid());
        QDir().mkpath(dir.filePath(QStringLiteral("src")));
        testfiles::writeBytes(dir.filePath(QStringLiteral("src/a.txt")), "content");
        const QString jobFile = dir.filePath(QStringLiteral("jobs.dat"));
        // The job file in code page 1251: a header line, then '>' opening the job, its name, its
        // archive path, one D= source and an empty C= line.
        testfiles::writeBytes(
            jobFile,
            testfiles::cp1251Lines({QStringLiteral("header"), QStringLiteral(">"), QStringLiteral("Job"),
                                    dir.filePath(QStringLiteral("Job.zip")),
                                    QStringLiteral("D=") + dir.filePath(QStringLiteral("src")), QStringLiteral("C=")}));
        ASSERT_TRUE(ReadFDat(jobFile, jobs));
        settings.EditTemp = dir.filePath(QStringLiteral("temp"));
        ASSERT_TRUE(control.Request());
    }

    QTemporaryDir dir;
    TBlocks jobs;
    RunSettings settings;
    RecordingRunView view;
    TRunControl control{view};
};

} // namespace

TEST_F(RunControlTest, HeldRunRefusesASecondStartAndBreaksWithItsLines)
{
    // Held before it starts, the run stays in the Running phase, so the second StartRun() meets a
    // run in progress.
    control.Hold();
    ASSERT_TRUE(control.StartRun(jobs, settings));
    ASSERT_TRUE(testapp::waitUntil([this] { return control.Phase() == RunState::Phase::Running; }, 10000));
    EXPECT_FALSE(control.StartRun(jobs, settings));

    control.Break(true);
    EXPECT_EQ(control.Phase(), RunState::Phase::Finishing);
    // Checked from the end: a line ending in sUserBroke, the separator, one line not looked at,
    // and an empty last line; a break leaves no Job.zip.
    ASSERT_GE(view.lines.size(), 4);
    EXPECT_TRUE(view.lines.at(view.lines.size() - 4).endsWith(sUserBroke));
    EXPECT_EQ(view.lines.at(view.lines.size() - 3), report::Separator);
    EXPECT_EQ(view.lines.last(), QString());
    EXPECT_EQ(control.OverallResult(), StatusFatal);
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("Job.zip"))));
    control.Finished();
    EXPECT_EQ(control.Phase(), RunState::Phase::Idle);
}

TEST_F(RunControlTest, AStopBeforeTheWorkerBeganLeavesNoReport)
{
    // The control has only been asked for a run; breaking now returns it to Idle without a report
    // and also uses up the request.
    control.Break(true);
    EXPECT_EQ(control.Phase(), RunState::Phase::Idle);
    EXPECT_TRUE(view.lines.isEmpty());
    EXPECT_FALSE(control.StartRun(jobs, settings)) << "nothing is asked for any more";
}

TEST_F(RunControlTest, BreakAfterTheRunHasEndedLeavesItsReportAlone)
{
    ASSERT_TRUE(control.StartRun(jobs, settings));
    // Waits for the worker, so the report is complete before the break.
    control.WaitForWorker();
    const QStringList finished = view.lines;
    ASSERT_TRUE(finished.contains(QStringLiteral("Job - ") + sRes[0]));

    // A break after the end still moves the phase to Finishing, but it adds no line and keeps the
    // Ok result and the enabled statuses.
    control.Break(true);
    EXPECT_EQ(control.Phase(), RunState::Phase::Finishing);
    EXPECT_EQ(view.lines, finished);
    EXPECT_EQ(control.OverallResult(), StatusOk);
    EXPECT_EQ(control.EnabledStatuses(), std::vector<quint8>{StatusOk});
}
