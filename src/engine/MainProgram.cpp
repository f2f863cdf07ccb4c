#include "MainProgram.h"

#include "engine/JobFileReader.h"
#include "engine/QueuedRunView.h"
#include "platform/Clock.h"
#include "platform/Paths.h"
#include "platform/ProgramStarter.h"
#include "platform/Prompter.h"
#include "platform/WindowMessages.h"
#include "report/ReportFile.h"
#include "report/ReportText.h"
#include "settings/VorrinStore.h"
#include "shared/ConstStr.h"
#include "shared/SuiteMessages.h"

#include <QCoreApplication>

#include <cstdio>

using namespace zentavo;

namespace {

// How long a message of an automatic run waits for somebody to answer it.
constexpr int UnattendedMessageMs = 60000;

void showMessage(const QString &text, platform::PromptIcon icon, const QString &title = CaptionZentavo)
{
    platform::prompter().message({title, text, icon, platform::PromptButton::Ok, {}});
}

} // namespace

std::optional<MainProgram::Start> MainProgram::ReadStart(const QStringList &arguments,
                                                         const SettingsLoader &loadSettings, int &exitCode)
{
    exitCode = 0;
    Start start;
    start.stored = loadSettings({});
    start.settings = zentavoSettingsFrom(start.stored, platform::programFolder());
    start.request = ApplySwitches(arguments, start.settings, start.settings.EditFJob);
    if (!start.request.ok()) {
        showMessage(UsageText(start.request.UnknownArgument), platform::PromptIcon::Warning);
        exitCode = ExitNotStarted;
        return std::nullopt;
    }
    // The help window of "/?" stays until somebody closes it: where nobody
    // can, the switches are told on standard output and the program ends.
    if (start.request.HelpAsked && !platform::prompter().canBeSeen()) {
        std::fputs(qUtf8Printable(CommandLineHelp()), stdout);
        std::fflush(stdout);
        return std::nullopt;
    }
    return start;
}

MainProgram::MainProgram(MainProgramView &view, Start start, SettingsLoader loadSettings, QString productTitle)
    : m_view(view)
    , m_stored(std::move(start.stored))
    , m_settings(std::move(start.settings))
    , m_start(std::move(start.request))
    , m_loadSettings(std::move(loadSettings))
    , m_productTitle(std::move(productTitle))
    , m_session(std::make_unique<RunSession>(view, view, m_productTitle, [this](RunView &session) {
        return std::make_unique<QueuedRunView>(*this, session);
    }))
{
    // The end is finished after the run's last report line, which reached
    // this thread before it.
    connect(&m_session->Runs().State(), &RunState::runOver, this, &MainProgram::finishRun, Qt::QueuedConnection);
}

MainProgram::~MainProgram()
{
    // The worker writes to the view: it ends before anything else goes.
    m_session.reset();
}

bool MainProgram::ReadJobFileAtStart(const std::function<void()> &offerEditor)
{
    m_session->Runs().ArmAutoRun(m_start.AutoRun);
    tellSettingsDamage();
    openJobFile(m_start.JobFileName, true);
    if (m_document.path.isEmpty()) {
        offerEditor();
        reloadSettings();
        openJobFile(m_settings.EditFJob, true);
    }
    return !m_loadFailedUnattended;
}

// A damaged settings file is told once: in a window, or where an automatic
// run leaves its traces (standard error and the run's report).
void MainProgram::tellSettingsDamage()
{
    const std::optional<QString> notice = SettingsDamageNotice();
    if (!notice)
        return;
    if (m_start.AutoRun) {
        std::fprintf(stderr, "%s\n", qUtf8Printable(*notice));
        m_session->AddStartNotice(*notice);
        return;
    }
    showMessage(*notice, platform::PromptIcon::Warning);
}

