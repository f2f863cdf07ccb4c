#pragma once

#include <QtGlobal>

#include <functional>

class QObject;

namespace platform {

// How the end of a started program that is not our child is seen.
enum class EndWatchMethod {
    // A pidfd, which the kernel makes readable at the end; where the kernel
    // or a sandbox gives none (or no descriptor is free), the /proc entry.
    Best,
    // The process's /proc entry, looked at every half second: gone, a
    // zombie, or a new process under the same number (its start time
    // differs) is the end.
    ProcEntry,
};

// Calls ended on the calling thread once the process has ended, however it
// ended, unless context was destroyed first: the watch goes with it. A
// process already gone is told from the event loop, as a watch would. Only
// on Linux; elsewhere ended is never called.
void watchProcessEnd(qint64 pid, QObject *context, std::function<void()> ended,
                     EndWatchMethod method = EndWatchMethod::Best);

} // namespace platform
