/*
 * Tests MainProgram's start-up, job-file reload, stopping and settings saving against a fake
 * window and a scripted prompter that answers message boxes. Each test builds the program the way
 * main does it. ReadStart takes the arguments and can end the start early with an exit code. The
 * constructor takes the view and the settings loader. ReadJobFileAtStart and then Begin come next,
 * in that order, before any Run. The fixture points the prompter and the registry folder at its
 * own objects and clears both in TearDown. Runs end on their own time, so tests poll for the idle
 * phase or for a report line.
 */
#include "engine/MainProgram.h"

#include "ScriptedPrompter.h"
#include "TestApplication.h"
#include "TestFiles.h"
#include "platform/RegistryKey.h"
#include "report/ReportLines.h"
#include "settings/VorrinStore.h"
#include "shared/ConstStr.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

using namespace zentavo;
using platform::PromptButton;
using Phase = RunState::Phase;

namespace {

// The window as the program sees it: what it was told to show, and the
// start dialog's answer.
class FakeView final : public MainProgramView {
public:
    // Keeps the path and the read flag, so tests can check which job file the program took up and
    // what it did with it.
    void showJobFile(const QString &path, bool read, int) override
    {
        shownFile = path;
        shownRead = read;
    }
    // Runs the whileChoosing hook while the start dialog counts as open, so a test can act during
    // the dialog; a false startAnswer plays a cancel, which the "start dialog cancelled" row
    // expects to end with exit status 2.
    bool chooseJobs(TBlocks &, const ZentavoSettings &, const QDateTime &) override
    {
        ++dialogs;
        if (whileChoosing)
            whileChoosing();
        return startAnswer;
    }
    void clearReport() override { lines.clear(); }
    void showReport(const QStringList &shown) override { lines = shown; }
    void showBreaking(bool) override {}
    // One entry per run that ended; runOver needs at least one.
    void showRunEnded(int result) override { results.push_back(result); }
    void showEditorRunning(bool) override {}
    bool printReport(const QStringList &) override { return true; }
    // Only counts the request, so the fixture's objects outlive a program that asks to close.
    void closeWindow() override { ++closes; }
    void addReportLine(const QString &line) override { lines << line; }
    void runStarting() override {}
    void showJob(const QString &, int, int) override {}
    void showArchiveProgress(int, const QString &) override {}
    void setFileGauge(int) override {}
    void runEnded() override {}
    void showText(const QString &) override {}
    void setGaugeMaximum(qint64) override {}
    void setGaugePosition(qint64) override {}

    QString shownFile;
    bool shownRead = false;
    int dialogs = 0;
    bool startAnswer = true;
    std::function<void()> whileChoosing;
    QStringList lines;
    std::vector<int> results;
    int closes = 0;
};

class MainProgramTest : public ::testing::Test {
protected:
    // The application object must exist before anything Qt runs. The prompter's ownership moves to
    // the platform layer while prompts keeps a raw pointer for scripting answers. Settings saves
    // go under the temporary folder. src/a.txt gives every job something to archive.
    void SetUp() override
    {
        testapp::application();
        ASSERT_TRUE(dir.isValid());
        auto scripted = std::make_unique<ScriptedPrompter>();
        prompts = scripted.get();
        platform::setPrompter(std::move(scripted));
        platform::setRegistryFolder(path(QStringLiteral("config")));
        stored.Controls.CheckBoxRecurse = true;
        stored.Controls.EditTemp = path(QStringLiteral("temp"));
        QDir().mkpath(path(QStringLiteral("src")));
        testfiles::writeBytes(path(QStringLiteral("src/a.txt")), "content");
    }

    void TearDown() override
    {
        // The program goes first, while the prompter and registry folder it was built with still
        // exist.
        program.reset();
        platform::setPrompter(nullptr);
        platform::setRegistryFolder(QString());
    }

    QString path(const QString &relative) const { return dir.filePath(relative); }

    // A job file in its own folder that archives the source, after the
    // commands given; "x.txt" beside it names the folder.
    QString jobFile(const QString &folder, const QStringList &commands = {})
    {
        // x.txt holds the folder's own name, so a run that copies it shows which job folder it
        // used (the reload test expects "first").
        QDir().mkpath(path(folder));
        testfiles::writeBytes(path(folder + QStringLiteral("/x.txt")), folder.toUtf8());
        QStringList lines{QStringLiteral("header"),
                          QStringLiteral(">"),
                          QStringLiteral("Job"),
                          path(QStringLiteral("out/Backup.zip")),
                          QStringLiteral("D=") + path(QStringLiteral("src")),
                          QStringLiteral("C=")};
        // Each command becomes a CMD1= line ending in '='.
        for (const QString &command : commands)
            lines << QStringLiteral("CMD1=") + command + u'=';
        const QString name = path(folder + QStringLiteral("/Jobs.dat"));
        testfiles::writeBytes(name, testfiles::cp1251Lines(lines));
        return name;
    }

