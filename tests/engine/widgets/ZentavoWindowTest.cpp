/*
 * Tests the main window end to end. start builds it through StartZentavo with the fixture's
 * switches and settings, a ScriptedPrompter answers its message boxes, and the results are read
 * from disk (the archive with unzip, the report file, printouts with pdftotext), from the window's
 * widgets and from the exit code. SetUp gives each test its own runtime folder, so window lookup
 * and posted messages stay within the test. TearDown destroys the window before it removes the
 * installed prompter, power control and registry folder. EndOfRunChainTest adds a local SMTP
 * server and a FakePower that records which of print, mail and an open window had happened by the
 * time the machine was to be switched off.
 */
#include "engine/widgets/ZentavoStart.h"

#include "RecordingStarter.h"
#include "ScriptedDialogs.h"
#include "ScriptedPrompter.h"
#include "SmtpTestServers.h"
#include "TestApplication.h"
#include "TestFiles.h"
#include "platform/Paths.h"
#include "platform/PowerControl.h"
#include "platform/RegistryKey.h"
#include "platform/WindowMessages.h"
#include "report/ReportLines.h"
#include "report/widgets/ViewRep.h"
#include "settings/VorrinStore.h"
#include "settings/widgets/VorrinUnit.h"
#include "shared/ConstStr.h"
#include "shared/SuiteMessages.h"
#include "shared/ZentavoExt.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>

#include "WidgetTest.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace zentavo;
using platform::PromptButton;

namespace {

using testapp::waitUntil;

// Returns the tool's exit code, or -1 when it does not finish within 30 s, so a hang never
// compares equal to success. Standard output is read only after the process has finished.
int toolExitCode(const QString &program, const QStringList &arguments, QByteArray *output = nullptr)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(30000))
        return -1;
    if (output)
        *output = process.readAllStandardOutput();
    return process.exitCode();
}

// Every powerOff calls the test's callback and reports success, so the machine is never switched
// off.
class FakePower final : public platform::PowerControl {
public:
    explicit FakePower(std::function<void()> onPowerOff) : m_onPowerOff(std::move(onPowerOff)) {}
    bool powerOff() override
    {
        m_onPowerOff();
        return true;
    }

private:
    std::function<void()> m_onPowerOff;
};

class ZentavoWindowTest : public ProgramWindowTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        auto scripted = std::make_unique<ScriptedPrompter>();
        // The platform owns the prompter from here on. The raw pointer lets the test script its
        // answers and read the messages it was shown.
        prompts = scripted.get();
        platform::setPrompter(std::move(scripted));
        // The windows of this test are found, and get messages, in a runtime folder of its own.
        oldRuntime = qgetenv("XDG_RUNTIME_DIR");
        QDir().mkpath(path(QStringLiteral("run")));
        // QStandardPaths accepts a runtime folder only when its owner alone has access to it.
        QFile::setPermissions(path(QStringLiteral("run")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(path(QStringLiteral("run"))));
        // The report is written, and appended, to a file in the test's report folder.
        settings.Controls.CheckBoxRep = true;
        settings.Controls.CheckBoxRepAdd = true;
        settings.Copies.ButtonRepDirHint = path(QStringLiteral("report/"));
        settings.Controls.CheckBoxInfoPath = true;
        settings.Controls.CheckBoxRecurse = true;
        settings.Controls.EditTemp = path(QStringLiteral("temp"));
        for (const char *folder : {"report", "src/deep", "out"})
            QDir().mkpath(path(QString::fromLatin1(folder)));
        testfiles::writeBytes(path(QStringLiteral("src/a.txt")), "first file");
        // A file in a subfolder, so the archive shows whether recursion took place.
        testfiles::writeBytes(path(QStringLiteral("src/deep/b.txt")), "second file");
    }

    void TearDown() override
    {
        // Destroys the window first, while the scripted prompter and power control are still
        // installed.
        form.reset();
        platform::setPrompter(nullptr);
        platform::setPowerControl(nullptr);
        platform::setRegistryFolder(QString());
        qputenv("XDG_RUNTIME_DIR", oldRuntime);
    }

    QString path(const QString &relative) const { return dir.filePath(relative); }
    QString archive() const { return path(QStringLiteral("out/Backup.zip")); }
    QString reportFile() const { return path(QStringLiteral("report/Report.txt")); }

    // One job that archives the source folder, with an optional command before it.
    QString writeJobFile(const QString &commandBefore = {})
    {
        // The job follows the ">" line: its title, the archive path, then the source folder. A
        // command entry is added only when one is given.
        QStringList lines{QStringLiteral("header"),
                          QStringLiteral(">"),
                          QStringLiteral("Job one"),
                          archive(),
                          QStringLiteral("D=") + path(QStringLiteral("src")),
                          QStringLiteral("C=")};
        if (!commandBefore.isEmpty())
            lines << QStringLiteral("CMD1=") + commandBefore + u'=';
        const QString jobFile = path(QStringLiteral("Jobs.dat"));
        testfiles::writeBytes(jobFile, testfiles::cp1251Lines(lines));
        return jobFile;
    }

    void start(const QStringList &arguments)
    {
        // The loader ignores what it is passed and returns the fixture's settings, so a test sets
        // them before start. exitCode is what the tests check when no window is made.
        form = StartZentavo(
            arguments, [this](const VorrinSettings &) { return settings; }, exitCode);
    }

    bool endsByItself()
    {
        // A run started with /close hides the window when it ends. The 30 s limit bounds the wait.
        return waitUntil([this] { return !form->isVisible(); }, 30000);
    }

    QTemporaryDir dir;
    ScriptedPrompter *prompts = nullptr;
    QByteArray oldRuntime;
    // What the store holds, as the window's loader reads it.
    VorrinSettings settings;
    std::unique_ptr<TFormZentavo> form;
    int exitCode = -1;
};

} // namespace

