#pragma once

#include "engine/RunSettings.h"

#include <QString>

class TZipArchiver;

// The run's settings as the archiver's options for one job's archive: what
// it selects and stores, how it splits and compresses, where it works and
// whether a new archive replaces the old one. Its events are the run's
// business (TRunEngine hooks them up).
void ApplyArchiveOptions(TZipArchiver &zip, const RunSettings &settings, const QString &archiveName,
                         const QString &tempFolder);
