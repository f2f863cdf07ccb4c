#pragma once

#include "engine/RunRequests.h"

// The one owner of the run's state: its phase and the requests its worker
// obeys. Only the run's control (TRunControl) calls the methods that change
// it, on the GUI thread; the worker's started() and ended() reach it as
// queued events, applied on the same thread.
//
//   Idle -> Requested   request(): the user asked, or the automatic run
//   Requested -> Idle   withdraw(): the start dialog was cancelled
//   Requested -> Running            the worker began (started())
//   Requested, Running -> Stopping  stop()
//   Running -> Finishing            the worker ended (ended())
//   Stopping -> Finishing           the worker ended, or returned at a test
//                                   point after it began (brokeOff())
//   Stopping -> Idle                the worker returned before it began
//                                   (brokeOff())
//   Finishing -> Idle   finished(): the report was printed and mailed
// Each entry into Finishing emits runOver() once.
class RunState final : public RunRequests {
    Q_OBJECT

public:
    enum class Phase { Idle, Requested, Running, Stopping, Finishing };

    RunState();

    Phase phase() const { return m_phase; }
    // A run is asked for or under way: it may be stopped, and nothing may
    // replace the jobs it reads.
    bool underWay() const;
    // The worker has begun the run being stopped.
    bool began() const { return m_began; }

    // The start of the program decides whether its runs are automatic.
    void armAutoRun(bool autoRun) { m_autoRun = autoRun; }
    // The automatic run is off (the user took over); a request stays.
    void dropAutoRun() { m_autoRun = false; }

    // False unless idle.
    bool request();
    // Nobody asks for the run any more: back to idle, not automatic.
    void withdraw();
    // A new worker is about to start: what stopped the last run is forgotten.
    void prepareWorker();
    // The worker makes no progress between hold and release.
    void hold();
    void release();
    // The worker ends at its next test point; the archiver stops, and with
    // stopCopy a file command or started program under way too. The run is
    // no longer automatic.
    void stop(bool stopCopy);
    // The stopped worker has returned; whatever it left is finished now.
    void brokeOff();
    // The ended run has been finished.
    void finished();

signals:
    void runOver();

private:
    void applyStarted();
    void applyEnded();
    void enter(Phase phase);

    Phase m_phase = Phase::Idle;
    bool m_began = false;
};
