#pragma once

#include "engine/RunSession.h"
#include "engine/ZentavoSettings.h"
#include "shared/ZentavoExt.h"

#include <QDateTime>
#include <QString>

// What the main program shows and asks through its window. The window
// keeps nothing of its own: it shows what it is told and forwards the
// user's commands to the program (MainProgram).
class MainProgramView : public RunView, public RunEndWindow {
public:
    // The job file as last read: its path (empty when none is set), whether
    // it could be read (its commands are offered then), how many jobs.
    virtual void showJobFile(const QString &path, bool read, int jobCount) = 0;
    // The start dialog before a run; False when the user cancelled. It may
    // change the jobs' enabled flags.
    virtual bool chooseJobs(zentavo::TBlocks &jobs, const ZentavoSettings &settings, const QDateTime &requestedAt) = 0;
    // A run was asked for: its report starts empty.
    virtual void clearReport() = 0;
    // A report read back from its file.
    virtual void showReport(const QStringList &lines) = 0;
    // The user stopped the run; with trimming, its report file is being
    // trimmed now.
    virtual void showBreaking(bool trimming) = 0;
    // The run has ended with this result (0 ok, 1 error, 2 fatal): the
    // commands are offered again.
    virtual void showRunEnded(int result) = 0;
    // The editor runs: the window is painted but takes no input.
    virtual void showEditorRunning(bool running) = 0;
};
