/*
 * Keeps the main program's runs on the GUI thread: the session is itself a run view that keeps
 * each report line and passes it to the display. Start hands the run control copies of the jobs
 * and settings; TakeEndedRun reads the outcome into the result and exit status; FinishRun runs the
 * end steps over a snapshot, then marks the run finished.
 */
#include "RunSession.h"

#include "report/ReportLines.h"
#include "shared/ZetuUnit.h"

#include <cstdio>

// The end of an automatic run: the session mails and powers off, the window
// prints and closes.
class RunSession::EndSteps final : public EndOfRunActions {
public:
    EndSteps(RunSession &session, const ReportMailSettings &mail) : m_session(session), m_mail(mail) {}
    bool printReport(const QStringList &lines) override { return m_session.m_window.printReport(lines); }
    void mailReport(const QStringList &lines, int overallResult) override
    {
        SendRep(lines, overallResult, m_mail, m_session.m_productTitle, m_session.m_mailMessage, m_session.m_smtp,
                m_session.m_runs->Report());
    }
    bool powerOff() override { return zentavo::PowerOffComputer(); }
    void closeWindow() override { m_session.m_window.closeWindow(); }
    void tellFailure(const QString &line) override
    {
        RunReport &report = m_session.m_runs->Report();
        // The run's report file is finished: the line is added to it.
        report.file().reopenForAppend();
        report.AddRep(report::timed(line));
        report.file().finish(0);
        // Standard error too, since the window may close by itself after an automatic run.
        std::fprintf(stderr, "%s\n", qUtf8Printable(line));
        std::fflush(stderr);
    }

private:
    RunSession &m_session;
    const ReportMailSettings &m_mail;
};

RunSession::RunSession(RunView &display, RunEndWindow &window, QString productTitle,
                       const WorkerViewFactory &workerView)
    : m_display(display)
    , m_window(window)
    , m_productTitle(std::move(productTitle))
    , m_workerView(workerView ? workerView(*this) : nullptr)
    , m_runs(std::make_unique<TRunControl>(m_workerView ? *m_workerView : static_cast<RunView &>(*this)))
{
}

RunSession::~RunSession()
{
    m_runs.reset();
}

void RunSession::CancelAutoRun()
{
    // The exit status only rises, so a higher one stays.
    if (m_runs->State().AutoRun())
        m_exitStatus = std::max(m_exitStatus, ExitNotStarted);
    m_runs->DropAutoRun();
}

bool RunSession::Start(zentavo::TBlocks jobs, RunSettings settings, const QString &jobFileName)
{
    const bool started
        = m_runs->StartRun(std::move(jobs), std::move(settings), RunContext{jobFileName, m_runTime, m_startNotices});
    // When nothing started, the notices stay queued for the next run.
    if (started)
        m_startNotices.clear();
    return started;
}

void RunSession::TakeEndedRun()
{
    m_runs->TakeEndedRun();
    m_result = m_runs->OverallResult();
    // Any result other than Ok raises the exit status to at least 1.
    if (m_result != zentavo::StatusOk)
        m_exitStatus = std::max(m_exitStatus, ExitJobFailed);
}

void RunSession::FinishRun(const ReportMailSettings &mail)
{
    FinishedRun run;
    run.reportLines = m_lines;
    run.enabledStatuses = m_runs->EnabledStatuses();
    run.overallResult = m_result;
    run.settings = m_runs->Settings();
    run.autoRun = m_runs->State().AutoRun();
    EndSteps steps(*this, mail);
    FinishAutomaticRun(run, steps);
    // Only after the end steps may another run start.
    m_runs->Finished();
}

void RunSession::addReportLine(const QString &line)
{
    m_lines << line;
    m_display.addReportLine(line);
}