    // Start-up as the program's main does it, without the window; False
    // where it ends before the window (exitCode says how).
    bool make(const QStringList &arguments)
    {
        // The loader ignores the settings it is given and returns stored by reference through
        // this, so a test that changes stored stands in for another process saving settings.
        const MainProgram::SettingsLoader load = [this](const VorrinSettings &) { return stored; };
        // An empty result means the start ended before the window; exitCode then holds the status,
        // and program stays as it was.
        std::optional<MainProgram::Start> start = MainProgram::ReadStart(arguments, load, exitCode);
        if (!start)
            return false;
        program = std::make_unique<MainProgram>(view, std::move(*start), load, QStringLiteral("The Zentavo"));
        return true;
    }

    bool runOver()
    {
        // Both checks are needed: before a run starts the phase is already Idle, so only a
        // recorded result shows the run is over.
        return testapp::waitUntil([this] { return program->Phase() == Phase::Idle && !view.results.empty(); }, 30000);
    }

    bool reportHas(const QString &line)
    {
        return testapp::waitUntil([&] { return view.lines.contains(line); }, 30000);
    }

    QTemporaryDir dir;
    ScriptedPrompter *prompts = nullptr;
    VorrinSettings stored;
    FakeView view;
    std::unique_ptr<MainProgram> program;
    // -1 tells a status ReadStart never set apart from a real one.
    int exitCode = -1;
};

} // namespace

// Each row traces one start. For example, "start dialog cancelled" reads the jobs, shows one
// dialog answered false, so Begin returns false, closes the window once and exits with 2. "unknown
// switch" never makes a program: ReadStart shows one message and sets exitCode to 2.
TEST_F(MainProgramTest, TheStartFlowByCommandLineAndJobFile)
{
    const QString jobs = jobFile(QStringLiteral("jobs"));
    const QString missing = path(QStringLiteral("Missing.dat"));
    const struct {
        const char *what;
        QStringList arguments;
        bool startAnswer;
        bool jobsRead; // the start goes on after the job file
        bool begun;    // and after the automatic run's start dialog
        int dialogs;
        int messages;
        int closes;     // the window closes by itself
        int exitStatus; // once every run is over
    } cases[] = {
        {"plain start", {jobs}, true, true, true, 0, 0, 0, 0},
        {"automatic run", {QStringLiteral("/run"), jobs}, true, true, true, 1, 0, 0, 0},
        {"automatic run that closes",
         {QStringLiteral("/RUN"), QStringLiteral("/close"), jobs},
         true,
         true,
         true,
         1,
         0,
         1,
         0},
        {"start dialog cancelled", {QStringLiteral("/run"), jobs}, false, true, false, 1, 0, 1, 2},
        {"automatic run, file missing", {QStringLiteral("/run"), missing}, true, true, true, 0, 1, 0, 2},
        {"automatic run that closes, file missing",
         {QStringLiteral("/run"), QStringLiteral("/close"), missing},
         true,
         false,
         false,
         0,
         1,
         0,
         2},
        {"unknown switch", {QStringLiteral("/run"), QStringLiteral("/bogus"), jobs}, true, false, false, 0, 1, 0, 2},
    };
    for (const auto &row : cases) {
        SCOPED_TRACE(row.what);
        // Every row starts over: a new view with the row's dialog answer, no messages, and Ok for
        // any message box.
        program.reset();
        view = FakeView();
        view.startAnswer = row.startAnswer;
        prompts->messages.clear();
        prompts->buttons = {PromptButton::Ok};
        const bool made = make(row.arguments);
        // Every row names a file, so the editor offer must not be called.
        const bool jobsRead = made && program->ReadJobFileAtStart([] { ADD_FAILURE() << "a job file was named"; });
        EXPECT_EQ(jobsRead, row.jobsRead);
        const bool begun = jobsRead && program->Begin();
        EXPECT_EQ(begun, row.begun);
        // Only rows whose automatic run showed its dialog and went on wait for the run to end,
        // which must be StatusOk.
        if (begun && row.dialogs > 0) {
            ASSERT_TRUE(runOver());
            EXPECT_EQ(view.results, std::vector<int>{StatusOk});
        }
        EXPECT_EQ(view.dialogs, row.dialogs);
        EXPECT_EQ(int(prompts->messages.size()), row.messages);
        EXPECT_EQ(view.closes, row.closes);
        // Without a program the status is the one ReadStart wrote.
        EXPECT_EQ(made ? program->ExitStatus() : exitCode, row.exitStatus);
        // The timeout is checked only where a program showed the message; an automatic run must
        // not wait forever for a click.
        if (row.messages > 0 && made) {
            EXPECT_GT(prompts->messages[0].timeoutMs, 0) << "nobody may be there to answer";
        }
    }
}