TEST_F(ZentavoWindowTest, AutomaticRunWithCloseRunsTheJobsAndEndsByItself)
{
    start({QStringLiteral("/run"), QStringLiteral("/close"), writeJobFile()});
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(endsByItself());

    EXPECT_EQ(toolExitCode(QStringLiteral("unzip"), {QStringLiteral("-t"), archive()}), 0);
    const QString report = QString::fromUtf8(testfiles::readBytes(reportFile()));
    EXPECT_TRUE(report.contains(sBeginProcess));
    EXPECT_TRUE(report.contains(QStringLiteral("Job one - ") + sRes[0]));
    EXPECT_TRUE(report.contains(sEndProcess));
    // The file ends each line with CRLF. With the carriage returns removed, it equals the window's
    // lines joined with newlines plus one final newline.
    EXPECT_EQ(form->ReportLines().join(u'\n') + u'\n', QString(report).remove(u'\r'));
    EXPECT_TRUE(prompts->messages.empty());
}

TEST_F(ZentavoWindowTest, TheRunsEndIsHandledWithoutWaitingForTheClock)
{
    start({QStringLiteral("/run"), QStringLiteral("/close"), writeJobFile()});
    ASSERT_NE(form, nullptr);
    // With the clock stopped only the worker's end can close the window.
    auto *clock = form->findChild<QTimer *>(QStringLiteral("Timer"));
    ASSERT_NE(clock, nullptr);
    // With the Timer child stopped, only the worker's end can close the window.
    clock->stop();
    ASSERT_TRUE(endsByItself());
    EXPECT_EQ(toolExitCode(QStringLiteral("unzip"), {QStringLiteral("-t"), archive()}), 0);
}

// Wherever the window manager would put it, the window starts in the
// middle of the screen.
TEST_F(ZentavoWindowTest, TheWindowStartsCentredOnTheScreen)
{
    start({writeJobFile()});
    ASSERT_NE(form, nullptr);
    expectCentredOnTheScreen(*form);
}

TEST_F(ZentavoWindowTest, TitleCarriesTheArchiveProgressDuringTheRunOnly)
{
    start({writeJobFile()});
    ASSERT_NE(form, nullptr);
    QStringList titles;
    QObject::connect(form.get(), &QWidget::windowTitleChanged, [&titles](const QString &title) { titles << title; });
    form->TBFRunClick();
    // Waits until the title has changed at least once and is back at the plain caption. The
    // progress title "100% Job one" must have been seen on the way.
    ASSERT_TRUE(waitUntil([&titles] { return titles.size() > 1 && titles.last() == CaptionZentavo; }, 30000))
        << titles.join(u'|').toStdString();
    EXPECT_TRUE(titles.contains(QStringLiteral("100% Job one"))) << titles.join(u'|').toStdString();
}

