/*
 * Tests RunState's phase machine by driving it directly. Each Step calls one of request, beginRun,
 * endRun, stop, brokeOff, withdraw or finished, then checks the phase it leaves. The worker's
 * reports reach the state as queued calls, so deliver applies them at a moment the test chooses; a
 * beginRun without deliver stands for a start still on its way. The path table also counts runOver
 * against entries into Finishing. The other tests show that a stop clears the automatic run and
 * sets the cancel flags, that prepareWorker clears them for the next worker, and that hold blocks
 * a worker's test point until release or stop.
 */
#include "engine/RunState.h"

#include "TestApplication.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <functional>
#include <future>
#include <vector>

namespace {

using Phase = RunState::Phase;

// The worker's reports, as they reach the state: queued, and applied when
// the state's thread handles its events.
void deliver(RunState &state)
{
    // Dispatches only the queued slot calls posted to this object. Without it, the phase would
    // stay put until an event loop ran.
    QCoreApplication::sendPostedEvents(&state, QEvent::MetaCall);
}

// One move in a path: a name for failure messages, the action, and the phase expected after it.
struct Step {
    const char *what;
    std::function<void(RunState &)> act;
    Phase after;
};

const Step request{"request", [](RunState &s) { EXPECT_TRUE(s.request()); }, Phase::Requested};
const Step begins{"worker begins",
                  [](RunState &s) {
                      EXPECT_TRUE(s.beginRun());
                      deliver(s);
                  },
                  Phase::Running};
const Step ends{"worker ends",
                [](RunState &s) {
                    s.endRun();
                    deliver(s);
                },
                Phase::Finishing};
// finished returns the state to Idle from Finishing, and the last path shows a request is accepted
// again after it.
const Step finish{"finished", [](RunState &s) { s.finished(); }, Phase::Idle};
const Step stop{"stop", [](RunState &s) { s.stop(true); }, Phase::Stopping};

} // namespace

TEST(RunState, ThePhaseTableFromRequestToFinish)
{
    testapp::application();
    const std::vector<std::vector<Step>> paths{
        {request, begins, ends, finish},
        {request,
         {"a second request is refused", [](RunState &s) { EXPECT_FALSE(s.request()); }, Phase::Requested},
         {"start dialog cancelled", [](RunState &s) { s.withdraw(); }, Phase::Idle}},
        // A stop before the worker began: it does not begin, and leaves nothing to finish.
        {request,
         stop,
         {"the worker does not begin", [](RunState &s) { EXPECT_FALSE(s.beginRun()); }, Phase::Stopping},
         {"the worker returned", [](RunState &s) { s.brokeOff(); }, Phase::Idle}},
        // A stop whose worker began before it heard of it: its report is finished.
        {request,
         {"worker begins, not delivered yet", [](RunState &s) { EXPECT_TRUE(s.beginRun()); }, Phase::Requested},
         stop,
         {"the start is delivered late", [](RunState &s) { deliver(s); }, Phase::Stopping},
         {"the worker returned at a test point", [](RunState &s) { s.brokeOff(); }, Phase::Finishing},
         finish},
        // A stop that came after the worker's last test point: the run ended by itself.
        {request,
         begins,
         stop,
         ends,
         {"nothing left to break off", [](RunState &s) { s.brokeOff(); }, Phase::Finishing},
         {"a stop while finishing changes nothing", [](RunState &s) { s.stop(true); }, Phase::Finishing},
         {"no request while finishing", [](RunState &s) { EXPECT_FALSE(s.request()); }, Phase::Finishing},
         finish,
         request},
    };
    for (std::size_t i = 0; i < paths.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "path " << i);
        // A fresh state per path, so no phase or flag carries over from one path to the next.
        RunState state;
        int over = 0;
        QObject::connect(&state, &RunState::runOver, [&over] { ++over; });
        int entries = 0;
        for (const Step &step : paths[i]) {
            const Phase before = state.phase();
            step.act(state);
            EXPECT_EQ(state.phase(), step.after) << step.what;
            // Counts only moves into Finishing, not steps that stay there. In the last path, ends
            // enters Finishing once; brokeOff and stop keep it there, so the count is 1. The paths
            // that stop before the worker begins, or that are cancelled, never reach Finishing, so
            // their count is 0.
            entries += before != Phase::Finishing && step.after == Phase::Finishing;
        }
        EXPECT_EQ(over, entries) << "runOver once per entry into Finishing";
    }
}

TEST(RunState, AStopEndsTheAutomaticRunAndANewWorkerForgetsIt)
{
    testapp::application();
    RunState state;
    state.armAutoRun(true);
    ASSERT_TRUE(state.request());
    state.stop(true);
    // Stopping a requested automatic run drops its automatic flag and sets both the archive cancel
    // and the copy stop flag.
    EXPECT_FALSE(state.AutoRun());
    EXPECT_TRUE(state.ArchiveCancel());
    EXPECT_TRUE(*state.copyStopFlag());
    // With no worker begun, brokeOff returns the state to Idle, so a new request is accepted.
    state.brokeOff();

    ASSERT_TRUE(state.request());
    // prepareWorker clears the previous stop, so the new worker's test point, archive cancel and
    // copy flag all read false.
    state.prepareWorker();
    EXPECT_TRUE(state.beginRun());
    EXPECT_FALSE(state.stopRequested());
    EXPECT_FALSE(state.ArchiveCancel());
    EXPECT_FALSE(*state.copyStopFlag());
}

TEST(RunState, AHeldWorkerWaitsUntilReleasedOrStopped)
{
    testapp::application();
    for (const bool stopInstead : {false, true}) {
        RunState state;
        ASSERT_TRUE(state.request());
        ASSERT_TRUE(state.beginRun());
        // Once held, the worker's next stopRequested call blocks.
        state.hold();
        // std::launch::async runs the test point on its own thread, so its block shows up as a
        // future that is not ready.
        auto testPoint = std::async(std::launch::async, [&state] { return state.stopRequested(); });
        // Still blocked after 100 ms proves the hold took effect.
        EXPECT_EQ(testPoint.wait_for(std::chrono::milliseconds(100)), std::future_status::timeout);
        if (stopInstead)
            state.stop(false);
        else
            state.release();
        // A bounded wait, so a hold that never lets go fails the test instead of hanging it.
        ASSERT_EQ(testPoint.wait_for(std::chrono::seconds(10)), std::future_status::ready);
        EXPECT_EQ(testPoint.get(), stopInstead);
        EXPECT_EQ(state.ArchiveCancel(), stopInstead);
        EXPECT_FALSE(*state.copyStopFlag());
    }
}
