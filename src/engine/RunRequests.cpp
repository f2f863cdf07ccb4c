/*
 * Both functions read the termination flag; a held worker wakes when the hold lifts or when the
 * run is terminated.
 */
#include "RunRequests.h"

bool RunRequests::stopRequested() const
{
    std::unique_lock lock(m_holdMutex);
    m_holdChanged.wait(lock, [this] { return !m_held || m_terminated; });
    return m_terminated;
}

bool RunRequests::beginRun()
{
    if (m_terminated)
        return false;
    emit started();
    return true;
}