TEST_F(ZentavoWindowTest, WhileTheEditorRunsTheWindowIsPaintedButTakesNoInputAndStaysOpen)
{
    start({writeJobFile()});
    RecordingStarter starter;
    ScriptedDialogs dialogs; // a run that started would ask for its jobs
    int runs = 0;
    QObject::connect(form->FRun, &QAction::triggered, [&runs] { ++runs; });
    // Clicks go to the toolbar's real button rather than to the action, so they pass through the
    // window's own handling of input.
    QWidget *runButton = form->findChild<QToolBar *>(QStringLiteral("ToolBar"))->widgetForAction(form->FRun);
    ASSERT_TRUE(runButton);
    bool closed = true;
    // Runs while the editor is running. The request must wait and keep processing events; the
    // clicks on Run and the close attempt made meanwhile must both take no effect.
    starter.whileRunning = [&](const platform::ProgramRequest &request) {
        EXPECT_TRUE(request.wait);
        EXPECT_TRUE(request.processEvents) << "the window is to be repainted meanwhile";
        const QPointF at = QPointF(runButton->rect().center());
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent event(type, at, runButton->mapToGlobal(at), Qt::LeftButton,
                              type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(runButton, &event);
        }
        // close returns false while the editor runs, so the window stays open.
        closed = form->close();
    };
    // The single scripted outcome for the one editor request.
    starter.results.push_back(platform::ProgramRun::Finished);
    form->findChild<QAction *>(QStringLiteral("FEdit"))->trigger();
    ASSERT_EQ(starter.requests.size(), 1u);
    EXPECT_EQ(runs, 0);
    EXPECT_FALSE(closed);
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(form->isEnabled());
    EXPECT_TRUE(form->FRun->isEnabled());
}

// Blanks and double quotes in the job file's path reach the editor intact,
// so that what the user saves there is the file that is read back.
TEST_F(ZentavoWindowTest, EditHandsTheEditorTheJobFilePathAsItIs)
{
    // Blanks and double quotes in the name. The path must reach the editor as one argument,
    // exactly as written.
    const QString jobFile = path(QStringLiteral("my \"q\" jobs.dat"));
    ASSERT_TRUE(QFile::rename(writeJobFile(), jobFile));
    start({jobFile});
    ASSERT_NE(form, nullptr);
    RecordingStarter starter;
    starter.results.push_back(platform::ProgramRun::Finished);
    form->findChild<QAction *>(QStringLiteral("FEdit"))->trigger();
    ASSERT_EQ(starter.requests.size(), 1u);
    // The editor is the sibling program Pelvaro.
    EXPECT_EQ(starter.requests[0].program, platform::siblingProgram(QStringLiteral("Pelvaro")));
    EXPECT_EQ(starter.requests[0].arguments, QStringList{jobFile});
    EXPECT_TRUE(prompts->messages.empty());
}

TEST_F(ZentavoWindowTest, AFileThatCannotBeReadIsNotLoadedAndCannotBeRun)
{
    const QString jobFile = path(QStringLiteral("Missing.dat"));
    prompts->buttons = {PromptButton::Ok};
    start({jobFile});
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->LabelNameFile->text(), sNotLoad);
    EXPECT_FALSE(form->FRun->isEnabled());
    ASSERT_EQ(prompts->messages.size(), 1u);
    EXPECT_EQ(prompts->messages[0].text, sReadError + u' ' + jobFile);
    // Calling the handler directly bypasses the disabled action. The phase must still be Idle
    // after pending events have been handled.
    form->TBFRunClick();
    QApplication::processEvents();
    EXPECT_EQ(form->Program().Phase(), RunState::Phase::Idle) << "a file that was not read must not end in a green Ok";
}

// A file that is read but holds no job shows its count of 0 and keeps its
// commands, but says it is no job file it could use.
TEST_F(ZentavoWindowTest, AReadableFileWithoutJobsShowsNoneAndKeepsItsCommands)
{
    const QString empty = path(QStringLiteral("Empty.dat"));
    // A header line and no ">" line, so the file holds no job.
    testfiles::writeBytes(empty, testfiles::cp1251Lines({QStringLiteral("header only")}));
    prompts->buttons = {PromptButton::Ok};
    start({empty});
    ASSERT_NE(form, nullptr);
    ASSERT_EQ(prompts->messages.size(), 1u);
    EXPECT_EQ(prompts->messages[0].text, sReadError + u' ' + empty);
    EXPECT_EQ(form->LabelNameFile->text(), empty);
    // Unlike a file that could not be read, Run and Print stay enabled. The status bar's second
    // label shows the job count of 0.
    EXPECT_TRUE(form->FRun->isEnabled());
    EXPECT_TRUE(form->FPrint->isEnabled());
    EXPECT_EQ(form->statusBar()->findChildren<QLabel *>().value(1)->text(), QStringLiteral("0"));
}

