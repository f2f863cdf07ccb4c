/*
 * Keeps the run's phase on the GUI thread. The control's calls and the worker's queued started()
 * and ended() change it, always through enter(), which emits runOver() each time the phase enters
 * Finishing. The cancel, copy-stop, hold and terminate flags are the requests the worker reads.
 */
#include "RunState.h"

RunState::RunState()
{
    // Queued, so signals the worker emits on its own thread are applied on this object's thread,
    // in order with the control's calls.
    connect(this, &RunRequests::started, this, &RunState::applyStarted, Qt::QueuedConnection);
    connect(this, &RunRequests::ended, this, &RunState::applyEnded, Qt::QueuedConnection);
}

bool RunState::underWay() const
{
    return m_phase == Phase::Requested || m_phase == Phase::Running || m_phase == Phase::Stopping;
}

void RunState::enter(Phase phase)
{
    m_phase = phase;
    if (phase == Phase::Finishing)
        emit runOver();
}

bool RunState::request()
{
    if (m_phase != Phase::Idle)
        return false;
    enter(Phase::Requested);
    return true;
}

void RunState::withdraw()
{
    m_autoRun = false;
    if (m_phase == Phase::Requested)
        enter(Phase::Idle);
}

void RunState::prepareWorker()
{
    m_began = false;
    m_archiveCancel = false;
    m_copyStop = false;
    const std::lock_guard lock(m_holdMutex);
    m_terminated = false;
}

void RunState::hold()
{
    const std::lock_guard lock(m_holdMutex);
    m_held = true;
}

void RunState::release()
{
    {
        const std::lock_guard lock(m_holdMutex);
        m_held = false;
    }
    m_holdChanged.notify_all();
}

void RunState::stop(bool stopCopy)
{
    m_autoRun = false;
    m_archiveCancel = true;
    if (stopCopy)
        m_copyStop = true;
    {
        const std::lock_guard lock(m_holdMutex);
        m_terminated = true;
        m_held = false;
    }
    m_holdChanged.notify_all();
    if (m_phase == Phase::Requested || m_phase == Phase::Running)
        enter(Phase::Stopping);
}

void RunState::brokeOff()
{
    // m_began tells whether started() was applied. A worker that began leaves a partial run to
    // finish; otherwise the phase goes straight back to Idle and runOver() is not emitted.
    if (m_phase == Phase::Stopping)
        enter(m_began ? Phase::Finishing : Phase::Idle);
}

void RunState::finished()
{
    if (m_phase == Phase::Finishing)
        enter(Phase::Idle);
}

void RunState::applyStarted()
{
    m_began = true;
    if (m_phase == Phase::Requested)
        enter(Phase::Running);
}

void RunState::applyEnded()
{
    if (m_phase == Phase::Running || m_phase == Phase::Stopping)
        enter(Phase::Finishing);
}