// With no file named, the offer callback plays the editor: it sets the default job file in stored,
// and ReadJobFileAtStart then reads that default through the loader. No message may appear.
TEST_F(MainProgramTest, WithoutAJobFileTheEditorIsOfferedAndItsDefaultRead)
{
    ASSERT_TRUE(make({}));
    const QString jobs = jobFile(QStringLiteral("jobs"));
    int offers = 0;
    EXPECT_TRUE(program->ReadJobFileAtStart([&] {
        ++offers;
        stored.Controls.EditFJob = jobs; // the editor made its file the default
    }));
    EXPECT_EQ(offers, 1);
    EXPECT_EQ(view.shownFile, jobs);
    EXPECT_TRUE(view.shownRead);
    EXPECT_TRUE(prompts->messages.empty());
}

// A settings change that names another job file reaches the program at
// once, and its jobs only when no run is asked for or under way: the run
// keeps the jobs and job folder it started with.
TEST_F(MainProgramTest, AReloadWaitsForTheRunAskedForOrUnderWay)
{
    // The first job sleeps one second and then copies its x.txt to out/. This keeps the run busy
    // long enough to change settings during it. The copy's content shows which job folder the run
    // used.
    const QString first = jobFile(
        QStringLiteral("first"),
        {QStringLiteral("/bin/sleep 1"), QStringLiteral("CCPY \"x.txt\" TO \"%1\"").arg(path(QStringLiteral("out/")))});
    const QString second = jobFile(QStringLiteral("second"));
    // wParam 0 carries only a settings change; 1 also names a new job file. The dialog row
    // cancels, so after the dialog no run is under way and the reload can happen.
    const struct {
        const char *what;
        quint64 wParam;
        bool duringDialog; // else during the run
        bool cancel;
    } cases[] = {
        {"settings only", 0, false, false},
        {"during the start dialog", 1, true, true},
        {"during the run", 1, false, false},
    };
    for (const auto &row : cases) {
        SCOPED_TRACE(row.what);
        program.reset();
        view = FakeView();
        // stored is reset each row because the previous row pointed it at the second file.
        stored.Controls.EditFJob.clear();
        stored.Controls.CheckBoxAPower = false;
        ASSERT_TRUE(make({first}));
        ASSERT_TRUE(program->ReadJobFileAtStart({}));
        ASSERT_TRUE(program->Begin());
        // Changed after Begin, so only SettingsChanged can bring these values in.
        stored.Controls.EditFJob = second;
        stored.Controls.CheckBoxAPower = true;
        const auto change = [&] {
            program->SettingsChanged(row.wParam);
            EXPECT_TRUE(program->Settings().Run.CheckBoxAPower) << "the settings are taken at once";
            EXPECT_EQ(program->Document().path, first) << "the jobs wait";
        };
        view.startAnswer = !row.cancel;
        if (row.duringDialog)
            view.whileChoosing = change;
        program->Run();
        if (!row.duringDialog) {
            // The sleep's report line shows the run is under way before the change arrives.
            ASSERT_TRUE(reportHas(QStringLiteral("/bin/sleep 1")));
            change();
            EXPECT_FALSE(program->Runs().Settings().CheckBoxAPower) << "the run keeps the settings it started with";
            ASSERT_TRUE(runOver());
            EXPECT_EQ(testfiles::readBytes(path(QStringLiteral("out/x.txt"))), QByteArray("first"));
        }
        // Once the run or the cancelled dialog is over, only a wParam 1 change has moved the
        // program to the second file, and the window shows whichever file the program holds.
        EXPECT_EQ(program->Document().path, row.wParam == 1 ? second : first);
        EXPECT_EQ(view.shownFile, program->Document().path);
    }
}