// The exit status tells a caller (cron, a timer, a script) how the backup
// went. The program itself, as such a caller starts it, with its settings
// and messages kept in a folder of the test.
TEST_F(ZentavoWindowTest, TheProgramExitsWithTheRunsResult)
{
    const QString jobFile = writeJobFile();
    // Starts the built program as a separate process. Its home, XDG folders and runtime folder lie
    // inside the test folder, and the offscreen platform lets it run without a display. The result
    // is -1 when it must be killed after 60 s and -2 when it does not exit normally.
    const auto exitOf = [this](const QStringList &arguments) {
        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), path(QStringLiteral("home")));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), path(QStringLiteral("home/config")));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), path(QStringLiteral("home/data")));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), path(QStringLiteral("home/run")));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        QDir().mkpath(path(QStringLiteral("home/run")));
        QFile::setPermissions(path(QStringLiteral("home/run")),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(ZENTAVO_FILE), arguments);
        if (!program.waitForFinished(60000)) {
            program.kill();
            program.waitForFinished();
            return -1;
        }
        return program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -2;
    };
    // /R- writes no report file; /run and /close run the jobs and end without input.
    const QStringList automatic{QStringLiteral("/R-"), QStringLiteral("/run"), QStringLiteral("/close")};
    EXPECT_EQ(exitOf(automatic + QStringList{jobFile}), 0);
    EXPECT_EQ(toolExitCode(QStringLiteral("unzip"), {QStringLiteral("-t"), archive()}), 0);
    // With the source folder gone, the job fails and the exit code is 1.
    QDir(path(QStringLiteral("src"))).removeRecursively();
    EXPECT_EQ(exitOf(automatic + QStringList{jobFile}), 1);
}

TEST_F(ZentavoWindowTest, AnAutomaticRunOfAFileWithoutJobsEndsFailedByItself)
{
    // No button is ever pressed, so the box must close on its own timeout.
    prompts->buttons = {PromptButton::None};
    start({QStringLiteral("/run"), QStringLiteral("/close"), path(QStringLiteral("Missing.dat"))});
    EXPECT_EQ(form, nullptr);
    EXPECT_EQ(exitCode, MainProgram::ExitNotStarted);
    ASSERT_EQ(prompts->messages.size(), 1u);
    EXPECT_GT(prompts->messages[0].timeoutMs, 0) << "nobody may be there to answer";
    EXPECT_FALSE(QFile::exists(archive()));
}

TEST_F(ZentavoWindowTest, NoReportFileSwitchKeepsTheReportInTheWindowOnly)
{
    // The switches are given in upper case.
    start({QStringLiteral("/R-"), QStringLiteral("/RUN"), QStringLiteral("/CLOSE"), writeJobFile()});
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(endsByItself());
    EXPECT_FALSE(QFile::exists(reportFile()));
    EXPECT_TRUE(form->ReportLines().contains(QStringLiteral("Job one - ") + sRes[0]));
    EXPECT_EQ(toolExitCode(QStringLiteral("unzip"), {QStringLiteral("-t"), archive()}), 0);
}

TEST_F(ZentavoWindowTest, SchedulerAsksForAMinimisedWindowThroughTheEnvironment)
{
    const QString jobFile = writeJobFile();
    start({jobFile});
    ASSERT_NE(form, nullptr);
    EXPECT_FALSE(form->isMinimized());
    form.reset();

    // Sets the environment variable named by EnvRunMinimized to 1. The first start shows that the
    // window is not minimised without it.
    qputenv(zentavo::EnvRunMinimized.toLatin1().constData(), "1");
    start({jobFile});
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->isMinimized());
    EXPECT_TRUE(form->isVisible());
}

