/*
 * Checks what FinishAutomaticRun does once an automatic run ends: printing, mailing, switching off
 * and closing, each done through an EndOfRunActions whose calls are recorded in order. twoJobRun
 * builds a finished run of jobs A and B with every end-of-run box ticked. Each test turns one
 * setting off or makes one action fail, then compares the recorded steps. FilterReport is also
 * called directly, to check the cuts that keep only the failed jobs, only the summary, or both.
 */
#include "engine/EndOfRun.h"

#include "report/ReportLines.h"
#include "shared/ConstStr.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace zentavo;

namespace {

// Every action appends its name to steps before doing anything else, so a print that throws is
// still recorded. Failures reported back arrive as lines that start with "told: ".
class RecordingActions : public EndOfRunActions {
public:
    bool printReport(const QStringList &lines) override
    {
        steps << QStringLiteral("print");
        printed = lines;
        if (printFails)
            throw std::runtime_error("printer gone");
        // printRefuses makes the print answer false without throwing, the quieter of the two print
        // failures the tests exercise.
        return !printRefuses;
    }
    void mailReport(const QStringList &lines, int overallResult) override
    {
        steps << QStringLiteral("mail");
        mailed = lines;
        mailedResult = overallResult;
    }
    bool powerOff() override
    {
        steps << QStringLiteral("power");
        return !powerRefused;
    }
    void closeWindow() override { steps << QStringLiteral("close"); }
    void tellFailure(const QString &line) override { steps << QStringLiteral("told: ") + line; }

    QStringList steps;
    QStringList printed;
    QStringList mailed;
    int mailedResult = -1;
    bool printFails = false;
    bool printRefuses = false;
    bool powerRefused = false;
};

// A run of two jobs; the second one failed when failed is set.
FinishedRun twoJobRun(bool failed)
{
    FinishedRun run;
    // The filter test depends on these indices: 0 is the start line, 2 and 5 begin the sections of
    // A and B, 8 and 9 are the summary, 11 is the end line and 12 is a trailing empty line.
    run.reportLines = {report::timed(sBeginProcess),
                       report::Separator,
                       sJob + QStringLiteral(" A"),
                       QStringLiteral("Ok!"),
                       report::Separator,
                       sJob + QStringLiteral(" B"),
                       failed ? QStringLiteral("broken") : QStringLiteral("Ok!"),
                       report::Separator,
                       QStringLiteral("A - ") + sRes[0],
                       QStringLiteral("B - ") + sRes[failed ? 2 : 0],
                       report::Separator,
                       report::timed(sEndProcess),
                       QString()};
    // There is one status per enabled job. The value 2 marks B as failed and is also the overall
    // result handed to the mail step.
    run.enabledStatuses = {0, quint8(failed ? 2 : 0)};
    run.overallResult = failed ? 2 : 0;
    run.autoRun = true;
    run.settings.CheckBoxAClose = true;
    run.settings.CheckBoxAPrint = true;
    run.settings.CheckBoxASend = true;
    run.settings.CheckBoxAPower = true;
    return run;
}

} // namespace

TEST(EndOfRun, PrintMailPowerOffCloseInThisOrder)
{
    RecordingActions actions;
    FinishAutomaticRun(twoJobRun(true), actions);
    EXPECT_EQ(actions.steps,
              (QStringList{QStringLiteral("print"), QStringLiteral("mail"), QStringLiteral("power"),
                           QStringLiteral("close")}));
    EXPECT_EQ(actions.mailedResult, 2);
    // Without CheckBoxAOnlyErrors the whole report is printed unchanged, trailing empty line
    // included.
    EXPECT_EQ(actions.printed, twoJobRun(true).reportLines);
}

TEST(EndOfRun, NothingWithoutCloseAfterRunOrAfterAManualRun)
{
    RecordingActions actions;
    FinishedRun manual = twoJobRun(true);
    manual.autoRun = false;
    FinishAutomaticRun(manual, actions);
    FinishedRun staying = twoJobRun(true);
    staying.settings.CheckBoxAClose = false;
    // Both calls share one recorder, so the empty list proves that neither call acted.
    FinishAutomaticRun(staying, actions);
    EXPECT_TRUE(actions.steps.isEmpty());
}

TEST(EndOfRun, ErrorsOnlyWithEveryJobOkPrintsAndMailsNothingButStillEnds)
{
    RecordingActions actions;
    FinishedRun run = twoJobRun(false);
    run.settings.CheckBoxAOnlyErrors = true;
    FinishAutomaticRun(run, actions);
    // Power-off and closing still happen even when there is nothing to report.
    EXPECT_EQ(actions.steps, (QStringList{QStringLiteral("power"), QStringLiteral("close")}));
}

TEST(EndOfRun, EachStepFiltersAFreshCopy)
{
    RecordingActions actions;
    FinishedRun run = twoJobRun(true);
    run.settings.CheckBoxAOnlyErrors = true;
    FinishAutomaticRun(run, actions);
    // Only the failed job's section, for print and mail alike.
    EXPECT_EQ(actions.printed, actions.mailed);
    EXPECT_EQ(actions.printed.first(), sJob + QStringLiteral(" B"));
    EXPECT_FALSE(actions.printed.contains(sJob + QStringLiteral(" A")));
}

TEST(EndOfRun, BothCutsGiveTheFailedSectionsAndTheSummary)
{
    FinishedRun run = twoJobRun(true);
    run.settings.CheckBoxAOnlyErrors = true;
    run.settings.CheckBoxASumRep = true;
    QStringList lines = run.reportLines;
    ASSERT_TRUE(FilterReport(lines, run));
    EXPECT_EQ(lines,
              QStringList({sJob + QStringLiteral(" B"), QStringLiteral("broken"), run.reportLines.first(),
                           report::Separator, QStringLiteral("A - ") + sRes[0], QStringLiteral("B - ") + sRes[2],
                           report::Separator, run.reportLines.at(11)}));

    run.settings.CheckBoxAOnlyErrors = false;
    lines = run.reportLines;
    ASSERT_TRUE(FilterReport(lines, run));
    // Both job sections and the trailing empty line are dropped, leaving six of the thirteen
    // lines.
    EXPECT_EQ(lines.size(), 6); // start line, separator, two summary lines, separator, end line
}

TEST(EndOfRun, AFailingPrintDoesNotStopTheOtherSteps)
{
    // A printer that raises and one that only answers False.
    for (const bool raises : {true, false}) {
        RecordingActions actions;
        actions.printFails = raises;
        actions.printRefuses = !raises;
        FinishAutomaticRun(twoJobRun(true), actions);
        // A thrown exception's message is appended after a colon, while a plain false gives the
        // line alone. Either way, mail, power-off and close still follow.
        const QString told = raises ? QStringLiteral("told: The report of the run was not printed: printer gone")
                                    : QStringLiteral("told: The report of the run was not printed");
        EXPECT_EQ(actions.steps,
                  (QStringList{QStringLiteral("print"), told, QStringLiteral("mail"), QStringLiteral("power"),
                               QStringLiteral("close")}));
    }
}

// The machine rightly stays on, but the user who expected it off is told.
TEST(EndOfRun, ARefusedPowerOffIsTold)
{
    RecordingActions actions;
    actions.powerRefused = true;
    FinishAutomaticRun(twoJobRun(false), actions);
    EXPECT_EQ(actions.steps,
              (QStringList{QStringLiteral("print"), QStringLiteral("mail"), QStringLiteral("power"),
                           QStringLiteral("told: The computer was not switched off: the system refused it"),
                           QStringLiteral("close")}));
}