TEST_F(MainProgramTest, TheExitButtonAsksBeforeItStopsAndTheStopEndsTheReport)
{
    // A 60-second sleep keeps the run going through every step of the exit button.
    ASSERT_TRUE(make({jobFile(QStringLiteral("jobs"), {QStringLiteral("/bin/sleep 60")})}));
    ASSERT_TRUE(program->ReadJobFileAtStart({}));
    ASSERT_TRUE(program->Begin());
    program->Run();
    ASSERT_TRUE(reportHas(QStringLiteral("/bin/sleep 60")));
    EXPECT_EQ(program->Phase(), Phase::Running);

    // A second run is refused while this one is under way.
    program->Run();
    // The refused Run showed no second dialog.
    EXPECT_EQ(view.dialogs, 1);

    // No keeps the run going, from the exit button and from a close.
    prompts->buttons = {PromptButton::No, PromptButton::No};
    program->BreakOrClose();
    EXPECT_FALSE(program->MayClose());
    EXPECT_EQ(program->Phase(), Phase::Running);
    EXPECT_EQ(view.closes, 0);

    // Yes is the third answer, which makes the three messages counted below.
    prompts->buttons = {PromptButton::Yes};
    program->BreakOrClose();
    ASSERT_TRUE(runOver());
    // The four last lines are checked from the end; the last line itself is not.
    ASSERT_GE(view.lines.size(), 4);
    EXPECT_TRUE(view.lines.at(view.lines.size() - 4).endsWith(sUserBroke));
    EXPECT_EQ(view.lines.at(view.lines.size() - 3), report::Separator);
    EXPECT_TRUE(view.lines.at(view.lines.size() - 2).endsWith(sEndProcess));
    EXPECT_EQ(view.results, std::vector<int>{StatusFatal});
    EXPECT_EQ(program->ExitStatus(), MainProgram::ExitJobFailed);
    EXPECT_EQ(prompts->messages.size(), 3u);

    // Idle, the exit button closes.
    program->BreakOrClose();
    EXPECT_EQ(view.closes, 1);
}

// What a signal to end the program does: the Break without its question.
TEST_F(MainProgramTest, BreakNowStopsTheAutomaticRunWithoutAQuestion)
{
    // With /run the run starts inside Begin, so no Run call is made.
    ASSERT_TRUE(make({QStringLiteral("/run"), QStringLiteral("/close"),
                      jobFile(QStringLiteral("jobs"), {QStringLiteral("/bin/sleep 60")})}));
    ASSERT_TRUE(program->ReadJobFileAtStart({}));
    ASSERT_TRUE(program->Begin());
    ASSERT_TRUE(reportHas(QStringLiteral("/bin/sleep 60")));
    program->BreakNow();
    ASSERT_TRUE(runOver());
    EXPECT_TRUE(view.lines.at(view.lines.size() - 4).endsWith(sUserBroke));
    EXPECT_TRUE(prompts->messages.empty());
    EXPECT_EQ(view.closes, 0) << "a broken run has no end-of-run actions";
    // A broken run leaves nothing to ask, so a close is allowed at once.
    EXPECT_TRUE(program->MayClose());
}

// The settings dialog was opened; meanwhile the editor made its job file
// the default. The dialog's save writes only what its user changed.
TEST_F(MainProgramTest, TheSettingsDialogKeepsAChangeMadeWhileItWasOpen)
{
    // The saved settings give the real loader something to read from the registry folder set up in
    // SetUp.
    ASSERT_TRUE(SaveVorrinSettings(stored));
    const MainProgram::SettingsLoader load
        = [](const VorrinSettings &previous) { return LoadVorrinSettings(VorrinLoadContext::current(), previous); };
    int code = 0;
    std::optional<MainProgram::Start> start = MainProgram::ReadStart({}, load, code);
    ASSERT_TRUE(start);
    program = std::make_unique<MainProgram>(view, std::move(*start), load, QStringLiteral("The Zentavo"));
    // The values the settings dialog opened with.
    const VorrinSettings opened = program->StoredSettings();

    // Another writer changes the default job file after the dialog opened.
    VorrinSettings elsewhere = LoadVorrinSettings(VorrinLoadContext::current());
    elsewhere.Controls.EditFJob = path(QStringLiteral("New.dat"));
    ASSERT_TRUE(SaveVorrinSettings(elsewhere));

    // The dialog's user changes one other field only.
    VorrinSettings edited = opened;
    edited.Controls.CheckBoxAPower = !opened.Controls.CheckBoxAPower;
    QString why;
    ASSERT_TRUE(program->SaveSettingsDialog(opened, edited, &why)) << why.toStdString();
    const VorrinSettings now = LoadVorrinSettings(VorrinLoadContext::current());
    // Both changes survive: the other writer's job file and the dialog's checkbox. The program's
    // settings follow the saved file. edited equals what was stored, so the call leaves it holding
    // the merged settings.
    EXPECT_EQ(now.Controls.EditFJob, path(QStringLiteral("New.dat")));
    EXPECT_EQ(now.Controls.CheckBoxAPower, !opened.Controls.CheckBoxAPower);
    EXPECT_EQ(program->Settings().EditFJob, now.Controls.EditFJob);
    EXPECT_EQ(edited, now);
}