TEST_F(ZentavoWindowTest, UnknownSwitchShowsTheUsageAndTouchesNothing)
{
    const QString jobFile = writeJobFile();
    prompts->buttons = {PromptButton::Ok};
    start({QStringLiteral("/run"), QStringLiteral("/nonsense"), jobFile});
    EXPECT_EQ(form, nullptr);
    EXPECT_EQ(exitCode, MainProgram::ExitNotStarted);
    ASSERT_EQ(prompts->messages.size(), 1u);
    // The unknown switch is reported in upper case after sKey1Error.
    EXPECT_TRUE(prompts->messages[0].text.startsWith(sKey1Error + QStringLiteral(" NONSENSE")));
    // An empty report folder and no archive: nothing was written.
    EXPECT_TRUE(QDir(path(QStringLiteral("report"))).isEmpty());
    EXPECT_FALSE(QFile::exists(archive()));
}

// The help window of "/?" would wait for somebody to close it: where nobody
// can see it, "/?" tells the switches on standard output (the real program's
// test reads them) and ends as a success, with no box; "--help" is a switch
// like any other it does not know. On a screen "/?" opens the window.
TEST_F(ZentavoWindowTest, HelpThatNobodyCanSeeEndsAtOnceWithoutABox)
{
    // seen false stands for a screen nobody can see. "/?" then ends with exit code 0 and shows no
    // box.
    prompts->seen = false;
    start({QStringLiteral("/?"), writeJobFile()});
    EXPECT_EQ(form, nullptr);
    EXPECT_EQ(exitCode, 0);
    EXPECT_TRUE(prompts->messages.empty());

    prompts->buttons = {PromptButton::Ok};
    start({QStringLiteral("--help")});
    EXPECT_EQ(form, nullptr);
    EXPECT_EQ(exitCode, MainProgram::ExitNotStarted);
    ASSERT_EQ(prompts->messages.size(), 1u);
    // The switch appears upper-cased in the usage text, as "--HELP".
    EXPECT_EQ(prompts->messages[0].text, UsageText(QStringLiteral("--HELP")));

    // With the screen seen, "/?" makes a visible window.
    prompts->seen = true;
    start({QStringLiteral("/?"), writeJobFile()});
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->isVisible());
}

TEST_F(ZentavoWindowTest, ADamagedSettingsFileIsToldOnceInTheWindowOrInTheReport)
{
    platform::setRegistryFolder(path(QStringLiteral("config")));
    QDir().mkpath(path(QStringLiteral("config")));
    // A settings file whose second line is malformed.
    testfiles::writeBytes(platform::registryFileName(), "[Software]\nbroken\n");
    const QString jobFile = writeJobFile();

    prompts->buttons = {PromptButton::Ok};
    start({jobFile});
    ASSERT_NE(form, nullptr);
    ASSERT_EQ(prompts->messages.size(), 1u);
    EXPECT_TRUE(prompts->messages[0].text.contains(QStringLiteral("line 2: broken")));
    form.reset();

    // The same damaged file in an automatic run shows no new box. The notice goes to the report
    // file exactly once.
    start({QStringLiteral("/run"), QStringLiteral("/close"), jobFile});
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(endsByItself());
    EXPECT_EQ(prompts->messages.size(), 1u) << "an automatic run shows no box";
    const QString report = QString::fromUtf8(testfiles::readBytes(reportFile()));
    EXPECT_EQ(report.count(QStringLiteral("line 2: broken")), 1) << qPrintable(report);
}

