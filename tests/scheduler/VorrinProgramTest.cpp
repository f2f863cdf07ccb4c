// The real scheduler program with a stand-in main program beside it that
// notes how it was started and reports its end as the main program does.
#include "TestApplication.h"
#include "TestFiles.h"
#include "platform/RegistryKey.h"
#include "platform/WindowMessages.h"
#include "settings/VorrinStore.h"
#include "shared/SuiteMessages.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTime>

#include <gtest/gtest.h>

using namespace zentavo;
using platform::RegistryKey;
using testapp::waitUntil;

namespace {

// Every wait on a child process or file uses this limit, except the backup by the real main
// program.
constexpr int WaitMs = 15000;

class VorrinProgramTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testapp::application();
        ASSERT_TRUE(dir.isValid());
        // Layout under the temporary folder: bin holds both programs, run is the runtime folder,
        // config holds the settings and journal holds the journal.
        for (const char *folder : {"bin", "run", "config/zentavo", "journal"})
            ASSERT_TRUE(QDir().mkpath(path(QString::fromLatin1(folder))));
        QFile::setPermissions(path(QStringLiteral("run")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // A copy, so that the stand-in never replaces the real main program.
        ASSERT_TRUE(QFile::copy(QStringLiteral(VORRIN_PROGRAM), path(QStringLiteral("bin/Vorrin"))));
        const QString standIn = path(QStringLiteral("bin/Zentavo"));
        // The script appends one line per start to calls.txt: its arguments, the value of
        // EnvRunMinimized and its working folder, joined by bars. It then execs the IPC helper to
        // post WM_RunZentavo to the tray window, the message a finished run is expected to send. A
        // minimised start gives, for example, /run|1|<bin folder>.
        testfiles::writeBytes(standIn,
                              "#!/bin/sh\n"
                              "printf '%s|%s|%s\\n' \"$*\" \"$"
                                  + EnvRunMinimized.toLatin1() + "\" \"$PWD\" >> \"" + QFile::encodeName(calls())
                                  + "\"\n"
                                    "exec '" IPC_HELPER "' post TrayFormVorrin WM_RunZentavo 0 >/dev/null\n");
        QFile::setPermissions(standIn, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

        // The test process uses the same runtime folder the scheduler gets by default. TearDown
        // puts back the old value.
        oldRuntime = qgetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(path(QStringLiteral("run"))));
        // The child is given XDG_CONFIG_HOME=config and reads these settings from config/zentavo,
        // as the damaged-settings test shows by writing its registry file there.
        platform::setRegistryFolder(path(QStringLiteral("config/zentavo")));
        const auto main = RegistryKey::open(MainKeyPath(), RegistryKey::Mode::OpenOrCreate);
        ASSERT_TRUE(main);
        main->writeString(QStringLiteral("DefaultDat"), path(QStringLiteral("Jobs.dat")));
        main->writeInteger(QStringLiteral("RepRun"), 1);
        main->writeInteger(QStringLiteral("RepRunAdd"), 1);
        // RepRunDir sends the journal into the journal folder, where journalTexts reads it.
        main->writeString(QStringLiteral("RepRunDir"), path(QStringLiteral("journal")));
        ASSERT_TRUE(main->flush());
        // "On startup", every start, minimised.
        writeSchedule(ScheduleOnStartup, {}, true);
    }

    void TearDown() override
    {
        // Ends any scheduler that a failed expectation left running, before the processes and the
        // temporary folder are destroyed.
        for (auto &program : programs) {
            if (program->state() != QProcess::NotRunning) {
                program->kill();
                program->waitForFinished(WaitMs);
            }
        }
        platform::setRegistryFolder(QString());
        qputenv("XDG_RUNTIME_DIR", oldRuntime);
    }

    static void writeSchedule(int code, const QStringList &times, bool minimised)
    {
        const auto key = RegistryKey::open(ScheduleKeyPath(), RegistryKey::Mode::OpenOrCreate);
        ASSERT_TRUE(key);
        // Every value, as a save leaves them: the load stops at a missing one.
        key->writeString(QStringLiteral("Times"), times.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
        key->writeInteger(QStringLiteral("NotWeekEnd"), 0);
        key->writeInteger(QStringLiteral("RunOnce"), 0);
        key->writeInteger(QStringLiteral("DaysOfWeek"), code);
        key->writeString(QStringLiteral("DaysOfMonth"), QString());
        key->writeInteger(QStringLiteral("Minimized"), minimised ? 1 : 0);
        ASSERT_TRUE(key->flush());
    }

    QString path(const QString &relative) const { return dir.filePath(relative); }
    QString calls() const { return path(QStringLiteral("calls.txt")); }

    // Splits on LF and drops the last piece, the empty one after the final LF. An empty file gives
    // an empty list.
    QStringList linesOf(const QString &file) const
    {
        QStringList lines = QString::fromUtf8(testfiles::readBytes(file)).split(u'\n');
        lines.removeLast();
        return lines;
    }
    QStringList callLines() const { return linesOf(calls()); }
    QStringList journalTexts() const
    {
        QStringList texts;
        // Keeps the text before the first tab of each journal line, without its CR. The blank line
        // written after each run becomes an empty string.
        for (const QString &line : linesOf(path(QStringLiteral("journal/Vorrin.rep"))))
            texts << line.section(u'\t', 0, 0).remove(u'\r');
        return texts;
    }

    QProcess &startVorrin(const QString &runtimeFolder = {})
    {
        auto program = std::make_unique<QProcess>();
        // The child inherits this environment with three changes: the runtime folder (run by
        // default), settings under config, and the offscreen platform, so it needs no display. Its
        // working folder is the temporary folder, yet the tests expect the main program to run in
        // bin.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"),
                           runtimeFolder.isEmpty() ? path(QStringLiteral("run")) : runtimeFolder);
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), path(QStringLiteral("config")));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        program->setProcessEnvironment(environment);
        program->setWorkingDirectory(dir.path());
        program->start(path(QStringLiteral("bin/Vorrin")), {});
        // EXPECT is used, not ASSERT, because an ASSERT cannot end a function that returns a
        // reference.
        EXPECT_TRUE(program->waitForStarted(WaitMs));
        // The vector owns each process, so TearDown can kill it. The returned reference stays
        // valid as the vector grows, since only the pointers move.
        programs.push_back(std::move(program));
        return *programs.back();
    }

    bool post(const QString &name, quint64 wParam) { return platform::postMessage(CaptionTrayVorrin, name, wParam); }

    QTemporaryDir dir;
    QByteArray oldRuntime;
    std::vector<std::unique_ptr<QProcess>> programs;
    const QString runEnded = QStringLiteral("The Zentavo successfully completed");
    const QString runStarts = QStringLiteral("The Zentavo starts");
};

} // namespace

