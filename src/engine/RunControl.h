#pragma once

#include "engine/MyThread.h"
#include "engine/RunReport.h"
#include "engine/RunState.h"

#include <functional>
#include <memory>
#include <vector>

// The run as the main program drives it: it asks for a run, starts the
// worker, holds and stops it, and finishes the ended run. It is the only
// writer of the run's state (RunState), and lives on the GUI thread.
class TRunControl {
public:
    explicit TRunControl(RunView &view);
    ~TRunControl();
    TRunControl(const TRunControl &) = delete;
    TRunControl &operator=(const TRunControl &) = delete;

    const RunState &State() const { return m_state; }
    RunState::Phase Phase() const { return m_state.phase(); }
    RunReport &Report() { return m_report; }

    void ArmAutoRun(bool autoRun) { m_state.armAutoRun(autoRun); }
    void DropAutoRun() { m_state.dropAutoRun(); }
    // Asks for a run; False unless idle.
    bool Request() { return m_state.request(); }
    // The run asked for does not start.
    void Withdraw() { m_state.withdraw(); }
    void Hold() { m_state.hold(); }
    void Release() { m_state.release(); }

    // Starts a worker over copies of the jobs, settings and context for the
    // run asked for. Refused (False) unless a run is asked for and no worker
    // runs, so that a running worker is never dropped and two runs never
    // share the report.
    bool StartRun(zentavo::TBlocks blocks, RunSettings settings, RunContext context = {});

    // Stops the run: the archiver cancels, the worker ends at its next test
    // point (a file copy under way too, with stopCopy) and is waited for
    // while events are processed; then the break lines end the report, the
    // job under way becomes a fatal error and the report file is closed and
    // trimmed. afterClose runs between closing and trimming. A run that
    // ended by itself meanwhile keeps its report as it is; one that had not
    // begun leaves none.
    void Break(bool stopCopy, const std::function<void()> &afterClose = {});

    // The run is over (RunState::runOver()): waits for its worker to return.
    void TakeEndedRun();
    // The ended run has been finished: the next may be asked for.
    void Finished() { m_state.finished(); }

    // The finished run's statuses: the worker's jobs, with a broken job as
    // a fatal error.
    int OverallResult() const;
    std::vector<quint8> EnabledStatuses() const;
    // The settings the current (or last) run works with.
    RunSettings Settings() const;

    // Waits for the worker's end while processing events.
    void WaitForWorker();

private:
    RunView &m_view;
    RunState m_state;
    RunReport m_report;
    std::unique_ptr<TMyThread> m_worker;
    int m_brokenBlock = -1;
};