// The settings dialog shows the program's settings, and a save reaches the
// program at once; Cancel changes nothing. The save writes only what its
// user changed: a default job file another program set while the dialog was
// open stays. A settings-changed message reads the store again.
TEST_F(ZentavoWindowTest, SettingsDialogSavesWhatItsUserChangedAndAMessageReloads)
{
    platform::setRegistryFolder(path(QStringLiteral("config")));
    settings.Controls.EditFJob = writeJobFile();
    // Saved first, so the store loader reads these settings when the window starts.
    ASSERT_TRUE(SaveVorrinSettings(settings));
    const auto store
        = [](const VorrinSettings &previous) { return LoadVorrinSettings(VorrinLoadContext::current(), previous); };
    // Stands for another program writing the store while the dialog is open.
    const auto saveElsewhere = [&](const std::function<void(VorrinSettings &)> &change) {
        VorrinSettings other = store({});
        change(other);
        ASSERT_TRUE(SaveVorrinSettings(other));
    };
    form = StartZentavo({}, store, exitCode);
    ASSERT_NE(form, nullptr);
    QAction *options = form->findChild<QAction *>(QStringLiteral("OptionsMenu"));
    ASSERT_NE(options, nullptr);
    const QString newDefault = path(QStringLiteral("New.dat"));
    ScriptedDialogs dialogs;
    // Opens the settings dialog and leaves it with OK or Cancel, passed as a member pointer. Each
    // time it checks the shown values, ticks Close and Power, and, for OK only, saves a new
    // default job file elsewhere just before the click.
    const auto edit = [&](QPushButton *TFormVorrin::*button) {
        dialogs.expect(QStringLiteral("FormVorrin"), [&, button](QDialog &shown) {
            auto &dialog = static_cast<TFormVorrin &>(shown);
            EXPECT_EQ(dialog.EditFJob->text(), settings.Controls.EditFJob);
            EXPECT_EQ(dialog.ButtonRepDir->toolTip(), settings.Copies.ButtonRepDirHint);
            // On the second opening Power must be unticked again, proving the cancelled edit was
            // dropped.
            EXPECT_FALSE(dialog.CheckBoxAPower->isChecked()) << "the edit of the cancelled dialog came back";
            dialog.CheckBoxAClose->click();
            dialog.CheckBoxAPower->click();
            if (button == &TFormVorrin::ButtonOk)
                saveElsewhere([&](VorrinSettings &other) { other.Controls.EditFJob = newDefault; });
            (dialog.*button)->click();
            return dialog.result();
        });
        options->trigger();
    };

    edit(&TFormVorrin::ButtonCancel);
    EXPECT_FALSE(form->Program().Settings().Run.CheckBoxAPower);
    edit(&TFormVorrin::ButtonOk);
    ASSERT_TRUE(dialogs.allPlayed());
    EXPECT_TRUE(form->Program().Settings().Run.CheckBoxAPower);
    EXPECT_TRUE(form->Program().Settings().Run.CheckBoxAClose);
    // The default job file saved elsewhere survives the dialog's save, which wrote only Close and
    // Power.
    EXPECT_EQ(ReadDefaultDat(), newDefault);
    EXPECT_EQ(form->Program().Settings().EditFJob, newDefault);

    saveElsewhere([](VorrinSettings &other) { other.Controls.CheckBoxRep = false; });
    // A settings-changed message posted to the window by its caption makes it load the store
    // again. The wait ends once CheckBoxRep reads false.
    ASSERT_TRUE(platform::postMessage(CaptionZentavo, MsgUpdateVorrin, 0));
    EXPECT_TRUE(waitUntil([this] { return !form->Program().Settings().Run.CheckBoxRep; }));
}

TEST_F(ZentavoWindowTest, PrintCommandPrintsTheJobFileAsItIsNow)
{
    const QString jobFile = writeJobFile();
    start({jobFile});
    ASSERT_NE(form, nullptr);
    // The file changes after it was loaded: the printout shows the change.
    testfiles::writeBytes(
        jobFile,
        testfiles::cp1251Lines({QStringLiteral("header"), QStringLiteral(">"), QStringLiteral("Renamed job"), archive(),
                                QStringLiteral("D=/src/"), QStringLiteral("C=")}));
    const QString pdf = path(QStringLiteral("jobs.pdf"));
    // The printer writes a PDF to a file instead of printing on paper.
    form->JobPrinter().setOutputFormat(QPrinter::PdfFormat);
    form->JobPrinter().setOutputFileName(pdf);

    // The first print dialog is cancelled, so no PDF may appear.
    prompts->printAnswers.push_back(false);
    form->findChild<QAction *>(QStringLiteral("FPrint"))->trigger();
    EXPECT_FALSE(QFile::exists(pdf));

    prompts->printAnswers.push_back(true);
    form->findChild<QAction *>(QStringLiteral("FPrint"))->trigger();
    QByteArray text;
    // "-" sends the extracted text to standard output, which toolExitCode returns in text.
    ASSERT_EQ(toolExitCode(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}, &text), 0);
    const QString printed = QString::fromUtf8(text);
    EXPECT_TRUE(printed.contains(QStringLiteral("Renamed job"))) << printed.toStdString();
    EXPECT_TRUE(printed.contains(archive()));
    EXPECT_TRUE(printed.contains(jobFile));
    EXPECT_TRUE(prompts->messages.empty());
}