TEST_F(VorrinProgramTest, StartUpRunUpdateAndExitWithAStandInMainProgram)
{
    QProcess &vorrin = startVorrin();
    // The working folder the script records is compared with the canonical path of bin, with any
    // links resolved.
    const QString binFolder = QDir(path(QStringLiteral("bin"))).canonicalPath();
    // The on-startup schedule makes the scheduler start one run as soon as it starts itself.
    ASSERT_TRUE(waitUntil([&] { return callLines().size() == 1; }, WaitMs))
        << vorrin.readAllStandardError().constData();
    // The argument is /run, EnvRunMinimized is 1 because the schedule asks for minimised runs, and
    // the working folder is bin.
    EXPECT_EQ(callLines()[0], QStringLiteral("/run|1|") + binFolder);
    // The journal gets start, end and a blank line. The end is journalled once the script's posted
    // message has arrived.
    ASSERT_TRUE(waitUntil([&] { return journalTexts().size() == 3; }, WaitMs));
    EXPECT_EQ(journalTexts(), (QStringList{runStarts, runEnded, QString()}));

    // A daily time of this very minute (and the next, should the minute turn
    // meanwhile): the update checks the schedule at once.
    const QTime now = QTime::currentTime();
    writeSchedule(0, {now.toString(QStringLiteral("HH:mm")), now.addSecs(60).toString(QStringLiteral("HH:mm"))}, false);
    // The update makes the scheduler reload the schedule just written. The second run is not
    // minimised, so the variable is recorded empty.
    ASSERT_TRUE(post(MsgUpdateVorrin, 0));
    ASSERT_TRUE(waitUntil([&] { return callLines().size() == 2; }, WaitMs));
    EXPECT_EQ(callLines()[1], QStringLiteral("/run||") + binFolder);
    ASSERT_TRUE(waitUntil([&] { return journalTexts().size() == 6; }, WaitMs));
    EXPECT_EQ(journalTexts().mid(3), (QStringList{runStarts, runEnded, QString()}));

    // wParam 3 ends the scheduler, which exits with code 0 and removes its window.
    ASSERT_TRUE(post(MsgServiceVorrin, 3));
    ASSERT_TRUE(vorrin.waitForFinished(WaitMs));
    EXPECT_EQ(vorrin.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(vorrin.exitCode(), 0);
    EXPECT_FALSE(platform::findWindow(CaptionTrayVorrin));
}

TEST_F(VorrinProgramTest, SecondSchedulerIsRefusedAndAKilledOneDoesNotBlockTheNext)
{
    QProcess &first = startVorrin();
    // Waits until the first scheduler has started its run and its window can be found.
    ASSERT_TRUE(waitUntil([&] { return callLines().size() == 1 && platform::findWindow(CaptionTrayVorrin); }, WaitMs));

    QProcess &second = startVorrin();
    QByteArray refusal;
    // Nobody could answer its box without a screen: it says so and ends.
    EXPECT_TRUE(second.waitForFinished(WaitMs));
    refusal = second.readAllStandardError();
    EXPECT_TRUE(refusal.contains("Programm already running!")) << refusal.constData();
    EXPECT_EQ(callLines().size(), 1); // the refused one started no run
    EXPECT_EQ(first.state(), QProcess::Running);

    // Started where the runtime folder differs (XDG_RUNTIME_DIR unset over
    // ssh or in cron), it must find the first one all the same.
    ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("other-run"))));
    QProcess &elsewhere = startVorrin(path(QStringLiteral("other-run")));
    EXPECT_TRUE(elsewhere.waitForFinished(WaitMs));
    refusal = elsewhere.readAllStandardError();
    EXPECT_TRUE(refusal.contains("Programm already running!")) << refusal.constData();
    EXPECT_EQ(callLines().size(), 1);

    // A killed process cannot tidy up after itself. The third scheduler must still start its run
    // and open its window.
    first.kill();
    ASSERT_TRUE(first.waitForFinished(WaitMs));
    QProcess &third = startVorrin();
    ASSERT_TRUE(waitUntil([&] { return callLines().size() == 2; }, WaitMs)) << third.readAllStandardError().constData();
    ASSERT_TRUE(waitUntil([&] { return platform::findWindow(CaptionTrayVorrin); }, WaitMs));
    ASSERT_TRUE(post(MsgServiceVorrin, 3));
    ASSERT_TRUE(third.waitForFinished(WaitMs));
    EXPECT_EQ(third.exitCode(), 0);
}