bool MainProgram::Begin()
{
    if (!m_messages) {
        m_messages = std::make_unique<platform::MessageWindow>();
        // Without the caption (another main program shows it) the program
        // simply gets no messages.
        m_messages->setCaption(CaptionZentavo);
        connect(m_messages.get(), &platform::MessageWindow::messageReceived, this,
                [this](const QString &name, quint64 wParam) {
                    if (name == MsgUpdateVorrin)
                        SettingsChanged(wParam);
                });
    }
    if (!m_session->Runs().State().AutoRun())
        return true;
    if (!requestRun()) {
        // No backup ran: the program ends so.
        m_session->CancelAutoRun();
        withdrawRun();
        m_view.closeWindow();
        return false;
    }
    startWorker();
    return true;
}

bool MainProgram::requestRun()
{
    if (!m_session->Runs().Request())
        return false;
    m_session->RequestRun();
    return m_view.chooseJobs(m_document.jobs, m_settings, m_session->RunTime());
}

void MainProgram::withdrawRun()
{
    m_session->Runs().Withdraw();
    readPendingJobFile();
}

void MainProgram::startWorker()
{
    m_session->Start(m_document.jobs, m_settings.Run, m_document.path);
}

void MainProgram::Run()
{
    if (!m_jobFileRead || m_session->Runs().Phase() != RunState::Phase::Idle)
        return;
    m_view.clearReport();
    m_session->ClearReport();
    if (requestRun())
        startWorker();
    else
        withdrawRun();
}

void MainProgram::BreakOrClose()
{
    if (!m_session->Runs().State().underWay()) {
        m_view.closeWindow();
        return;
    }
    confirmBreak(true);
}

void MainProgram::BreakNow()
{
    if (m_session->Runs().State().underWay())
        stopRun(true);
}

void MainProgram::EndOnRequest()
{
    m_endRequested = true;
    BreakNow();
    m_view.closeWindow();
    // Every event loop ends, a question or the start dialog included.
    QCoreApplication::exit(std::max(ExitStatus(), ExitJobFailed));
}

bool MainProgram::MayClose()
{
    if (m_editorRunning)
        return false;
    return !m_session->Runs().State().underWay() || confirmBreak(false);
}

bool MainProgram::confirmBreak(bool stopCopy)
{
    TRunControl &runs = m_session->Runs();
    // The run makes no progress while the question waits for an answer.
    runs.Hold();
    const platform::PromptButton answer
        = platform::prompter().message({m_productTitle,
                                        sQuestionBreak,
                                        platform::PromptIcon::Question,
                                        platform::PromptButton::Yes | platform::PromptButton::No,
                                        {}});
    if (answer != platform::PromptButton::Yes) {
        runs.Release();
        return false;
    }
    stopRun(stopCopy);
    return true;
}

void MainProgram::stopRun(bool stopCopy)
{
    m_view.showBreaking(false);
    m_session->Runs().Break(stopCopy, [this] { m_view.showBreaking(true); });
    m_view.showBreaking(false);
    // Stopped before it began: no run ended, and nothing is finished.
    if (m_session->Runs().Phase() == RunState::Phase::Idle) {
        m_view.showRunEnded(m_session->Result());
        readPendingJobFile();
    }
}

void MainProgram::Closed()
{
    // A report mail still waiting for its server ends now, with its report
    // lines, rather than outliving the window.
    m_session->AbortMail();
    m_messages.reset();
    if (platform::findWindow(CaptionTrayVorrin))
        platform::postMessage(CaptionTrayVorrin, MsgRunZentavo, 0);
}

void MainProgram::finishRun()
{
    m_session->TakeEndedRun();
    m_view.showRunEnded(m_session->Result());
    m_session->FinishRun(m_settings.Mail);
    readPendingJobFile();
}

void MainProgram::readPendingJobFile()
{
    if (m_pendingJobFile && m_session->Runs().Phase() == RunState::Phase::Idle)
        openJobFile(*std::exchange(m_pendingJobFile, std::nullopt), false);
}

bool MainProgram::OpenJobFile(const QString &path, const QString &errorTitle)
{
    return openJobFile(path, false, errorTitle);
}