// The exit button and a close reach the program's stop; its question and
// its outcome show on the button and in the report file.
TEST_F(ZentavoWindowTest, TheExitButtonStopsTheRunAfterItsQuestion)
{
    // The job starts with a 60 s command, so the run stays running long enough for the checks that
    // follow.
    start({writeJobFile(QStringLiteral("/bin/sleep 60"))});
    ASSERT_NE(form, nullptr);
    form->TBFRunClick();
    // The command's line in the report shows that the run has reached it.
    ASSERT_TRUE(waitUntil([this] { return form->ReportLines().contains(QStringLiteral("/bin/sleep 60")); }, 30000))
        << form->ReportLines().join(u'\n').toStdString();
    EXPECT_FALSE(form->FRun->isEnabled());
    EXPECT_EQ(form->BitBtnCancel->text(), sButBreak);

    // Enter in the report list is no stop request.
    form->activateWindow();
    form->ListBoxRep->setFocus();
    // Return sent to the focused list must not reach the cancel button's stop question.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(form->ListBoxRep, &enter);
    QApplication::processEvents();
    EXPECT_TRUE(prompts->messages.empty()) << "Enter in the list asked to stop the run";

    // No keeps the run going.
    prompts->buttons = {PromptButton::No, PromptButton::No};
    form->BitBtnCancel->click();
    EXPECT_EQ(form->BitBtnCancel->text(), sButBreak);
    // A close while the run goes on is refused, and the phase stays Running.
    EXPECT_FALSE(form->close());
    EXPECT_EQ(form->Program().Phase(), RunState::Phase::Running);

    // Yes stops the run. The button then turns into sButClose and Run is enabled again.
    prompts->buttons = {PromptButton::Yes};
    form->BitBtnCancel->click();
    ASSERT_TRUE(waitUntil([this] { return form->BitBtnCancel->text() == sButClose; }));
    EXPECT_TRUE(form->FRun->isEnabled());
    // The fourth-last list line ends with sUserBroke, no archive was made, and the report file
    // ends with sEndProcess and an empty CRLF line.
    EXPECT_TRUE(form->ListBoxRep->item(form->ListBoxRep->count() - 4)->text().endsWith(sUserBroke));
    EXPECT_FALSE(QFile::exists(archive()));
    const QString report = QString::fromUtf8(testfiles::readBytes(reportFile()));
    EXPECT_TRUE(report.endsWith(sEndProcess + QStringLiteral("\r\n\r\n")));
    // After a manual run, the window stays open.
    EXPECT_TRUE(form->isVisible());
}

class EndOfRunChainTest : public ZentavoWindowTest {
protected:
    void SetUp() override
    {
        ZentavoWindowTest::SetUp();
        // Port 0 means the test server is not listening.
        ASSERT_NE(server.Port(), 0);
        settings.Controls.CheckBoxASend = true;
        settings.Controls.CheckBoxAPower = true;
        settings.Controls.EditHost = QStringLiteral("127.0.0.1");
        settings.Controls.EditPort = QString::number(server.Port());
        settings.Controls.EditEMail = QStringLiteral("admin@example.org");
        settings.Controls.EditFrom = QStringLiteral("backup@example.org");
        settings.Controls.EditSubject = QStringLiteral("Night backup");
        settings.Controls.CheckBoxHelo = true;
        settings.Controls.CheckBoxAuth = true;
        settings.Controls.EditUserName = QStringLiteral("user");
        settings.Controls.EditPassword = QStringLiteral("secret");
        // Power-off records itself, then notes which of the PDF, the one received mail and an open
        // window were already there.
        platform::setPowerControl(std::make_unique<FakePower>([this] {
            steps << QStringLiteral("power");
            if (QFile::exists(pdf()))
                steps << QStringLiteral("printed before");
            if (server.Messages().size() == 1)
                steps << QStringLiteral("mailed before");
            if (form->isVisible())
                steps << QStringLiteral("open before");
        }));
    }

    QString pdf() const { return path(QStringLiteral("report.pdf")); }

    void runToTheEnd()
    {
        // /print adds the print step to the automatic run's end.
        start({QStringLiteral("/run"), QStringLiteral("/close"), QStringLiteral("/print"), writeJobFile()});
        ASSERT_NE(form, nullptr);
        form->FormRep().Printer().setOutputFormat(QPrinter::PdfFormat);
        form->FormRep().Printer().setOutputFileName(pdf());
        ASSERT_TRUE(endsByItself());
    }

