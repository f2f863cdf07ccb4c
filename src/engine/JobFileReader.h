#pragma once

#include "shared/ZentavoExt.h"

#include <QString>

namespace zentavo {

enum class JobFileRead {
    NotOpened,   // no name given, or the file cannot be opened
    WithoutJobs, // opened, but no job section in it (emptied, overwritten, not a job file)
    Read,        // at least one job
};

// Reads the job file into blocks (always replaced), with archive names and
// folders normalised so that the run can use them as they stand: an archive
// name gains ".zip" and the job file's folder, folders gain a trailing
// separator.
JobFileRead ReadJobs(const QString &jobFileName, TBlocks &blocks);

// True when at least one job was read: a file without jobs must not pass
// for a backup that ran.
bool ReadFDat(const QString &jobFileName, TBlocks &blocks);

} // namespace zentavo
