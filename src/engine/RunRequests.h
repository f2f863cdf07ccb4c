#pragma once

#include <QObject>

#include <atomic>
#include <condition_variable>
#include <mutex>

// What the run's worker sees of its run: the requests it obeys at its test
// points and whether anybody is there to answer. The worker only reads
// them; its run's start and end it reports as the signals started() and
// ended(), which the run's owner (RunState) applies on its own thread.
class RunRequests : public QObject {
    Q_OBJECT

public:
    // A test point of the worker: waits while the window holds the run (it
    // asks the user whether to stop), then tells whether the run must end.
    bool stopRequested() const;
    bool Terminated() const { return m_terminated; }
    bool ArchiveCancel() const { return m_archiveCancel; }
    // The automatic run: nobody may be at the window to answer a question.
    bool AutoRun() const { return m_autoRun; }

    // What a started program or a file command polls while it waits.
    const std::atomic<bool> *terminatedFlag() const { return &m_terminated; }
    const std::atomic<bool> *copyStopFlag() const { return &m_copyStop; }

    // The worker's first step: False, and it ends at once, when its run was
    // stopped before it began; else the run is under way (started()).
    bool beginRun();
    // The worker's last step, after the run's last report line (ended()).
    void endRun() { emit ended(); }

signals:
    // From the worker's thread.
    void started();
    void ended();

protected:
    RunRequests() = default;

    // Written only by RunState, on its own thread.
    std::atomic<bool> m_autoRun{false}; // started to run at once, with the end-of-run actions
    std::atomic<bool> m_archiveCancel{false};
    std::atomic<bool> m_terminated{false};
    std::atomic<bool> m_copyStop{false};

    // The hold: the worker waits on it at its test points.
    mutable std::mutex m_holdMutex;
    mutable std::condition_variable m_holdChanged;
    bool m_held = false;
};