bool MainProgram::openJobFile(const QString &path, bool cancelAutoRun, const QString &errorTitle)
{
    m_document.path = path;
    return readJobFile(cancelAutoRun, errorTitle);
}

bool MainProgram::RereadJobFile()
{
    return readJobFile(false);
}

bool MainProgram::readJobFile(bool cancelAutoRun, const QString &errorTitle)
{
    const JobFileRead read = ReadJobs(m_document.path, m_document.jobs);
    m_jobFileRead = read != JobFileRead::NotOpened;
    m_view.showJobFile(m_document.path, m_jobFileRead, int(m_document.jobs.size()));
    if (read == JobFileRead::Read || m_document.path.isEmpty())
        return read == JobFileRead::Read;

    platform::MessageRequest request{errorTitle.isEmpty() ? CaptionZentavo : errorTitle,
                                     sReadError + u' ' + m_document.path,
                                     platform::PromptIcon::Error,
                                     platform::PromptButton::Ok,
                                     {}};
    const bool unattended = cancelAutoRun && m_session->Runs().State().AutoRun();
    if (unattended) {
        // Nobody may be there to read it: the box closes by itself, and a
        // run that was to close the program afterwards ends it, failed.
        // Where no box can be seen, the prompter itself writes the text to
        // standard error.
        if (platform::prompter().canBeSeen())
            std::fprintf(stderr, "%s\n", qUtf8Printable(request.text));
        request.timeoutMs = UnattendedMessageMs;
    }
    platform::prompter().message(request);
    if (cancelAutoRun) {
        m_session->CancelAutoRun();
        m_loadFailedUnattended = unattended && m_settings.Run.CheckBoxAClose;
    }
    return false;
}

void MainProgram::EditJobFile()
{
    // The job file goes over as one argument of its own: a path may hold
    // double quotes and blanks that no command line would keep intact.
    platform::ProgramRequest request;
    request.program = platform::siblingProgram(QStringLiteral("Pelvaro"));
    request.arguments = QStringList{m_document.path};
    // The wait has no limit; meanwhile the window is repainted, and a click
    // or key meant for it is dropped instead of acting on the old jobs once
    // the editor is gone.
    request.wait = true;
    request.processEvents = true;
    m_editorRunning = true;
    m_view.showEditorRunning(true);
    const platform::ProgramRun run = platform::programStarter().start(request, {});
    m_view.showEditorRunning(false);
    m_editorRunning = false;
    if (run == platform::ProgramRun::NotStarted)
        showMessage(sRunVorrinError + u'\n' + sEditorHeader, platform::PromptIcon::Error);
    readJobFile(true);
}

void MainProgram::LoadReport()
{
    const QString path = platform::fileInFolder(m_settings.Run.ButtonRepDir, ReportFile::FileName);
    const std::optional<QStringList> lines = report::ReadReportText(path);
    if (!lines) {
        showMessage(sReadError + u' ' + path, platform::PromptIcon::Error);
        return;
    }
    m_session->LoadReport(*lines);
    m_view.showReport(*lines);
}

void MainProgram::reloadSettings()
{
    if (m_loadSettings)
        takeSettings(m_loadSettings(m_stored));
}

void MainProgram::takeSettings(const VorrinSettings &stored)
{
    m_stored = stored;
    m_settings = zentavoSettingsFrom(m_stored, platform::programFolder());
}

void MainProgram::SettingsChanged(quint64 wParam)
{
    reloadSettings();
    if (wParam != 1)
        return;
    // A run asked for or under way keeps its own jobs and job file; the
    // program's follow after it.
    if (m_session->Runs().Phase() != RunState::Phase::Idle) {
        m_pendingJobFile = m_settings.EditFJob;
        return;
    }
    openJobFile(m_settings.EditFJob, false);
}

bool MainProgram::SaveSettingsDialog(const VorrinSettings &opened, VorrinSettings &edited, QString *why)
{
    if (!SaveVorrinChanges(opened, edited, why))
        return false;
    reloadSettings();
    edited = m_stored;
    return true;
}