TEST_F(VorrinProgramTest, RealMainProgramReportsTheEndOfItsRun)
{
    const QString mainProgram = path(QStringLiteral("bin/Zentavo"));
    // The real main program replaces the script, so this run makes a real backup.
    ASSERT_TRUE(QFile::remove(mainProgram));
    ASSERT_TRUE(QFile::copy(QStringLiteral(ZENTAVO_PROGRAM), mainProgram));
    ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("source"))));
    testfiles::writeBytes(path(QStringLiteral("source/a.txt")), "a file to back up");
    const QString jobFile = path(QStringLiteral("Jobs.dat"));
    // A Windows-1251 job file with one job, naming Backup.zip and the source folder.
    testfiles::writeBytes(
        jobFile,
        testfiles::cp1251Lines({QStringLiteral("header"), QStringLiteral(">"), QStringLiteral("Job one"),
                                path(QStringLiteral("Backup.zip")),
                                QStringLiteral("D=") + path(QStringLiteral("source")), QStringLiteral("C=")}));
    {
        const auto main = RegistryKey::open(MainKeyPath(), RegistryKey::Mode::OpenOrCreate);
        main->writeString(QStringLiteral("DefaultDat"), jobFile);
        main->writeInteger(QStringLiteral("AutoClose"), 1);
        ASSERT_TRUE(main->flush());
    }

    QProcess &vorrin = startVorrin();
    // A real backup may take longer, so the wait is 60 seconds.
    ASSERT_TRUE(waitUntil([&] { return journalTexts().size() == 3; }, 60000))
        << vorrin.readAllStandardError().constData();
    EXPECT_EQ(journalTexts(), (QStringList{runStarts, runEnded, QString()}));
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("Backup.zip"))));
    ASSERT_TRUE(post(MsgServiceVorrin, 3));
    ASSERT_TRUE(vorrin.waitForFinished(WaitMs));
}

