/*
 * Starts other programs, either detached or waited for, through a ProgramStarter that
 * setProgramStarter can replace. startProgram splits a command line into the program and its
 * arguments and hands a ProgramRequest to the installed starter. The system starter uses QProcess.
 * A detached program is watched for its end only when the request gives both a callback and a
 * context. A waited one forwards its output, and the wait checks the stop flags every 100 ms,
 * ending the program when one is set.
 */
#include "ProgramStarter.h"

#include "platform/CommandLine.h"
#include "platform/InstalledService.h"
#include "platform/ProcessEndWatch.h"

#include <QEventLoop>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTimer>

#include <algorithm>

namespace platform {

namespace {

// How often a wait looks at the stop flags, and how long a program asked to
// end gets before it is killed.
constexpr int StopPollMs = 100;
constexpr int StartTimeoutMs = 30000;
constexpr int EndGraceMs = 3000;

bool anySet(StopFlags flags)
{
    // Null flags are skipped. A single set flag is enough.
    return std::any_of(flags.begin(), flags.end(), [](const std::atomic<bool> *flag) { return flag && flag->load(); });
}

void endProgram(QProcess &process)
{
    // The program gets up to 3 s to end after terminate, then is killed and waited for up to 3 s
    // more, so about 6 s at worst.
    process.terminate();
    if (process.waitForFinished(EndGraceMs))
        return;
    process.kill();
    process.waitForFinished(EndGraceMs);
}

// Waits for the program's end in an event loop of our own; True when a stop
// flag ended the wait first.
bool waitHandlingEvents(QProcess &process, StopFlags stopFlags)
{
    QEventLoop loop;
    bool stopped = false;
    QTimer poll;
    // Each tick reads the stop flags and also quits the loop once the process is no longer
    // running.
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        stopped = anySet(stopFlags);
        if (stopped || process.state() == QProcess::NotRunning)
            loop.quit();
    });
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    poll.start(StopPollMs);
    // No loop is entered for a program that has already ended.
    if (process.state() != QProcess::NotRunning)
        loop.exec();
    return stopped;
}

class ProcessStarter final : public ProgramStarter {
public:
    ProgramRun start(const ProgramRequest &request, StopFlags stopFlags) override
    {
        if (request.program.isEmpty())
            return ProgramRun::NotStarted;

        QProcess process;
        process.setProgram(request.program);
        process.setArguments(request.arguments);
        // The child reads from the null device, not from this program's input.
        process.setStandardInputFile(QProcess::nullDevice());
        if (!request.workingFolder.isEmpty())
            process.setWorkingDirectory(request.workingFolder);
        if (!request.environment.isEmpty()) {
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            for (const QString &entry : request.environment)
                environment.insert(entry.section(u'=', 0, 0), entry.section(u'=', 1));
            process.setProcessEnvironment(environment);
        }
        if (!request.wait) {
            qint64 pid = 0;
            // The detached child outlives this QProcess. Its pid is what the end watch follows.
            if (!process.startDetached(&pid))
                return ProgramRun::NotStarted;
            if (request.onEnd && request.onEndContext)
                watchProcessEnd(pid, request.onEndContext, request.onEnd);
            return ProgramRun::Started;
        }

        // The child's output and errors go straight to this program's own channels.
        process.setProcessChannelMode(QProcess::ForwardedChannels);
        process.start();
        // A program not running within 30 s counts as not started.
        if (!process.waitForStarted(StartTimeoutMs))
            return ProgramRun::NotStarted;
        if (request.processEvents && waitHandlingEvents(process, stopFlags)) {
            endProgram(process);
            return ProgramRun::Stopped;
        }
        // Also after an event loop that ended early (the application quits):
        // the program is waited for, not killed with its QProcess.
        while (!process.waitForFinished(StopPollMs)) {
            // waitForFinished also returns false for a process that is not running, so without
            // this check the loop would not end.
            if (process.state() == QProcess::NotRunning)
                break;
            if (anySet(stopFlags)) {
                endProgram(process);
                return ProgramRun::Stopped;
            }
        }
        return ProgramRun::Finished;
    }
};

using Installed = InstalledService<ProgramStarter, ProcessStarter>;

} // namespace

ProgramStarter &programStarter()
{
    return Installed::current();
}

void setProgramStarter(std::unique_ptr<ProgramStarter> starter)
{
    Installed::install(std::move(starter));
}

ProgramRun startProgram(const QString &commandLine, ProgramRequest request, StopFlags stopFlags)
{
    QStringList parts = splitCommandLine(commandLine);
    // An empty command line, or one whose first part is empty, starts nothing.
    if (parts.isEmpty() || parts.first().isEmpty())
        return ProgramRun::NotStarted;
    request.program = parts.takeFirst();
    request.arguments = parts;
    return programStarter().start(request, stopFlags);
}

ProgramRun startProgram(const QString &commandLine, bool wait, StopFlags stopFlags)
{
    ProgramRequest request;
    request.wait = wait;
    return startProgram(commandLine, request, stopFlags);
}

} // namespace platform
