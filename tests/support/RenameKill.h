#pragma once

#include "CallKill.h"

#include <chrono>
#include <functional>

// A kill at an exact step of a run of renames, which no timer can hit: work
// runs in a forked child, traced, and is killed (SIGKILL, as from outside)
// as one of its threads enters its n-th rename, before that rename is made.
// Killed when the n-th rename came, Exited when work ended first.
namespace renamekill {

inline childprocess::Result runKilledAtRename(const std::function<int()> &work, int n,
                                              std::chrono::milliseconds limit = std::chrono::seconds(60))
{
    const callkill::Result result = callkill::runKilledAt(work, callkill::isRename, n, limit);
    return {result.outcome, result.exitCode};
}

} // namespace renamekill