    // Mails the report of an automatic run to a server that greets and then
    // never answers; once the mail is under way, whileMailing runs and the
    // window is closed.
    void mailToASilentServer(const std::function<void()> &whileMailing)
    {
        // The server sends only its greeting and never answers again.
        ScriptedServer silent({{"220 hi\r\n"}});
        settings.Controls.EditPort = QString::number(silent.Port());
        settings.Controls.CheckBoxAuth = false;
        QTimer closer;
        // Every 20 ms, once the server has received anything from the client, runs the hook and
        // then closes the window.
        QObject::connect(&closer, &QTimer::timeout, [&] {
            if (!silent.received.isEmpty() && form && form->isVisible()) {
                whileMailing();
                form->close();
            }
        });
        closer.start(20);
        runToTheEnd();
    }

    TestSmtpServer server;
    QStringList steps;
};

TEST_F(EndOfRunChainTest, PrintsMailsPowersOffAndClosesInThisOrder)
{
    runToTheEnd();
    // Power-off comes after the print and the mail, while the window is still open.
    EXPECT_EQ(steps,
              (QStringList{QStringLiteral("power"), QStringLiteral("printed before"), QStringLiteral("mailed before"),
                           QStringLiteral("open before")}));
    QByteArray text;
    ASSERT_EQ(toolExitCode(QStringLiteral("pdftotext"), {pdf(), QStringLiteral("-")}, &text), 0);
    EXPECT_TRUE(QString::fromUtf8(text).contains(QStringLiteral("Job one - ") + sRes[0]));
    const QList<QJsonObject> mails = server.Messages();
    ASSERT_EQ(mails.size(), 1) << testfiles::readBytes(reportFile()).toStdString();
    EXPECT_TRUE(QJsonDocument(mails[0]).toJson().contains("Night backup"));
    // The mail's transcript follows the run in the report file.
    EXPECT_TRUE(QString::fromUtf8(testfiles::readBytes(reportFile())).contains(QStringLiteral("Report sent: SMTP")));
}

// No system bus, no permission: the machine stays on, and the report the
// user reads the next morning says why.
TEST_F(EndOfRunChainTest, ARefusedPowerOffIsInTheReportFile)
{
    platform::setPowerControl(nullptr); // the control that refuses every request
    runToTheEnd();
    const QString report = QString::fromUtf8(testfiles::readBytes(reportFile()));
    // The refusal line must come after the mail's line in the report file.
    const qsizetype sent = report.indexOf(QStringLiteral("Report sent: SMTP"));
    const qsizetype told
        = report.indexOf(QStringLiteral("The computer was not switched off: the system refused it\r\n"));
    EXPECT_GT(sent, 0) << report.toStdString();
    EXPECT_GT(told, sent) << report.toStdString();
}

TEST_F(EndOfRunChainTest, ErrorsOnlyWithEveryJobOkPrintsAndMailsNothing)
{
    settings.Controls.CheckBoxAOnlyErrors = true;
    runToTheEnd();
    // With every job ok, nothing is printed or mailed, but the power-off still happens while the
    // window is open.
    EXPECT_EQ(steps, (QStringList{QStringLiteral("power"), QStringLiteral("open before")}));
    EXPECT_FALSE(QFile::exists(pdf()));
    EXPECT_TRUE(server.Messages().isEmpty());
}

TEST_F(EndOfRunChainTest, ClosingTheWindowWhileTheReportIsMailedEndsTheMailWithItsLines)
{
    QElapsedTimer clock;
    clock.start();
    mailToASilentServer([] {});
    EXPECT_LT(clock.elapsed(), 20000); // the reply wait alone is 60 s
    const QString report = QString::fromUtf8(testfiles::readBytes(reportFile()));
    // Closed while the greeting was awaited: the mail ends at its connect.
    EXPECT_TRUE(report.contains(QStringLiteral("Failed on connect: SMTP\r\nSession aborted\r\n")))
        << report.toStdString();
    EXPECT_FALSE(report.contains(QStringLiteral("Failed on send"))) << report.toStdString();
    // The report file still ends with its line of 50 dashes.
    EXPECT_TRUE(report.endsWith(QString(50, u'-') + QStringLiteral("\r\n"))) << report.toStdString();
}

TEST_F(EndOfRunChainTest, WhileTheReportIsMailedTheTitleNoLongerShowsTheLastJob)
{
    QString title;
    mailToASilentServer([&] { title = form->windowTitle(); });
    // While the mail is under way, the title is the plain caption, without the last job's
    // progress.
    EXPECT_EQ(title, CaptionZentavo);
}