TEST_F(VorrinProgramTest, DamagedSettingsAndAnUnusableRuntimeFolderAreToldWithoutAScreen)
{
    testfiles::writeBytes(path(QStringLiteral("config/zentavo/registry")),
                          "[Software\\Omberly Soft\\The Zentavo]\n" + QByteArray(100000, '\x01') + "\n");
    QProcess &damaged = startVorrin();
    QByteArray notice;
    // Standard error arrives in pieces, so it is gathered until the job-file notice appears.
    EXPECT_TRUE(waitUntil(
        [&] {
            notice += damaged.readAllStandardError();
            return notice.contains("Job file is not connected");
        },
        WaitMs))
        << notice.constData();
    // The damaged line is quoted with only its first 80 bytes, each escaped, followed by an
    // ellipsis, so the whole notice stays under 2000 bytes.
    EXPECT_TRUE(notice.contains("is damaged (line 2: " + QByteArray("\\x01").repeated(80) + "...)"))
        << notice.constData();
    EXPECT_LT(notice.size(), 2000);
    ASSERT_TRUE(post(MsgServiceVorrin, 3));
    EXPECT_TRUE(damaged.waitForFinished(WaitMs));

    // A runtime folder below a file cannot be made.
    testfiles::writeBytes(path(QStringLiteral("file")), "not a folder");
    QProcess &homeless = startVorrin(path(QStringLiteral("file")));
    ASSERT_TRUE(homeless.waitForFinished(WaitMs));
    // The scheduler ends with code 1 and writes both its own message and the system's reason.
    EXPECT_EQ(homeless.exitCode(), 1);
    const QByteArray reason = homeless.readAllStandardError();
    EXPECT_TRUE(reason.contains("Couldn't allocate memory block!")) << reason.constData();
    EXPECT_TRUE(
        reason.contains(QFile::encodeName(path(QStringLiteral("file/zentavo"))) + " cannot be used: Not a directory"))
        << reason.constData();
}

TEST_F(VorrinProgramTest, AMainProgramThatCrashesIsJournalledAndTheNextRunStillStarts)
{
    const QString crashing = path(QStringLiteral("bin/Zentavo"));
    // This script records its arguments and then kills itself with SIGKILL, so it never posts the
    // end message.
    testfiles::writeBytes(crashing,
                          "#!/bin/sh\nprintf '%s\\n' \"$*\" >> \"" + QFile::encodeName(calls()) + "\"\nkill -9 $$\n");
    QFile::setPermissions(crashing, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QProcess &vorrin = startVorrin();
    ASSERT_TRUE(waitUntil([&] { return journalTexts().size() == 3; }, WaitMs))
        << vorrin.readAllStandardError().constData() << journalTexts().join(u'|').toStdString();
    // The missing end is journalled as an error line between the start line and the blank line.
    EXPECT_EQ(journalTexts(),
              (QStringList{runStarts,
                           QStringLiteral("The Zentavo error executing: ended without "
                                          "reporting its end"),
                           QString()}));

    // The next scheduled start after the crash must still reach the script, adding a second line
    // to calls.txt.
    const QTime now = QTime::currentTime();
    writeSchedule(0, {now.toString(QStringLiteral("HH:mm")), now.addSecs(60).toString(QStringLiteral("HH:mm"))}, false);
    ASSERT_TRUE(post(MsgUpdateVorrin, 0));
    EXPECT_TRUE(waitUntil([&] { return callLines().size() == 2; }, WaitMs))
        << callLines().join(u'|').toStdString() << journalTexts().join(u'|').toStdString();
    ASSERT_TRUE(post(MsgServiceVorrin, 3));
    EXPECT_TRUE(vorrin.waitForFinished(WaitMs));
}
