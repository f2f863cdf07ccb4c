#pragma once

#include "engine/CommandLineSwitches.h"
#include "engine/JobDocument.h"
#include "engine/MainProgramView.h"
#include "engine/RunSession.h"
#include "engine/ZentavoSettings.h"

#include <QObject>

#include <functional>
#include <memory>
#include <optional>

namespace platform {
class MessageWindow;
}

// The main program without its window: the job file and its jobs, the
// settings as stored and as the program works with them, the run session,
// a job file waiting to be read after the run, and the start flow (command
// line, job file, automatic run, close after it). It decides what each of
// the user's commands does; its view only shows and asks. Lives on the GUI
// thread; the worker's calls reach it there in order.
class MainProgram final : public QObject {
    Q_OBJECT

public:
    // Reads the stored settings afresh; a copy it cannot read keeps what
    // previous held.
    using SettingsLoader = std::function<zentavo::VorrinSettings(const zentavo::VorrinSettings &previous)>;

    // What start-up reads before any window is made: the settings as
    // stored, with the command line's switches over them, and what the
    // command line asks for.
    struct Start {
        zentavo::VorrinSettings stored;
        ZentavoSettings settings;
        StartRequest request;
    };
    // Nothing when the program ends at once: an unknown switch (after the
    // usage message, exitCode 2), or "/?" where nobody can see its help
    // window (after the help on standard output, exitCode 0).
    static std::optional<Start> ReadStart(const QStringList &arguments, const SettingsLoader &loadSettings,
                                          int &exitCode);

    // The program's exit status: 0 when every run ended with every enabled
    // job ok, 1 when a job of a run failed, 2 when an automatic run could
    // not start.
    static constexpr int ExitJobFailed = RunSession::ExitJobFailed;
    static constexpr int ExitNotStarted = RunSession::ExitNotStarted;

    // productTitle names the program in questions and the report mail.
    MainProgram(MainProgramView &view, Start start, SettingsLoader loadSettings, QString productTitle);
    ~MainProgram() override;

    // The start, first part: the job file the command line or the settings
    // name; where none is set, offerEditor asks whether to make one (and
    // runs the editor), and the settings are read again. False when the
    // program is to end at once: an automatic run that was to close found
    // no jobs.
    bool ReadJobFileAtStart(const std::function<void()> &offerEditor);
    // The start, second part: the suite's messages are heard from now on,
    // and an automatic run shows its start dialog and starts. False when
    // that dialog was cancelled (the window is closed then).
    bool Begin();

    // The user's commands.
    void Run();
    // The exit button: stops a run after a question, else closes.
    void BreakOrClose();
    // Stops the run under way without a question, as the exit button's Yes
    // does (a signal to end the program).
    void BreakNow();
    // The program is asked to end (a signal, as a desktop logout sends it):
    // the run under way stops as with BreakNow, its report ends with the
    // break lines, and the program ends, with status 1 at least.
    void EndOnRequest();
    // The program was asked to end (during its start, too).
    bool EndRequested() const { return m_endRequested; }
    // Any close of the window: False keeps it open (the editor runs, or the
    // user keeps the run going).
    bool MayClose();
    // The window has closed.
    void Closed();
    // Makes the file the job file and reads it; a file that cannot be read
    // is a message titled errorTitle (else the caption).
    bool OpenJobFile(const QString &path, const QString &errorTitle = {});
    // Runs the editor on the job file and reads it again.
    void EditJobFile();
    // Reads the job file as it is now; False without jobs.
    bool RereadJobFile();
    // Reads the report file into the report; a message when it is missing.
    void LoadReport();
    // The suite's settings-changed message; wParam 1 also re-reads the
    // default job file (after the run, when one is under way).
    void SettingsChanged(quint64 wParam);
    // The settings dialog saves: only what its user changed from opened is
    // written, over the settings as stored now (another program may have
    // changed them while the dialog was open). edited becomes what was
    // saved; the program works with it from then. False, with why, when the
    // store could not be written.
    bool SaveSettingsDialog(const zentavo::VorrinSettings &opened, zentavo::VorrinSettings &edited, QString *why);

    const JobDocument &Document() const { return m_document; }
    // The job file could be read (also when it holds no job).
    bool JobFileLoaded() const { return m_jobFileRead; }
    const QString &ProductTitle() const { return m_productTitle; }
    const zentavo::VorrinSettings &StoredSettings() const { return m_stored; }
    const ZentavoSettings &Settings() const { return m_settings; }
    const StartRequest &Request() const { return m_start; }
    RunSession &Session() { return *m_session; }
    const TRunControl &Runs() const { return m_session->Runs(); }
    RunState::Phase Phase() const { return m_session->Runs().Phase(); }
    const QStringList &ReportLines() const { return m_session->ReportLines(); }
    int ExitStatus() const { return m_session->ExitStatus(); }

private:
    // Reads the document's file into its jobs and shows the outcome. A file
    // that cannot be read or holds no job is a message and, with
    // cancelAutoRun, cancels an automatic run. False without jobs.
    bool readJobFile(bool cancelAutoRun, const QString &errorTitle = {});
    bool openJobFile(const QString &path, bool cancelAutoRun, const QString &errorTitle = {});
    void reloadSettings();
    void takeSettings(const zentavo::VorrinSettings &stored);
    void tellSettingsDamage();
    // The run is asked for and the start dialog shown; False when cancelled.
    bool requestRun();
    // The run asked for does not start; a job file named meanwhile is read.
    void withdrawRun();
    void startWorker();
    // Holds the run and asks whether to stop it; Yes stops it.
    bool confirmBreak(bool stopCopy);
    void stopRun(bool stopCopy);
    // The run is over: the window shows its result and the report is
    // printed and mailed as the settings say; a job file named meanwhile is
    // read then.
    void finishRun();
    void readPendingJobFile();

    MainProgramView &m_view;
    zentavo::VorrinSettings m_stored;
    ZentavoSettings m_settings;
    StartRequest m_start;
    SettingsLoader m_loadSettings;
    QString m_productTitle;
    JobDocument m_document;
    bool m_jobFileRead = false;
    // An automatic run that was to close the program found no jobs to run.
    bool m_loadFailedUnattended = false;
    bool m_editorRunning = false;
    bool m_endRequested = false;
    // The job file a reload named while a run was asked for or under way.
    std::optional<QString> m_pendingJobFile;
    std::unique_ptr<platform::MessageWindow> m_messages;
    // Last: the worker ends before anything it writes to goes.
    std::unique_ptr<RunSession> m_session;
};
