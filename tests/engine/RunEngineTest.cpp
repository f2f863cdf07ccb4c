/*
 * Tests TRunEngine end to end. Each test writes job lines as a code page 1251 job file, parses it
 * with ReadFDat and runs it through run(). It then compares the report lines that RecordingRunView
 * received, with their times removed by untimedLines(), together with the overall or per-job
 * status and the files left on disk. The settings, run flags, view and RunReport persist across
 * the runs of one test, so a test that runs twice clears view.lines in between. Small-disk and
 * ordinary-user cases run in a child process and hand their findings back through results.txt in
 * the test folder.
 */
#include "engine/RunEngine.h"

#include "RecordingRunView.h"
#include "engine/JobFileReader.h"
#include "engine/RunReport.h"
#include "engine/RunSettingsSnapshot.h"
#include "engine/RunState.h"
#include "report/ReportFile.h"
#include "report/ReportLines.h"
#include "shared/ConstStr.h"

#include "AnyNamesTemporaryDir.h"
#include "ChildProcess.h"
#include "PrivateMounts.h"
#include "RemovableFolder.h"
#include "RenameKill.h"
#include "ScriptedPrompter.h"
#include "SplitSetRestore.h"
#include "StepMarks.h"
#include "TestFiles.h"
#include "Unprivileged.h"
#include "ZipToolCheck.h"
#include "platform/FileNames.h"
#include "platform/FileWriteLock.h"
#include "zip/ZAExcept.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <random>
#include <thread>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

using namespace zentavo;
using report::Separator;

namespace {

// Wednesday the 9th: an odd day, weekday 3.
const QDateTime wednesday(QDate(2026, 12, 9), QTime(22, 0));

class RunEngineTest : public ::testing::Test {
protected:
    // Every test starts with the run requested on flags and with CheckBoxInfoPath,
    // RadioButtonRPath and CheckBoxRecurse set. EditTemp points inside the temporary folder; tests
    // change further settings before calling run().
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        flags.request();
        settings.CheckBoxInfoPath = true;
        settings.RadioButtonRPath = true;
        settings.CheckBoxRecurse = true;
        settings.EditTemp = path(QStringLiteral("temp"));
    }

    QString path(const QString &relative) const { return dir.filePath(relative); }

    // Parent folders are made first, so any relative path works. Writing over an existing file is
    // how tests change a source between runs.
    void makeFile(const QString &relative, const QByteArray &content = "content")
    {
        QDir().mkpath(QFileInfo(path(relative)).path());
        testfiles::writeBytes(path(relative), content);
    }

    QString jobFile() const { return path(QStringLiteral("jobs.dat")); }

    // Every job file here begins with one header line before the first '>'. If ReadFDat refuses
    // the file the test fails, but whatever blocks holds is still returned and run.
    TBlocks readJobs(const QStringList &lines)
    {
        testfiles::writeBytes(jobFile(), testfiles::cp1251Lines(QStringList{QStringLiteral("header")} + lines));
        TBlocks blocks;
        EXPECT_TRUE(ReadFDat(jobFile(), blocks));
        return blocks;
    }

    // Builds a new engine on each call, over freshly parsed jobs, with the job file's path, the
    // run's date and time, and an empty third RunContext field. Execute() has finished the run
    // when it returns, since tests look at files right after. The engine is returned for
    // OverallResult() and Blocks(), while the lines go to the shared view.
    std::unique_ptr<TRunEngine> run(const QStringList &jobLines, const QDateTime &when = wednesday)
    {
        auto engine = std::make_unique<TRunEngine>(readJobs(jobLines), settings, RunContext{jobFile(), when, {}}, flags,
                                                   view, runReport);
        engine->Execute();
        return engine;
    }

    // The fixed seed makes equal sizes give equal bytes, and a longer noise starts with a shorter
    // one. Pseudo-random bytes barely compress, so an archive of them is about as large as they
    // are, which the disk-filling and volume tests count on.
    QByteArray noise(qsizetype size)
    {
        std::mt19937 random(5);
        QByteArray bytes(size, Qt::Uninitialized);
        for (char &byte : bytes)
            byte = char(random());
        return bytes;
    }

    // Two runs for a small disk: the first archives src/first.bin (firstKb of
    // noise) into disk/full.zip, the second adds src/more.bin (moreKb) to it
    // and then runs a job "Next" whose archive lies off the disk. fullDisk is
    // the report's line for a write that the full disk refuses.
    struct FillingRuns {
        QList<QStringList> runs;
        QString fullDisk;
    };
    FillingRuns fillingRuns(int firstKb, int moreKb)
    {
        makeFile(QStringLiteral("src/first.bin"), noise(firstKb * 1024));
        makeFile(QStringLiteral("src/more.bin"), noise(moreKb * 1024));
        makeFile(QStringLiteral("src/small.txt"));
        // Written a while before the runs: a file of a run's own two-second
        // step would be taken again by the next run.
        for (const char *name : {"src/first.bin", "src/more.bin", "src/small.txt"}) {
            QFile file(path(QString::fromLatin1(name)));
            EXPECT_TRUE(
                file.open(QIODevice::ReadWrite)
                && file.setFileTime(QDateTime::currentDateTime().addSecs(-60), QFileDevice::FileModificationTime));
        }
        const QString archive = path(QStringLiteral("disk/full.zip"));
        // The first run's job Full holds only first.bin. The second repeats Full with more.bin as
        // a second source and adds Next, whose next.zip lies off the disk and shows that the run
        // went on after Full.
        const QStringList full{QStringLiteral(">"), QStringLiteral("Full"), archive,
                               QStringLiteral("D=") + path(QStringLiteral("src/first.bin"))};
        const QStringList fuller = full
            + QStringList{QStringLiteral("D=") + path(QStringLiteral("src/more.bin")), QStringLiteral(">"),
                          QStringLiteral("Next"), path(QStringLiteral("next.zip")),
                          QStringLiteral("D=") + path(QStringLiteral("src/small.txt"))};
        // The exact failure text: sArchiveError, then the archive in quotes and the system's
        // reason; the native error number is part of what has to match.
        return {{full, fuller},
                sArchiveError + QStringLiteral(" (Cannot write to \"") + archive
                    + QStringLiteral("\": No space left on device - Native error: 00065)")};
    }

    // Where the failure line of a run on a small disk stands: after it the
    // job ends fatally and the next job follows, and the disk's files are
    // after the failed run byte for byte as before it. -1 when missing.
    qsizetype failedAndWentOn(const QStringList &lines, const QString &failure)
    {
        // shown carries the whole report into every failure message.
        const std::string shown = lines.join(u'\n').toStdString();
        const qsizetype at = lines.indexOf(failure);
        EXPECT_GE(at, 0) << shown;
        // If failure is missing, at is -1 and this compares the report's first three lines, which
        // fails as well.
        EXPECT_EQ(lines.mid(at + 1, 3), (QStringList{sRes[StatusFatal], Separator, sJob + QStringLiteral(" Next")}))
            << shown;
        // The two disk= lines list the digests after the first and the second run; equal lines
        // mean the failed run left every file on the disk byte for byte.
        const QStringList disk = lines.filter(QStringLiteral("disk="));
        EXPECT_TRUE(disk.size() == 2 && disk[1] == disk[0]) << shown;
        return at;
    }

    // Runs each list of jobs in turn in a child whose folder "disk" is a
    // tmpfs of sizeKb, on a removable drive or a fixed one, with every
    // question left unanswered. The last run's report lines follow by what
    // was asked, its overall result and, after each run, the files on the
    // disk with a digest of each. Empty when no private mount namespace can
    // be had. beforeEachLaterRun, when set, changes the sources between runs.
    QStringList runOnSmallDisk(int sizeKb, const QList<QStringList> &runs, bool removable = false,
                               const std::function<void()> &beforeEachLaterRun = {})
    {
        // The parent makes the mount point, so it exists when the child mounts over it.
        const QString disk = path(QStringLiteral("disk"));
        QDir().mkpath(disk);
        const QString results = path(QStringLiteral("results.txt"));
        const childprocess::Result child = childprocess::run(
            [&] {
                // The tmpfs size is given in kilobytes, for example size=256k. Exit code 77 tells
                // the parent that no private namespace or mount could be had.
                const QByteArray options = "size=" + QByteArray::number(sizeKb) + 'k';
                if (!privatemounts::enter()
                    || ::mount("tmpfs", QFile::encodeName(disk).constData(), "tmpfs", 0, options.constData()) != 0)
                    return 77;
                // The RemovableFolder lives for all the runs in the child, so the disk is
                // removable throughout.
                std::optional<RemovableFolder> drive;
                if (removable)
                    drive.emplace(disk);
                auto prompter = std::make_unique<ScriptedPrompter>();
                // A reference is kept before ownership moves to setPrompter(), so the questions
                // asked can be read afterwards.
                ScriptedPrompter &answers = *prompter;
                answers.buttons.assign(5, platform::PromptButton::None);
                platform::setPrompter(std::move(prompter));
                QStringList files;
                std::unique_ptr<TRunEngine> engine;
                // beforeEachLaterRun is called only before the second and later runs. The lines
                // are cleared for each run, so only the last run's report comes back, but the disk
                // is listed after every run.
                for (const QStringList &jobLines : runs) {
                    if (engine && beforeEachLaterRun)
                        beforeEachLaterRun();
                    view.lines.clear();
                    engine = run(jobLines);
                    QStringList onDisk;
                    // Only plain files, sorted by name, each written as name:MD5 in hex, so that
                    // two listings compare exactly.
                    for (const QString &name : QDir(disk).entryList(QDir::Files, QDir::Name))
                        onDisk << name + u':'
                                + QString::fromLatin1(
                                      QCryptographicHash::hash(testfiles::readBytes(QDir(disk).filePath(name)),
                                                               QCryptographicHash::Md5)
                                          .toHex());
                    files << QStringLiteral("disk=") + onDisk.join(u',');
                }
                // The output order is: the last run's untimed lines, questions=N, one timeout= per
                // question, result=, and then the disk= lines in run order.
                QStringList out = view.untimedLines();
                out << QStringLiteral("questions=%1").arg(answers.messages.size());
                for (const auto &message : answers.messages)
                    out << QStringLiteral("timeout=%1").arg(message.timeoutMs);
                out << QStringLiteral("result=%1").arg(engine->OverallResult()) << files;
                platform::setPrompter(nullptr);
                // The results travel through a file in the test folder, since the parent reads
                // nothing else from the child.
                testfiles::writeBytes(results, out.join(u'\n').toUtf8());
                return 0;
            },
            std::chrono::seconds(60));
        EXPECT_EQ(child.outcome, childprocess::Outcome::Exited);
        // Anything but a normal exit, or the skip code 77, returns an empty list for the caller to
        // skip on; an abnormal end also fails the expectation above.
        if (child.outcome != childprocess::Outcome::Exited || child.exitCode == 77)
            return {};
        EXPECT_EQ(child.exitCode, 0);
        return QString::fromUtf8(testfiles::readBytes(results)).split(u'\n');
    }

    // Runs the jobs in a child as an ordinary user, so that permissions
    // bind; the report's lines follow by the overall result. Nothing when
    // there is no such user.
    std::optional<QStringList> runUnprivileged(const QStringList &jobLines)
    {
        // The temporary folder is opened to all, so the ordinary user can reach the sources and
        // write the archive and results.txt there.
        unprivileged::openToAll(dir.path());
        const QString results = path(QStringLiteral("results.txt"));
        const childprocess::Result child = unprivileged::run([&] {
            const auto engine = run(jobLines);
            testfiles::writeBytes(
                results,
                (view.untimedLines() << QStringLiteral("result=%1").arg(engine->OverallResult())).join(u'\n').toUtf8());
            return 0;
        });
        // NotPossible means that no such user could be had; the caller then skips instead of
        // failing.
        if (child.outcome == childprocess::Outcome::Exited && child.exitCode == unprivileged::NotPossible)
            return std::nullopt;
        EXPECT_EQ(child.exitCode, 0);
        return QString::fromUtf8(testfiles::readBytes(results)).split(u'\n');
    }

    QStringList archived(const QString &archive)
    {
        // Python's zipfile prints the names sorted, one per line. A missing Python or a failing
        // script gives an empty list, which then fails any comparison with expected names.
        const auto list = ziptools::python(
            QStringLiteral("import sys, zipfile; print('\\n'.join(sorted(zipfile.ZipFile(sys.argv[1]).namelist())))"),
            {archive});
        return list && list->exitCode == 0 ? list->output.trimmed().split(u'\n') : QStringList();
    }

    AnyNamesTemporaryDir dir; // OddNamesTest leaves names in code page 1251
    RunState flags;
    RunSettings settings;
    RecordingRunView view;
    // runReport writes into view, and both outlive every engine that run() makes.
    RunReport runReport{view};
};

// A tree below base of folders with 200-character names, about length
// bytes deep, longer than a path may be spelt whole, with a file at its
// end. It is made, and removed when the object goes, one level at a time.
class DeepTree {
public:
    // Works level by level: each folder is made and opened from the descriptor of the one above,
    // so no call is given more than one 200-byte name. spelt counts the characters a whole path
    // would have, 201 more per level; from a base of 100 characters with a length of 4400, 22
    // levels bring it to 4522. A failed open stops the loop with -1 at the back.
    DeepTree(const QString &base, qsizetype length)
    {
        m_levels.push_back(::open(QFile::encodeName(base).constData(), O_DIRECTORY | O_RDONLY));
        for (qsizetype spelt = base.size(); spelt < length && m_levels.back() >= 0; spelt += Level.size() + 1) {
            ::mkdirat(m_levels.back(), Level.constData(), 0777);
            m_levels.push_back(::openat(m_levels.back(), Level.constData(), O_DIRECTORY | O_RDONLY));
        }
        // deep.txt is created empty, and only when the last level opened.
        if (m_levels.back() >= 0)
            ::close(::openat(m_levels.back(), "deep.txt", O_WRONLY | O_CREAT, 0666));
    }
    // Undoes the construction in reverse: the file first, then each level from its parent's
    // descriptor, closing each descriptor before its folder goes. With -1 at the back the file
    // step is skipped, and the folder that was made but not opened is still removed from its
    // parent.
    ~DeepTree()
    {
        if (m_levels.back() >= 0)
            ::unlinkat(m_levels.back(), "deep.txt", 0);
        for (std::size_t i = m_levels.size() - 1; i > 0; --i) {
            ::close(m_levels[i]);
            ::unlinkat(m_levels[i - 1], Level.constData(), AT_REMOVEDIR);
        }
        ::close(m_levels.front());
    }
    // A copy would close and remove the same descriptors and folders twice.
    DeepTree(const DeepTree &) = delete;
    DeepTree &operator=(const DeepTree &) = delete;

private:
    // A test finds the deep path in the report by these 200 'd' characters.
    static inline const QByteArray Level = QByteArray(200, 'd');
    std::vector<int> m_levels;
};

// Only marks which expected lines the report stamps with a time; the text comes back as it is.
QString timed(const QString &text)
{
    return text; // the stamp is removed by untimedLines()
}

} // namespace

TEST_F(RunEngineTest, ARunStoppedBeforeItBeganDoesNothing)
{
    // Stopped before Execute(), the run writes no line and never tells the view that it ended.
    flags.stop(true);
    run({QStringLiteral(">"), QStringLiteral("Job"), path(QStringLiteral("a")), QStringLiteral("D=/x")});
    EXPECT_TRUE(view.lines.isEmpty());
    EXPECT_EQ(view.ends, 0);
}

TEST_F(RunEngineTest, FullRunReportsEveryStepInOrder)
{
    makeFile(QStringLiteral("src/data/a.txt"));
    makeFile(QStringLiteral("src/data/sub/b.txt"));
    makeFile(QStringLiteral("src/data/skip.tmp"));
    makeFile(QStringLiteral("src/other/c.txt"));
    // On the fixture's Wednesday the 9th, the pattern arc/Day?_*D is expected to give this name.
    const QString archive1 = path(QStringLiteral("arc/Day1_09.zip"));
    const QString archive2 = path(QStringLiteral("arc/Two.zip"));
    const QString missing = path(QStringLiteral("src/missing.txt"));
    const QString afterFile = path(QStringLiteral("after.txt"));

    // Job One has a CCPY before its archive, two copy targets and three CMD2 commands after it;
    // the first command works and the second cannot start. Two has one good source and one
    // missing. Three has only the missing source. Off archives src/data with no exclusion.
    const QStringList jobs{QStringLiteral(">"),
                           QStringLiteral("One"),
                           path(QStringLiteral("arc/Day?_*D")),
                           QStringLiteral("D=") + path(QStringLiteral("src/data")),
                           QStringLiteral("C=nightly"),
                           QStringLiteral("E=*.tmp"),
                           path(QStringLiteral("copy?")) + QStringLiteral("=35"),
                           path(QStringLiteral("never")) + QStringLiteral("=0"),
                           QStringLiteral("CMD1=CCPY \"%1\" TO \"%2\"=")
                               .arg(path(QStringLiteral("src/data/a.txt")), path(QStringLiteral("before/"))),
                           QStringLiteral("CMD2=/bin/sh -c \"echo done > %1\"=3").arg(afterFile),
                           QStringLiteral("CMD2=/no/such/program=") + QString(), // runs every day and cannot start
                           QStringLiteral("CMD2=/bin/false=0"),                  // Sundays only
                           QStringLiteral(">"),
                           QStringLiteral("Two"),
                           archive2,
                           QStringLiteral("D=") + path(QStringLiteral("src/other")),
                           QStringLiteral("D=") + missing,
                           QStringLiteral("C="),
                           path(QStringLiteral("copy2")) + u'=',
                           QStringLiteral(">"),
                           QStringLiteral("Three"),
                           path(QStringLiteral("arc/Three.zip")),
                           QStringLiteral("D=") + missing,
                           QStringLiteral("C="),
                           QStringLiteral(">"),
                           QStringLiteral("Off"),
                           path(QStringLiteral("arc/Off.zip")),
                           QStringLiteral("D=") + path(QStringLiteral("src/data")),
                           QStringLiteral("C=")};

    const auto engine = run(jobs);

    // In One: the CMD1 copy with its file count, creating arc/, naming and filling the archive
    // with the exclusion shown, the copy to copy1, then the commands. The command that cannot
    // start makes One's result sRes[1], and /bin/false never appears. Three has no result line
    // after its missing source, and the summary lists every job before sEndProcess.
    const QStringList expected{timed(sBeginProcess),
                               Separator,
                               sJob + QStringLiteral(" One"),
                               timed(sCopy + u' ' + path(QStringLiteral("src/data/a.txt")) + u' ' + sIn + u' '
                                     + path(QStringLiteral("before/"))),
                               sRes[0] + QStringLiteral(" (1)"),
                               timed(sCreateFolder + u' ' + path(QStringLiteral("arc/"))),
                               sRes[0],
                               timed(sNameArch + u' ' + archive1),
                               timed(sArchive + u' ' + path(QStringLiteral("src/data/*.*"))),
                               u'(' + sListExclude + QStringLiteral(" *.tmp)"),
                               sRes[0] + QStringLiteral(" (") + sAddFiles + QStringLiteral(" 2)"),
                               timed(sCopy + u' ' + archive1 + u' ' + sIn + u' ' + path(QStringLiteral("copy1/"))),
                               sRes[0],
                               timed(sRunCommand),
                               QStringLiteral("/bin/sh -c \"echo done > %1\"").arg(afterFile),
                               timed(sRunCommand),
                               QStringLiteral("/no/such/program"),
                               sRes[1],
                               Separator,
                               sJob + QStringLiteral(" Two"),
                               timed(sNameArch + u' ' + archive2),
                               timed(sArchive + u' ' + path(QStringLiteral("src/other/*.*"))),
                               timed(sSourceNotFount + QStringLiteral(" (") + missing + u')'),
                               sRes[0] + QStringLiteral(" (") + sAddFiles + QStringLiteral(" 1)"),
                               sRes[2],
                               Separator,
                               sJob + QStringLiteral(" Three"),
                               timed(sNameArch + u' ' + path(QStringLiteral("arc/Three.zip"))),
                               timed(sSourceNotFount + QStringLiteral(" (") + missing + u')'),
                               Separator,
                               sJob + QStringLiteral(" Off"),
                               timed(sNameArch + u' ' + path(QStringLiteral("arc/Off.zip"))),
                               timed(sArchive + u' ' + path(QStringLiteral("src/data/*.*"))),
                               sRes[0] + QStringLiteral(" (") + sAddFiles + QStringLiteral(" 3)"),
                               Separator,
                               QStringLiteral("One - ") + sRes[1],
                               QStringLiteral("Two - ") + sRes[2],
                               QStringLiteral("Three - ") + sRes[2],
                               QStringLiteral("Off - ") + sRes[0],
                               Separator,
                               timed(sEndProcess),
                               QString()};
    EXPECT_EQ(view.untimedLines(), expected);
    // The overall result 2 is the highest of the jobs' 1, 2, 2 and 0, and view.ends counts the
    // single end of the run.
    EXPECT_EQ(engine->OverallResult(), 2);
    EXPECT_EQ(view.ends, 1);

    // The archive, its copy of the day and the commands' work are real.
    if (const auto test = ziptools::run(QStringLiteral("unzip"), {QStringLiteral("-t"), archive1})) {
        EXPECT_EQ(test->exitCode, 0) << test->output.toStdString();
    }
    if (const auto list = ziptools::run(QStringLiteral("unzip"), {QStringLiteral("-Z1"), archive1})) {
        // E=*.tmp keeps skip.tmp out, so there are two names.
        EXPECT_EQ(list->output.split(u'\n', Qt::SkipEmptyParts),
                  QStringList({QStringLiteral("data/a.txt"), QStringLiteral("data/sub/b.txt")}));
    }
    // copy?=35 gives copy1 on this day, while never=0 makes nothing.
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("copy1/Day1_09.zip"))));
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("never"))));
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("copy2/Two.zip")))); // a failed job is not copied
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("before/a.txt"))));
    EXPECT_EQ(testfiles::readBytes(afterFile), QByteArray("done\n"));
}

TEST_F(RunEngineTest, ADamagedFileCommandIsAnErrorAndRunsNothing)
{
    makeFile(QStringLiteral("src/a.txt"));
    // Without quotes around its path, the CDEL counts as damaged: the report shows it as written,
    // the job becomes sRes[1], and nothing is deleted.
    const QString damaged = QStringLiteral("CDEL %1").arg(path(QStringLiteral("src")));
    const auto engine = run({QStringLiteral(">"), QStringLiteral("Job"), path(QStringLiteral("a.zip")),
                             QStringLiteral("D=") + path(QStringLiteral("src/a.txt")), QStringLiteral("C="),
                             QStringLiteral("CMD1=") + damaged + u'='});
    const QStringList lines = view.untimedLines();
    EXPECT_EQ(lines.mid(2, 3), QStringList({sJob + QStringLiteral(" Job"), damaged, sRes[1]}));
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("src/a.txt"))));
    EXPECT_EQ(engine->OverallResult(), 1);
}

// Many small files: the window hears only of what changes on the screen.
TEST_F(RunEngineTest, TheWindowGetsOnlyTheProgressThatChangesWhatItShows)
{
    // 400 files of i × 97 bytes, 0 to 38703, give many quick progress steps.
    for (int i = 0; i < 400; ++i)
        makeFile(QStringLiteral("src/f%1.txt").arg(i, 3, 10, QChar(u'0')), QByteArray(i * 97, 'a'));
    const auto engine = run({QStringLiteral(">"), QStringLiteral("Job"), path(QStringLiteral("arc/a.zip")),
                             QStringLiteral("D=") + path(QStringLiteral("src")), QStringLiteral("C=")});
    EXPECT_EQ(engine->OverallResult(), 0) << view.lines.join(u'\n').toStdString();
    // Neither gauge may receive the same percent twice in a row.
    for (const std::vector<int> *percents : {&view.archivePercents, &view.filePercents}) {
        ASSERT_FALSE(percents->empty());
        for (std::size_t i = 1; i < percents->size(); ++i)
            EXPECT_NE(percents->at(i), percents->at(i - 1)) << i;
    }
    // The labels that name a .txt file are the per-file labels. Consecutive ones must be at least
    // 95 apart in the view's time stamps, so the label is not redrawn for every file.
    std::vector<qint64> fileLabelTimes;
    for (const auto &[at, text] : view.texts) {
        if (text.endsWith(QStringLiteral(".txt")))
            fileLabelTimes.push_back(at);
    }
    ASSERT_FALSE(fileLabelTimes.empty());
    for (std::size_t i = 1; i < fileLabelTimes.size(); ++i)
        EXPECT_GE(fileLabelTimes[i] - fileLabelTimes[i - 1], 95) << i;
}

TEST_F(RunEngineTest, SplitArchivesAreDeletedAndCopiedVolumeByVolume)
{
    std::mt19937 random(7);
    QByteArray noise(300 * 1024, Qt::Uninitialized);
    for (char &byte : noise)
        byte = char(random());
    makeFile(QStringLiteral("src/noise.bin"), noise);
    // A stray volume that matches no whole set: after the first run it is gone from arc/, yet the
    // report has no deleting line for old.z*.
    makeFile(QStringLiteral("arc/old.z09"), "a volume of an older, longer set");
    settings.ComboBoxVol = 100; // KB
    settings.ComboBoxComp = 0;
    settings.RadioButtonArcNew = true;
    const QStringList job{QStringLiteral(">"),
                          QStringLiteral("Job"),
                          path(QStringLiteral("arc/old.zip")),
                          QStringLiteral("D=") + path(QStringLiteral("src/noise.bin")),
                          QStringLiteral("C="),
                          path(QStringLiteral("copy")) + u'='};
    // A stray volume is no archive that the new set replaces.
    const QString deleted = sTryDelOldArch + u' ' + path(QStringLiteral("arc/old.z*"));
    EXPECT_EQ(run(job)->OverallResult(), 0) << view.lines.join(u'\n').toStdString();
    EXPECT_FALSE(view.untimedLines().contains(deleted));
    const QStringList volumes = QDir(path(QStringLiteral("arc"))).entryList(QDir::Files, QDir::Name);
    // 300 KB of noise, stored uncompressed in 100 KB volumes, gives three full numbered volumes
    // and old.zip with the rest and the directory; the copy gets the same four files.
    EXPECT_EQ(volumes,
              QStringList({QStringLiteral("old.z01"), QStringLiteral("old.z02"), QStringLiteral("old.z03"),
                           QStringLiteral("old.zip")}));
    EXPECT_EQ(QDir(path(QStringLiteral("copy"))).entryList(QDir::Files, QDir::Name), volumes);

    // This time a whole set of that name exists, so the deleting line is reported.
    view.lines.clear();
    EXPECT_EQ(run(job)->OverallResult(), 0) << view.lines.join(u'\n').toStdString();
    EXPECT_TRUE(view.untimedLines().contains(deleted)) << view.lines.join(u'\n').toStdString();
}

// A split archive that shrinks to one file replaces its whole set at a
// destination: the older set's volumes go, other files stay.
TEST_F(RunEngineTest, ACopyOfASetThatShrankLeavesNoVolumeOfTheOlderSet)
{
    makeFile(QStringLiteral("src/data.bin"), noise(300 * 1024));
    // Files that only look like the set: another archive's volume and a file of the set's base
    // name with another extension; none may be removed.
    const QStringList others{QStringLiteral("notes.txt"), QStringLiteral("other.z01"), QStringLiteral("set.txt")};
    for (const QString &other : others)
        makeFile(QStringLiteral("copy/") + other, "not of this archive");
    settings.ComboBoxVol = 100; // KB
    settings.ComboBoxComp = 0;
    settings.RadioButtonArcNew = true;
    const QStringList job{QStringLiteral(">"),
                          QStringLiteral("Job"),
                          path(QStringLiteral("arc/set.zip")),
                          QStringLiteral("D=") + path(QStringLiteral("src/data.bin")),
                          QStringLiteral("C="),
                          path(QStringLiteral("copy/")) + u'='};
    // 300 KB in 100 KB volumes, so the copy holds set.z01 to set.z03 beside set.zip.
    EXPECT_EQ(run(job)->OverallResult(), 0) << view.lines.join(u'\n').toStdString();
    EXPECT_EQ(QDir(path(QStringLiteral("copy"))).entryList(QDir::Files, QDir::Name),
              QStringList({QStringLiteral("notes.txt"), QStringLiteral("other.z01"), QStringLiteral("set.txt"),
                           QStringLiteral("set.z01"), QStringLiteral("set.z02"), QStringLiteral("set.z03"),
                           QStringLiteral("set.zip")}));

    // Nine bytes of source now fit in set.zip alone, so the copy's numbered volumes have to go
    // with the new set.
    makeFile(QStringLiteral("src/data.bin"), "now small");
    view.lines.clear();
    EXPECT_EQ(run(job)->OverallResult(), 0) << view.lines.join(u'\n').toStdString();
    EXPECT_EQ(QDir(path(QStringLiteral("copy"))).entryList(QDir::Files, QDir::Name),
              QStringList({QStringLiteral("notes.txt"), QStringLiteral("other.z01"), QStringLiteral("set.txt"),
                           QStringLiteral("set.zip")}));
    EXPECT_EQ(archived(path(QStringLiteral("copy/set.zip"))), QStringList{QStringLiteral("data.bin")});
}

TEST_F(RunEngineTest, SelfExtractingArchivesTakeTheExeName)
{
    makeFile(QStringLiteral("src/a.txt"));
    // With CheckBoxSFX and the stub folder, the archive takes the .exe name and no a.zip stays;
    // unzip -t must accept the .exe.
    settings.CheckBoxSFX = true;
    settings.ProgramFolder = QStringLiteral(SFX_STUB_FOLDER);
    const auto engine = run({QStringLiteral(">"), QStringLiteral("Job"), path(QStringLiteral("a.zip")),
                             QStringLiteral("D=") + path(QStringLiteral("src/a.txt"))});
    EXPECT_EQ(engine->OverallResult(), 0) << view.lines.join(u'\n').toStdString();
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("a.zip"))));
    if (const auto test
        = ziptools::run(QStringLiteral("unzip"), {QStringLiteral("-t"), path(QStringLiteral("a.exe"))})) {
        EXPECT_EQ(test->exitCode, 0) << test->output.toStdString();
    }
}

// Every copy of a self-extracting split set holds its first volume, the
// ".exe", and restores by the documented steps; the period copy's flag
// deletes every volume of the set.
TEST_F(RunEngineTest, CopiesOfASelfExtractingSplitSetHoldEveryVolume)
{
    // Three noise files of just over 90 KB, each a byte longer than the last, in 64 KB volumes, so
    // the set needs several volumes.
    for (int i = 0; i < 3; ++i)
        makeFile(QStringLiteral("src/part%1.bin").arg(i), noise(90 * 1024 + i));
    settings.CheckBoxSFX = true;
    settings.ProgramFolder = QStringLiteral(SFX_STUB_FOLDER);
    settings.ComboBoxVol = 64; // KB
    settings.ComboBoxComp = 0;
    settings.TabSheetOptions = 65; // Saturday and Sunday off
    // Run on the year's last day, so the Y= copy with flag 1 is due.
    const auto engine = run({QStringLiteral(">"), QStringLiteral("Job"), path(QStringLiteral("arc/back.zip")),
                             QStringLiteral("D=") + path(QStringLiteral("src")), QStringLiteral("C="),
                             path(QStringLiteral("copy")) + u'=',
                             QStringLiteral("Y=") + path(QStringLiteral("year")) + QStringLiteral("=1")},
                            QDateTime(QDate(2026, 12, 31), QTime(22, 0)));
    EXPECT_EQ(engine->OverallResult(), 0) << view.lines.join(u'\n').toStdString();

    const QStringList copied = QDir(path(QStringLiteral("copy"))).entryList(QDir::Files, QDir::Name);
    // The first volume is back.exe, and back.Z04 shows that several numbered volumes exist; the
    // year copy must list the very same files.
    ASSERT_TRUE(copied.contains(QStringLiteral("back.exe"))) << copied.join(u' ').toStdString();
    ASSERT_TRUE(copied.contains(QStringLiteral("back.Z04"))) << copied.join(u' ').toStdString();
    EXPECT_EQ(QDir(path(QStringLiteral("year"))).entryList(QDir::Files, QDir::Name), copied);
    // Hidden files count too, so neither a volume nor a work file may stay in arc/.
    EXPECT_EQ(QDir(path(QStringLiteral("arc"))).entryList(QDir::Files | QDir::Hidden), QStringList());

    // The keys take the src/ prefix, matching the names the archive stores.
    std::map<QString, QByteArray> sources;
    for (const auto &[name, bytes] : splitset::treeOf(path(QStringLiteral("src"))))
        sources[QStringLiteral("src/") + name] = bytes;
    // Each medium is restored in a work folder of its own and compared with the sources.
    for (const char *media : {"copy", "year"}) {
        SCOPED_TRACE(media);
        const QString work = path(QStringLiteral("restore-") + QString::fromLatin1(media));
        QDir().mkpath(work);
        splitset::expectRestoredByTheDocumentedSteps(path(QString::fromLatin1(media)), QStringLiteral("back"), work,
                                                     sources);
    }
}

// Two run days of the same parity in a row: the other parity's set is
// replaced by the whole of yesterday's, first volume and all.
TEST_F(RunEngineTest, SameParityTwiceMovesTheWholeSelfExtractingSet)
{
    makeFile(QStringLiteral("src/a.txt"));
    settings.CheckBoxSFX = true;
    settings.ProgramFolder = QStringLiteral(SFX_STUB_FOLDER);
    settings.ComboBoxVol = 64; // KB
    settings.RadioButtonArcNew = true;
    const QStringList volumes{QStringLiteral("exe"), QStringLiteral("Z02"), QStringLiteral("ZIP")};
    // Two three-volume sets, with Day1's files dated the 31st and Day2's the 30th; each file holds
    // its extension and its day.
    for (const QString &extension : volumes) {
        for (const auto &[day, date] : {std::pair{1, QDate(2026, 12, 31)}, std::pair{2, QDate(2026, 12, 30)}}) {
            const QString name = QStringLiteral("arc/Day%1.").arg(day) + extension;
            makeFile(name, QStringLiteral("%1 of the %2th").arg(extension).arg(date.day()).toUtf8());
            QFile file(path(name));
            ASSERT_TRUE(file.open(QIODevice::ReadWrite));
            ASSERT_TRUE(file.setFileTime(QDateTime(date, QTime(22, 1)), QFileDevice::FileModificationTime));
        }
    }

    // The 1st is odd like the 31st, so Day1 would be written over. The whole Day1 set must first
    // move over Day2, each volume matched by its extension.
    const auto engine = run({QStringLiteral(">"), QStringLiteral("Job"), path(QStringLiteral("arc/Day?.zip")),
                             QStringLiteral("D=") + path(QStringLiteral("src/a.txt"))},
                            QDateTime(QDate(2027, 1, 1), QTime(22, 0)));
    EXPECT_EQ(engine->OverallResult(), 0)
        << QDir(path(QStringLiteral("arc"))).entryList(QDir::Files | QDir::Hidden).join(u' ').toStdString();
    ASSERT_TRUE(view.untimedLines().contains(sSecondUneven)) << view.lines.join(u'\n').toStdString();
    for (const QString &extension : volumes) {
        EXPECT_EQ(testfiles::readBytes(path(QStringLiteral("arc/Day2.") + extension)),
                  (extension + QStringLiteral(" of the 31th")).toUtf8());
    }
}

// An archive left without its directory by a killed run is rebuilt from
// its whole entries; the report says so instead of a plain "Ok!", and the
// archive the run leaves is whole.
TEST_F(RunEngineTest, ARebuiltArchiveIsReportedAndLeftWhole)
{
    std::mt19937 random(3);
    QByteArray noise(200 * 1024, Qt::Uninitialized);
    for (char &byte : noise)
        byte = char(random());
    makeFile(QStringLiteral("src/a.bin"), noise);
    // b.bin is the first 100000 bytes of a.bin's noise.
    makeFile(QStringLiteral("src/b.bin"), noise.left(100000));
    const QStringList job{QStringLiteral(">"), QStringLiteral("Job"), path(QStringLiteral("a.zip")),
                          QStringLiteral("D=") + path(QStringLiteral("src"))};
    run(job);
    // Cut inside the last entry's data, as a kill leaves it.
    QFile archive(path(QStringLiteral("a.zip")));
    ASSERT_TRUE(archive.open(QIODevice::ReadWrite));
    // A zip keeps its central directory at the end, so 30000 bytes off removes it. The 30000 bytes
    // exceed the small directory but neither entry's data (204800 and 100000 bytes), so the rest
    // of the cut lands in the last entry.
    ASSERT_TRUE(archive.resize(archive.size() - 30000));
    archive.close();

    view.lines.clear();
    const auto engine = run(job);
    const QStringList lines = view.untimedLines();
    // The rebuild shows as sArchiveRepaired with 1 and makes the overall result 1 instead of 0.
    EXPECT_TRUE(lines.contains(sArchiveRepaired + QStringLiteral(" 1"))) << lines.join(u'\n').toStdString();
    EXPECT_EQ(engine->OverallResult(), 1);
    if (const auto test
        = ziptools::run(QStringLiteral("unzip"), {QStringLiteral("-t"), path(QStringLiteral("a.zip"))})) {
        EXPECT_EQ(test->exitCode, 0) << test->output.toStdString();
        EXPECT_TRUE(test->output.contains(QStringLiteral("a.bin")) && test->output.contains(QStringLiteral("b.bin")));
    }
}

// An update of a split archive that fills its small disk. On a removable
// drive the job asks for the next disk, and in an automatic run nobody
// answers; on a fixed drive nothing is asked and the write fails with the
// system's reason, naming the archive. Either way the job fails, every
// volume is left byte for byte as it was, and the run goes on to the next
// job. The disk is a tmpfs of its own, in a child with a mount namespace of
// its own.
TEST_F(RunEngineTest, ASplitUpdateThatFillsItsDiskFailsOnlyItsJob)
{
    // The first run's 150 KB becomes a 100 KB full.z01 and the rest in full.zip, which fits the
    // 256 KB disk. The second run adds another 150 KB, 300 KB in all, which does not fit.
    const FillingRuns filling = fillingRuns(150, 150);
    settings.ComboBoxVol = 100; // KB
    settings.ComboBoxComp = 0;
    flags.armAutoRun(true);
    const struct {
        bool removable;
        QString failure;
        int questions;
    } cases[] = {
        {true, sNoAnswer + u' ' + sInsertNextDisk, 1},
        {false, filling.fullDisk, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.removable ? "removable" : "fixed");
        // next.zip is removed first, so finding it afterwards shows that this case's run reached
        // Next.
        QFile::remove(path(QStringLiteral("next.zip")));
        // Each case runs both runs on a new tmpfs, so nothing from the earlier case is on it.
        const QStringList lines = runOnSmallDisk(256, filling.runs, c.removable);
        if (lines.isEmpty())
            GTEST_SKIP() << "no private mount namespace for a small disk";
        const std::string shown = lines.join(u'\n').toStdString();
        const qsizetype at = failedAndWentOn(lines, c.failure);
        ASSERT_GE(at, 0);
        EXPECT_TRUE(lines.contains(QStringLiteral("Full - ") + sRes[StatusFatal])) << shown;
        // Exactly one questions= line, whose count tells whether a next disk was asked for.
        EXPECT_EQ(lines.filter(QStringLiteral("questions=")),
                  QStringList{QStringLiteral("questions=%1").arg(c.questions)});
        if (c.questions > 0) {
            // The single question is asked with a 60000 ms timeout.
            EXPECT_TRUE(lines.contains(QStringLiteral("timeout=60000")));
        }
        EXPECT_TRUE(lines.contains(QStringLiteral("result=2")));
        const QStringList disk = lines.filter(QStringLiteral("disk="));
        ASSERT_EQ(disk.size(), 2);
        // After the first run the disk holds full.z01 and full.zip, and the second listing must
        // equal it.
        EXPECT_TRUE(disk[0].startsWith(QStringLiteral("disk=full.z01:"))
                    && disk[0].contains(QStringLiteral(",full.zip:")))
            << shown;
        EXPECT_TRUE(QFile::exists(path(QStringLiteral("next.zip"))));
    }
}

// An archive that fills its small disk, made anew every run, updated, or
// a set whose one volume is the whole disk: the disk is what failed, not
// the file being written, so the job fails with one line that names the
// archive and the system's reason, blames no file, and leaves no step
// "Ok!"; the old archive stays byte for byte and the run goes on.
TEST_F(RunEngineTest, AnArchiveThatFillsItsDiskFailsOnlyItsJob)
{
    // The 40 KB first run fits the 256 KB disk; adding 400 KB cannot fit in any case, not even in
    // one volume of 1000 KB, which is larger than the disk.
    const FillingRuns filling = fillingRuns(40, 400);
    settings.ComboBoxComp = 0;
    const struct {
        const char *name;
        bool anew;
        int volumeKb;
    } cases[] = {
        {"made anew", true, 0},
        {"updated", false, 0},
        {"one volume", false, 1000},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        settings.RadioButtonArcNew = c.anew;
        settings.ComboBoxVol = c.volumeKb;
        QFile::remove(path(QStringLiteral("next.zip")));
        const QStringList lines = runOnSmallDisk(256, filling.runs);
        if (lines.isEmpty())
            GTEST_SKIP() << "no private mount namespace for a small disk";
        const std::string shown = lines.join(u'\n').toStdString();
        const qsizetype at = failedAndWentOn(lines, filling.fullDisk);
        ASSERT_GE(at, 0);
        // Exactly one line names the archive's failed write, so no later step reports the full
        // disk again.
        EXPECT_EQ(lines.filter(QStringLiteral("Cannot write to")).size(), 1) << shown;
        // The source is named once, where it is taken; no failure blames it.
        EXPECT_EQ(lines.filter(QStringLiteral("more.bin")).size(), 1) << shown;
        // No line before the failure may report files added with Ok.
        EXPECT_TRUE(lines.mid(0, at).filter(sRes[StatusOk] + QStringLiteral(" (") + sAddFiles).isEmpty()) << shown;
        EXPECT_TRUE(lines.contains(QStringLiteral("result=2"))) << shown;
        const QStringList disk = lines.filter(QStringLiteral("disk="));
        ASSERT_EQ(disk.size(), 2);
        // full.zip sorts after any full.z01, so a listing that starts with it holds no numbered
        // volume.
        EXPECT_TRUE(disk[0].startsWith(QStringLiteral("disk=full.zip:"))) << shown;
        EXPECT_TRUE(QFile::exists(path(QStringLiteral("next.zip"))));
    }
}

// An update that rewrites the archive from its first entry first saves the
// old entries beside it; a disk too full for that copy is told as the
// archive's own full disk, and the archive is left as it was.
TEST_F(RunEngineTest, AnUpdateWhoseSavedTailDoesNotFitFailsWithTheDisksReason)
{
    // The first run leaves a 150 KB archive. Before the second run, first.bin grows by seven
    // bytes, so the update rewrites from the first entry, and the old entries, about 150 KB,
    // cannot be saved beside the archive on a 256 KB disk.
    const FillingRuns filling = fillingRuns(150, 1);
    settings.ComboBoxComp = 0;
    const QStringList lines = runOnSmallDisk(256, filling.runs, false, [this] {
        QFile first(path(QStringLiteral("src/first.bin")));
        ASSERT_TRUE(first.open(QIODevice::Append));
        first.write("changed");
    });
    if (lines.isEmpty())
        GTEST_SKIP() << "no private mount namespace for a small disk";
    EXPECT_GE(failedAndWentOn(lines, filling.fullDisk), 0);
}

TEST_F(RunEngineTest, DisabledJobsLeaveOnlyTheFrame)
{
    makeFile(QStringLiteral("src/a.txt"));
    TBlocks blocks = readJobs({QStringLiteral(">"), QStringLiteral("Job"), path(QStringLiteral("a.zip")),
                               QStringLiteral("D=") + path(QStringLiteral("src/a.txt"))});
    // Block 0 is disabled after parsing, so the engine is built here rather than through run();
    // only the frame lines remain and no archive is made.
    blocks[0].SetFlag(Enabled, 0);
    TRunEngine engine(blocks, settings, RunContext{jobFile(), wednesday, {}}, flags, view, runReport);
    engine.Execute();
    EXPECT_EQ(view.untimedLines(), QStringList({sBeginProcess, Separator, Separator, sEndProcess, QString()}));
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("a.zip"))));
}

TEST_F(RunEngineTest, AStopEndsTheRunAtItsNextTestPointWithoutSummary)
{
    makeFile(QStringLiteral("src/a.txt"));
    // The stop comes from inside the report, as the job's header line is written. The run ends
    // before archiving or running /bin/true, with no summary and no end call.
    view.onLine = [this](const QString &line) {
        if (line.startsWith(sJob))
            flags.stop(false);
    };
    run({QStringLiteral(">"), QStringLiteral("Job"), path(QStringLiteral("a.zip")),
         QStringLiteral("D=") + path(QStringLiteral("src/a.txt")), QStringLiteral("C="),
         QStringLiteral("CMD1=/bin/true=")});
    EXPECT_EQ(view.untimedLines(), QStringList({sBeginProcess, Separator, sJob + QStringLiteral(" Job")}));
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("a.zip"))));
    EXPECT_EQ(view.ends, 0);
}

TEST_F(RunEngineTest, ReportFileHoldsTheRunAndIsTrimmed)
{
    makeFile(QStringLiteral("src/a.txt"));
    settings.CheckBoxRep = true;
    settings.CheckBoxRepAdd = true;
    settings.ButtonRepDir = path(QStringLiteral("rep"));
    QDir().mkpath(settings.ButtonRepDir);
    const QStringList job{QStringLiteral(">"), QStringLiteral("Job"), path(QStringLiteral("a.zip")),
                          QStringLiteral("D=") + path(QStringLiteral("src/a.txt"))};
    run(job);
    const QString reportPath = path(QStringLiteral("rep/Report.txt"));
    const QByteArray first = testfiles::readBytes(reportPath);
    // The file holds the run's lines, each ended by CRLF, the empty last line included.
    EXPECT_EQ(first, view.lines.join(QStringLiteral("\r\n")).toUtf8() + "\r\n");

    // The second run saves the first report and says so.
    view.lines.clear();
    // The second run saves the first report as Report.bak and says so on its second line.
    run(job);
    EXPECT_EQ(testfiles::readBytes(path(QStringLiteral("rep/Report.bak"))), first);
    EXPECT_EQ(view.lines.value(1), sReportBak + QStringLiteral(" Report.bak"));

    // With EditRepSize 1, five more runs leave the report within 1024 bytes, still ending with the
    // last run's closing line and the empty one.
    settings.EditRepSize = 1;
    for (int i = 0; i < 5; ++i)
        run(job);
    EXPECT_LE(QFileInfo(reportPath).size(), 1024);
    EXPECT_TRUE(testfiles::readBytes(reportPath).endsWith(sEndProcess.toUtf8() + "\r\n\r\n"));
}

// A run started while another process's run writes the same report to be
// rewritten adds its lines to that report, saves and empties nothing, and
// says so at its head.
TEST_F(RunEngineTest, ARunBesideAnotherWritingTheReportAddsToItAndSaysSo)
{
    makeFile(QStringLiteral("src/a.txt"));
    settings.CheckBoxRep = true;
    settings.CheckBoxRepAdd = false;
    settings.ButtonRepDir = path(QStringLiteral("rep"));
    QDir().mkpath(settings.ButtonRepDir);
    const QString reportPath = path(QStringLiteral("rep/Report.txt"));
    testfiles::writeBytes(reportPath, "previous run\r\n");
    // The marks set the order between the two processes: the other run begins its report, this run
    // runs in full, and then the other run ends its report.
    const StepMarks marks(dir.path());

    childprocess::Result other;
    // The child's result, exit code included, comes only once the child is done, so the call runs
    // on a thread while this test does its own run.
    std::thread otherRun([&] {
        other = childprocess::run([&] {
            ReportFile report;
            // The other run starts the same report with false, in step with CheckBoxRepAdd being
            // false here.
            report.start(settings.ButtonRepDir, false);
            report.write(QStringLiteral("other run begins"));
            marks.mark(QStringLiteral("other-begun"));
            // If the mark never comes, the child returns 1 and fails the exit-code check.
            if (!marks.waitFor(QStringLiteral("run-ended")))
                return 1;
            report.write(QStringLiteral("other run ends"));
            return report.finish(0) ? 0 : 2;
        });
    });
    ASSERT_TRUE(marks.waitFor(QStringLiteral("other-begun")));
    run({QStringLiteral(">"), QStringLiteral("Job"), path(QStringLiteral("a.zip")),
         QStringLiteral("D=") + path(QStringLiteral("src/a.txt"))});
    marks.mark(QStringLiteral("run-ended"));
    otherRun.join();
    EXPECT_EQ(other.exitCode, 0);

    // This run names the shared report on its second line and makes no backup of its own.
    // Report.bak holds the old file, and the report holds this run's lines between the other run's
    // two.
    EXPECT_EQ(view.lines.value(1), sReportShared + u' ' + reportPath);
    EXPECT_FALSE(view.lines.contains(sReportBak + QStringLiteral(" Report.bak")));
    EXPECT_EQ(testfiles::readBytes(path(QStringLiteral("rep/Report.bak"))), QByteArray("previous run\r\n"));
    EXPECT_EQ(testfiles::readBytes(reportPath),
              "other run begins\r\n" + view.lines.join(QStringLiteral("\r\n")).toUtf8() + "\r\nother run ends\r\n");
}

TEST_F(RunEngineTest, SameParityTwiceKeepsYesterdaysArchive)
{
    makeFile(QStringLiteral("src/a.txt"));
    // Their times date Day1 to the 31st and Day2 to the 30th, as the job's two day-parity
    // archives.
    makeFile(QStringLiteral("arc/Day1.zip"), "from the 31st");
    makeFile(QStringLiteral("arc/Day2.zip"), "from the 30th");
    const auto setDay = [this](const QString &name, QDate day) {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(QDateTime(day, QTime(22, 1)), QFileDevice::FileModificationTime));
    };
    setDay(QStringLiteral("arc/Day1.zip"), QDate(2026, 12, 31));
    setDay(QStringLiteral("arc/Day2.zip"), QDate(2026, 12, 30));

    // The 1st follows the 31st: both odd.
    run({QStringLiteral(">"), QStringLiteral("Job"), path(QStringLiteral("arc/Day?.zip")),
         QStringLiteral("D=") + path(QStringLiteral("src/a.txt"))},
        QDateTime(QDate(2027, 1, 1), QTime(22, 0)));
    const QStringList lines = view.untimedLines();
    const qsizetype rescue = lines.indexOf(sSecondUneven);
    ASSERT_GE(rescue, 0) << lines.join(u'\n').toStdString();
    // The rescue lines: two odd days in a row, saving into the even archive, the copy of Day1 over
    // Day2 and its Ok. Day2 then holds the 31st's bytes.
    EXPECT_EQ(lines.mid(rescue, 4),
              QStringList({sSecondUneven, sSaveInEven,
                           sCopy + u' ' + path(QStringLiteral("arc/Day1.zip")) + u' ' + sIn + u' '
                               + path(QStringLiteral("arc/Day2.zip")),
                           sRes[0]}));
    EXPECT_EQ(testfiles::readBytes(path(QStringLiteral("arc/Day2.zip"))), QByteArray("from the 31st"));

    // Days that alternate as they should need no rescue.
    view.lines.clear();
    // The 2nd is even after the odd 1st, so there is no rescue line of the even kind.
    run({QStringLiteral(">"), QStringLiteral("Job"), path(QStringLiteral("arc/Day?.zip")),
         QStringLiteral("D=") + path(QStringLiteral("src/a.txt"))},
        QDateTime(QDate(2027, 1, 2), QTime(22, 0)));
    EXPECT_FALSE(view.untimedLines().contains(sSecondEven));
}

TEST_F(RunEngineTest, PeriodEndCopiesTakeTheLongestPeriodThatCopied)
{
    makeFile(QStringLiteral("src/a.txt"));
    makeFile(QStringLiteral("blocker"), "a file where a folder should be");
    settings.TabSheetOptions = 65; // Saturday and Sunday off
    const QString archive = path(QStringLiteral("a.zip"));
    // Y= with flag 1, M= and W= with 0. The '?' in the year target is expected to become 26,
    // giving year26.
    const QStringList job{QStringLiteral(">"),
                          QStringLiteral("Job"),
                          archive,
                          QStringLiteral("D=") + path(QStringLiteral("src/a.txt")),
                          QStringLiteral("C="),
                          QStringLiteral("Y=") + path(QStringLiteral("year?")) + QStringLiteral("=1"),
                          QStringLiteral("M=") + path(QStringLiteral("month")) + QStringLiteral("=0"),
                          QStringLiteral("W=") + path(QStringLiteral("week")) + QStringLiteral("=0")};

    // Thursday 31 December: the year ends; the month and week copies wait.
    run(job, QDateTime(QDate(2026, 12, 31), QTime(22, 0)));
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("year26/a.zip"))));
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("month"))));
    EXPECT_FALSE(QFile::exists(archive)); // the year flag deletes the archive
    const QStringList lines = view.untimedLines();
    const qsizetype yearLine = lines.indexOf(sEnd + QStringLiteral(" 2026 ") + sEndYear);
    ASSERT_GE(yearLine, 0) << lines.join(u'\n').toStdString();
    // Right after the year line come the copy into year26/, its result, the delete that the flag
    // asks for, and its result.
    EXPECT_EQ(lines.mid(yearLine + 1, 4),
              QStringList({archive + u' ' + sIn + u' ' + path(QStringLiteral("year26/")), sRes[0],
                           sDelete + u' ' + archive, sRes[0]}));

    // When every year copy fails, the month copies are made instead.
    view.lines.clear();
    QStringList blocked = job;
    // Index 5 is the Y= line, after '>', the name, the archive, D= and C=. Its target lies below a
    // plain file, so the copy must fail.
    blocked[5] = QStringLiteral("Y=") + path(QStringLiteral("blocker/year")) + QStringLiteral("=1");
    const auto engine = run(blocked, QDateTime(QDate(2026, 12, 31), QTime(22, 0)));
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("month/a.zip"))));
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("week"))));
    EXPECT_TRUE(QFile::exists(archive));
    // The failed year copy makes the result 1, and the archive is not deleted.
    EXPECT_EQ(engine->OverallResult(), 1);

    // Friday 11 December is a week's last working day only.
    view.lines.clear();
    run(job, QDateTime(QDate(2026, 12, 11), QTime(22, 0)));
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("week/a.zip"))));
}

TEST(RunSettingsSnapshot, TakesTheControlsAndTheSavedDaysOff)
{
    // The controls and the saved copy data are the two inputs to runSettingsFrom().
    TVorrinControls controls;
    TVorrinCopies copies;
    copies.GroupBoxDaysTag = 65;
    copies.ButtonRepDirHint = QStringLiteral("/reports/");
    controls.RadioButtonArcAdd = false;
    controls.CheckBoxRepSize = false;
    controls.EditRepSize = QStringLiteral("300");
    controls.ComboBoxVolIndex = 3;
    // GroupBoxDaysTag becomes TabSheetOptions and the report folder hint becomes ButtonRepDir.
    // RadioButtonArcAdd false gives RadioButtonArcNew true. With CheckBoxRepSize off, the typed
    // 300 gives 0. A chosen volume entry, index 3, is stored as -3.
    RunSettings run = runSettingsFrom({controls, copies}, QStringLiteral("/opt/zentavo/"));
    EXPECT_EQ(run.TabSheetOptions, 65);
    EXPECT_EQ(run.ButtonRepDir, QStringLiteral("/reports/"));
    EXPECT_TRUE(run.RadioButtonArcNew);
    EXPECT_EQ(run.EditRepSize, 0);
    EXPECT_EQ(run.ComboBoxVol, -3);

    controls.CheckBoxRepSize = true;
    controls.ComboBoxVolIndex = -1;
    // With no entry chosen, index -1, the typed volume counts: 1440 stays, while 0, a negative
    // number and text all give 0. The report size 300 now counts, since CheckBoxRepSize is on.
    for (const auto &[typed, volume] : {std::pair{QStringLiteral("1440"), 1440}, std::pair{QStringLiteral("0"), 0},
                                        std::pair{QStringLiteral("-5"), 0}, std::pair{QStringLiteral("big"), 0}}) {
        controls.ComboBoxVolText = typed;
        run = runSettingsFrom({controls, copies}, QString());
        EXPECT_EQ(run.ComboBoxVol, volume) << typed.toStdString();
    }
    EXPECT_EQ(run.EditRepSize, 300);
}

// Names in code page 1251 bytes, as disks from Windows bring them.
class OddNamesTest : public RunEngineTest {
protected:
    // The path is built from bytes: the encoded folder, '/', then the raw name unchanged, turned
    // into a QString by the platform layer.
    QString rawPath(const QString &folder, const QByteArray &name)
    {
        return platform::fileNameFromBytes(QFile::encodeName(path(folder)) + '/' + name);
    }
    // The file is opened through platform::openFile with that path and holds "raw".
    void makeRawFile(const QString &folder, const QByteArray &name)
    {
        QDir().mkpath(path(folder));
        QFile file;
        ASSERT_TRUE(platform::openFile(file, rawPath(folder, name), QIODevice::WriteOnly));
        file.write("raw");
    }
    // Existence is tested with access() on the bytes that fileNameBytes() gives back, not through
    // QFile.
    bool rawExists(const QString &folder, const QByteArray &name)
    {
        return ::access(platform::fileNameBytes(rawPath(folder, name)).constData(), F_OK) == 0;
    }
};

const QByteArray cp1251Name("\xCF\xF0\xE8\xE2\xE5\xF2.txt");

TEST_F(OddNamesTest, AFileTheArchiveCannotNameIsReportedAndFailsTheJob)
{
    makeFile(QStringLiteral("src/a.txt"));
    makeRawFile(QStringLiteral("src"), cp1251Name);
    // The source holds a plain file and the raw-named one.
    const auto engine = run({QStringLiteral(">"), QStringLiteral("Job"), path(QStringLiteral("a.zip")),
                             QStringLiteral("D=") + path(QStringLiteral("src")), QStringLiteral("C=")});

    // The file the archive cannot name keeps the job from Ok, and the readable form of its name
    // appears in exactly one line.
    EXPECT_NE(engine->Blocks().at(0).GetFlag(Status), StatusOk);
    const QString shown = platform::readableFileName(rawPath(QStringLiteral("src"), cp1251Name));
    EXPECT_TRUE(view.untimedLines().filter(shown).size() == 1) << qPrintable(view.untimedLines().join(u'\n'));
}

TEST_F(OddNamesTest, FileCommandsCopyMoveAndDeleteThem)
{
    makeRawFile(QStringLiteral("src"), cp1251Name);
    makeFile(QStringLiteral("src/a.txt"));
    quint8 status = StatusOk;
    // An engine with no jobs, used only for ExecCommand(); status goes into and comes out of each
    // call.
    TRunEngine engine({}, settings, RunContext{jobFile(), wednesday, {}}, flags, view, runReport);

    // CCPY copies everything *.* matches into copy/, CREN then moves it to moved/, and CDEL
    // deletes it; the raw name must survive each step.
    engine.ExecCommand(
        QStringLiteral("CCPY \"%1\" TO \"%2\"").arg(path(QStringLiteral("src/*.*")), path(QStringLiteral("copy/"))),
        status);
    EXPECT_EQ(status, StatusOk);
    EXPECT_TRUE(rawExists(QStringLiteral("copy"), cp1251Name));
    engine.ExecCommand(
        QStringLiteral("CREN \"%1\" TO \"%2\"").arg(path(QStringLiteral("copy/*.*")), path(QStringLiteral("moved/"))),
        status);
    EXPECT_EQ(status, StatusOk);
    EXPECT_TRUE(rawExists(QStringLiteral("moved"), cp1251Name));
    EXPECT_FALSE(rawExists(QStringLiteral("copy"), cp1251Name));
    engine.ExecCommand(QStringLiteral("CDEL \"%1\"").arg(path(QStringLiteral("moved/*.*"))), status);
    EXPECT_EQ(status, StatusOk);
    EXPECT_FALSE(rawExists(QStringLiteral("moved"), cp1251Name));
}

TEST_F(RunEngineTest, SourcesThatDifferInLetterCaseKeepEveryFile)
{
    makeFile(QStringLiteral("src/Data/a.txt"));
    makeFile(QStringLiteral("src/data/b.txt"));
    const QString archive = path(QStringLiteral("a.zip"));
    // Two sources in folders whose names differ only in letter case; each file goes in under its
    // own folder's name.
    const auto engine = run({QStringLiteral(">"), QStringLiteral("Job"), archive,
                             QStringLiteral("D=") + path(QStringLiteral("src/Data/a.txt")),
                             QStringLiteral("D=") + path(QStringLiteral("src/data/b.txt")), QStringLiteral("C=")});

    EXPECT_EQ(engine->Blocks().at(0).GetFlag(Status), StatusOk) << qPrintable(view.untimedLines().join(u'\n'));
    EXPECT_EQ(archived(archive), QStringList({QStringLiteral("Data/a.txt"), QStringLiteral("data/b.txt")}));
}

// The exclusion line of a source leaves out files of that source only.
TEST_F(RunEngineTest, EachSourceLeavesOutOnlyWhatItsOwnLineNames)
{
    makeFile(QStringLiteral("s1/keep.txt"));
    makeFile(QStringLiteral("s1/drop.jpg"));
    makeFile(QStringLiteral("s2/photo.jpg"));
    makeFile(QStringLiteral("s2/sub/deep.jpg"));
    const QString archive = path(QStringLiteral("a.zip"));
    // The E= lines pair with the D= lines in order: *.jpg belongs to s1 and the empty one to s2.
    // So only s1/drop.jpg is left out, and three files are added.
    const auto engine
        = run({QStringLiteral(">"), QStringLiteral("Job"), archive, QStringLiteral("D=") + path(QStringLiteral("s1")),
               QStringLiteral("D=") + path(QStringLiteral("s2")), QStringLiteral("C="), QStringLiteral("E=*.jpg"),
               QStringLiteral("E=")});

    const QStringList lines = view.untimedLines();
    EXPECT_EQ(engine->Blocks().at(0).GetFlag(Status), StatusOk) << qPrintable(lines.join(u'\n'));
    EXPECT_TRUE(lines.contains(sRes[StatusOk] + QStringLiteral(" (") + sAddFiles + QStringLiteral(" 3)")))
        << qPrintable(lines.join(u'\n'));
    EXPECT_EQ(archived(archive),
              QStringList(
                  {QStringLiteral("s1/keep.txt"), QStringLiteral("s2/photo.jpg"), QStringLiteral("s2/sub/deep.jpg")}));
}

TEST_F(RunEngineTest, AnExceptionInsideOneJobEndsThatJobOnly)
{
    makeFile(QStringLiteral("src/a.txt"));
    // The header line of job Broken throws from inside the view. The exception ends only that job,
    // fatally, is reported once, and Fine still runs.
    view.onLine = [](const QString &line) {
        if (line == sJob + QStringLiteral(" Broken"))
            throw std::runtime_error("disk gone");
    };
    const auto engine = run({QStringLiteral(">"), QStringLiteral("Broken"), path(QStringLiteral("b.zip")),
                             QStringLiteral("D=") + path(QStringLiteral("src")), QStringLiteral("C="),
                             QStringLiteral(">"), QStringLiteral("Fine"), path(QStringLiteral("f.zip")),
                             QStringLiteral("D=") + path(QStringLiteral("src")), QStringLiteral("C=")});

    EXPECT_EQ(engine->Blocks().at(0).GetFlag(Status), StatusFatal);
    EXPECT_EQ(engine->Blocks().at(1).GetFlag(Status), StatusOk);
    const QStringList lines = view.untimedLines();
    EXPECT_TRUE(lines.contains(QStringLiteral("Broken - ") + sRes.at(StatusFatal)));
    EXPECT_TRUE(lines.contains(QStringLiteral("Fine - ") + sRes.at(StatusOk)));
    EXPECT_EQ(lines.filter(QStringLiteral("disk gone")).size(), 1);
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("f.zip"))));
}

// Made anew every run, an archive gives way only to a whole new one: the
// first one replaces nothing and says nothing of deleting; with its source
// gone the old archive stays byte for byte and nothing is said of deleting
// it; with a source there the old one goes once the new one is made, and
// the report says so after the archiving.
TEST_F(RunEngineTest, ANewArchiveEveryRunKeepsTheOldOneUntilTheNewIsMade)
{
    settings.RadioButtonArcNew = true;
    const QString archive = path(QStringLiteral("arc/A.zip"));
    const auto job = [&](const QString &source) {
        return QStringList{QStringLiteral(">"), QStringLiteral("Job"), archive, QStringLiteral("D=") + path(source),
                           QStringLiteral("C=")};
    };
    makeFile(QStringLiteral("src/a.txt"));
    // The first run has nothing to replace, so there is no deleting line.
    EXPECT_EQ(run(job(QStringLiteral("src/a.txt")))->OverallResult(), 0);
    EXPECT_FALSE(view.lines.join(u'\n').contains(sTryDelOldArch)) << view.lines.join(u'\n').toStdString();
    const QByteArray old = testfiles::readBytes(archive);
    ASSERT_FALSE(old.isEmpty());

    QFile::remove(path(QStringLiteral("src/a.txt")));
    view.lines.clear();
    EXPECT_EQ(run(job(QStringLiteral("src/a.txt")))->OverallResult(), 2);
    EXPECT_EQ(testfiles::readBytes(archive), old);
    EXPECT_FALSE(view.lines.join(u'\n').contains(sTryDelOldArch)) << view.lines.join(u'\n').toStdString();

    makeFile(QStringLiteral("src/b.txt"));
    view.lines.clear();
    EXPECT_EQ(run(job(QStringLiteral("src/b.txt")))->OverallResult(), 0);
    const QStringList lines = view.untimedLines();
    const qsizetype at = lines.indexOf(sNameArch + u' ' + archive);
    ASSERT_GE(at, 0) << lines.join(u'\n').toStdString();
    EXPECT_EQ(lines.mid(at, 5),
              (QStringList{sNameArch + u' ' + archive, sArchive + u' ' + path(QStringLiteral("src/b.txt")),
                           sRes[0] + QStringLiteral(" (") + sAddFiles + QStringLiteral(" 1)"),
                           sTryDelOldArch + u' ' + archive, sRes[0]}));
    if (const auto test = ziptools::run(QStringLiteral("unzip"), {QStringLiteral("-t"), archive})) {
        EXPECT_EQ(test->exitCode, 0) << test->output.toStdString();
        EXPECT_TRUE(test->output.contains(QStringLiteral("b.txt")));
        EXPECT_FALSE(test->output.contains(QStringLiteral("a.txt")));
    }
    // Neither a work file, hidden or not, nor anything else is left beside A.zip.
    EXPECT_EQ(QDir(path(QStringLiteral("arc"))).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("A.zip")});
}

// While another writer has the archive, the job waits for it a while and
// then fails with a line that says the archive is in use.
TEST_F(RunEngineTest, AnArchiveInUseFailsItsJobWithALineSayingSo)
{
    makeFile(QStringLiteral("src/a.txt"));
    const QString archive = path(QStringLiteral("a.zip"));
    // The test holds the archive's write lock itself, taken without waiting, so the engine's 200
    // ms wait runs out.
    const platform::FileWriteLock otherWriter(archive, std::chrono::milliseconds(0));
    ASSERT_EQ(otherWriter.state(), platform::FileWriteLock::State::Held);
    settings.ArchiveLockWait = std::chrono::milliseconds(200);
    const auto engine = run({QStringLiteral(">"), QStringLiteral("Job"), archive,
                             QStringLiteral("D=") + path(QStringLiteral("src/a.txt")), QStringLiteral("C=")});
    EXPECT_EQ(engine->OverallResult(), 2);
    // The expected text is built from the same exception message the engine reports, with the
    // archive as its argument.
    const QString inUse
        = sArchiveError + QStringLiteral(" (") + EZAException(zaconst::neArchiveInUse, {}, {archive}).Message() + u')';
    EXPECT_TRUE(view.untimedLines().contains(inUse)) << view.lines.join(u'\n').toStdString();
    // No archive is made while the lock is held.
    EXPECT_FALSE(QFile::exists(archive));
}

// Another run that writes the archive while this one would copy it: the
// copy waits for it a while, then fails with a line that says so, instead
// of copying half an archive.
TEST_F(RunEngineTest, ACopyWhileAnotherRunWritesTheArchiveSaysSo)
{
    makeFile(QStringLiteral("src/a.txt"));
    const QString archive = path(QStringLiteral("a.zip"));
    std::unique_ptr<platform::FileWriteLock> otherWriter;
    settings.ArchiveLockWait = std::chrono::milliseconds(200);
    // The lock is taken once, the moment the copy line is reported, and held until the test ends,
    // so the copy waits its 200 ms and gives up.
    view.onLine = [&](const QString &line) {
        if (!otherWriter && line.contains(sCopy + u' ' + archive + u' ' + sIn))
            otherWriter = std::make_unique<platform::FileWriteLock>(archive, std::chrono::milliseconds(0));
    };
    const auto engine = run({QStringLiteral(">"), QStringLiteral("Job"), archive,
                             QStringLiteral("D=") + path(QStringLiteral("src/a.txt")), QStringLiteral("C="),
                             path(QStringLiteral("dest")) + u'='});
    ASSERT_TRUE(otherWriter && otherWriter->state() == platform::FileWriteLock::State::Held)
        << qPrintable(view.lines.join(u'\n'));
    const QStringList lines = view.untimedLines();
    const qsizetype at = lines.indexOf(sArchiveBusy + u' ' + archive);
    ASSERT_GE(at, 0) << qPrintable(lines.join(u'\n'));
    // The busy line is followed by the Error result, and nothing reaches dest.
    EXPECT_EQ(lines.value(at + 1), sRes[StatusError]);
    EXPECT_EQ(engine->OverallResult(), StatusError);
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("dest/a.zip"))));
}

// A run killed while it puts a new set of volumes in place leaves the old
// set without its last volume and the new one half moved. The next run,
// though its source is gone and it makes no archive, leaves a whole set.
TEST_F(RunEngineTest, AJobWithoutSourcesStillFinishesASetAKilledRunHalfPlaced)
{
    if (QStandardPaths::findExecutable(QStringLiteral("7z")).isEmpty())
        GTEST_SKIP() << "7z checks the set";
    // 150 KB first, so a set of several 64 KB volumes exists; then 250 KB, so the next run places
    // a new and longer set.
    settings.ComboBoxVol = 64; // KB
    settings.ComboBoxComp = 0;
    settings.RadioButtonArcNew = true;
    const QString archive = path(QStringLiteral("arc/a.zip"));
    const QStringList job{QStringLiteral(">"), QStringLiteral("Job"), archive,
                          QStringLiteral("D=") + path(QStringLiteral("src/a.bin")), QStringLiteral("C=")};
    makeFile(QStringLiteral("src/a.bin"), noise(150 * 1024));
    ASSERT_EQ(run(job)->OverallResult(), StatusOk) << qPrintable(view.lines.join(u'\n'));
    makeFile(QStringLiteral("src/a.bin"), noise(250 * 1024));

    // Half placed means the archive's name is gone while a hidden .zentavo-new-* file waits in
    // arc/.
    const auto halfPlaced = [&] {
        return !QFile::exists(archive)
            && !QDir(path(QStringLiteral("arc")))
                    .entryList({QStringLiteral(".zentavo-new-*")}, QDir::Hidden | QDir::Files)
                    .isEmpty();
    };
    // Each try kills a child run at its killAt-th rename, from 1 to 59, until a kill leaves the
    // set half placed; every child must end killed, not exited.
    for (int killAt = 1; killAt < 60 && !halfPlaced(); ++killAt) {
        const childprocess::Result child = renamekill::runKilledAtRename(
            [&] {
                run(job);
                return 0;
            },
            killAt);
        ASSERT_EQ(child.outcome, childprocess::Outcome::Killed) << killAt;
    }
    ASSERT_TRUE(halfPlaced());

    // Without its source the job is fatal, yet it still finishes placing the new set. 7z then
    // tests the archive as whole, with 250 × 1024 = 256000 bytes, the size of the second source.
    QFile::remove(path(QStringLiteral("src/a.bin")));
    view.lines.clear();
    EXPECT_EQ(run(job)->OverallResult(), StatusFatal);
    const auto test = ziptools::run(QStringLiteral("7z"), {QStringLiteral("t"), archive});
    ASSERT_TRUE(test);
    EXPECT_EQ(test->exitCode, 0) << test->output.toStdString();
    EXPECT_TRUE(test->output.contains(QStringLiteral("Size:       256000"))) << test->output.toStdString();
}

// An ordinary user's tree with a closed folder, a folder it may list but not
// enter and a path too long to spell: each is named, and the job, which
// still archives the rest, is no "Ok!".
TEST_F(RunEngineTest, FoldersTheRunCannotReadAreNamedAndFailTheJob)
{
    makeFile(QStringLiteral("src/a.txt"));
    makeFile(QStringLiteral("src/closed/in.txt"));
    makeFile(QStringLiteral("src/listed/in.txt"));
    // 4400 characters of 200-character folders below src, far past what the run can spell as one
    // path.
    const DeepTree deep(path(QStringLiteral("src")), 4400);
    // Only src, a.txt and the two inner files are opened to the other user. src/closed then gets
    // 0000, so it is neither listed nor entered, and src/listed gets 0444, so it can be listed
    // but, without the execute bit, not entered.
    for (const char *open : {"src", "src/a.txt", "src/closed/in.txt", "src/listed/in.txt"})
        unprivileged::openToAll(path(QString::fromLatin1(open)));
    ::chmod(QFile::encodeName(path(QStringLiteral("src/closed"))).constData(), 0000);
    ::chmod(QFile::encodeName(path(QStringLiteral("src/listed"))).constData(), 0444);
    const QString archive = path(QStringLiteral("a.zip"));

    const std::optional<QStringList> lines
        = runUnprivileged({QStringLiteral(">"), QStringLiteral("Job"), archive,
                           QStringLiteral("D=") + path(QStringLiteral("src")), QStringLiteral("C="),
                           QStringLiteral("CMD2=CCPY \"%1\" TO \"%2\"=")
                               .arg(path(QStringLiteral("src")), path(QStringLiteral("copy/")))});
    ::chmod(QFile::encodeName(path(QStringLiteral("src/closed"))).constData(), 0700);
    ::chmod(QFile::encodeName(path(QStringLiteral("src/listed"))).constData(), 0700);
    // The permissions were put back before this check, so the temporary folder can be removed even
    // when the test is skipped.
    if (!lines)
        GTEST_SKIP() << "no unprivileged user to meet the permissions as";

    const QString shown = lines->join(u'\n');
    // Once by the archive, once by the copy command.
    for (const QString &unread : {path(QStringLiteral("src/closed/")), path(QStringLiteral("src/listed/"))})
        EXPECT_EQ(lines->filter(unread).size(), 2) << qPrintable(shown);
    // The deep folder, found by its 200 'd' characters, is also named by both the archive and the
    // copy.
    EXPECT_EQ(lines->filter(QString(200, u'd')).size(), 2) << qPrintable(shown);
    // Only src/a.txt is added, and the unread folders make the job Error.
    EXPECT_TRUE(lines->contains(sRes[StatusError] + QStringLiteral(" (") + sAddFiles + QStringLiteral(" 1)")))
        << qPrintable(shown);
    EXPECT_TRUE(lines->contains(QStringLiteral("Job - ") + sRes[StatusError])) << qPrintable(shown);
    EXPECT_EQ(archived(archive), QStringList{QStringLiteral("src/a.txt")});
}

// Skipped, as before, but each told once, and the job stays ok.
TEST_F(RunEngineTest, LinksPipesAndDevicesInASourceAreToldOnce)
{
    makeFile(QStringLiteral("src/a.txt"));
    makeFile(QStringLiteral("elsewhere/b.txt"));
    // A link to a folder outside src, a dangling link, a link to itself and a FIFO, plus a
    // character device where mknod is allowed.
    ASSERT_TRUE(QFile::link(path(QStringLiteral("elsewhere")), path(QStringLiteral("src/linked"))));
    ASSERT_TRUE(QFile::link(path(QStringLiteral("gone")), path(QStringLiteral("src/dangling"))));
    ASSERT_TRUE(QFile::link(path(QStringLiteral("src/loop")), path(QStringLiteral("src/loop"))));
    ASSERT_EQ(::mkfifo(QFile::encodeName(path(QStringLiteral("src/pipe"))).constData(), 0600), 0);
    const bool device
        = ::mknod(QFile::encodeName(path(QStringLiteral("src/null"))).constData(), S_IFCHR | 0600, ::makedev(1, 3))
        == 0;
    const QString archive = path(QStringLiteral("a.zip"));
    const auto engine = run({QStringLiteral(">"), QStringLiteral("Job"), archive,
                             QStringLiteral("D=") + path(QStringLiteral("src")), QStringLiteral("C=")});

    const QStringList lines = view.untimedLines();
    QStringList passedOver{QStringLiteral("linked"), QStringLiteral("dangling"), QStringLiteral("loop"),
                           QStringLiteral("pipe")};
    if (device)
        passedOver << QStringLiteral("null");
    // Each is named once, its path closing a quoted name, and none changes the job's Ok result;
    // elsewhere/b.txt is not archived through the link.
    for (const QString &name : passedOver)
        EXPECT_EQ(lines.filter(path(QStringLiteral("src/") + name) + u'"').size(), 1)
            << qPrintable(name + u'\n' + lines.join(u'\n'));
    EXPECT_EQ(engine->OverallResult(), StatusOk) << qPrintable(lines.join(u'\n'));
    EXPECT_EQ(archived(archive), QStringList{QStringLiteral("src/a.txt")});
}

// A period copy into the archive's own folder copies the archive onto
// itself: a failure, and the delete flag then leaves the only copy alone.
// So does a failed copy beside a good one. Each failed file is named with
// its reason before the step's result.
TEST_F(RunEngineTest, APeriodCopyThatFailedNeverDeletesTheArchive)
{
    makeFile(QStringLiteral("src/a.txt"));
    makeFile(QStringLiteral("blocker"), "a file where a folder should be");
    const QString archive = path(QStringLiteral("arc/a.zip"));
    const QDateTime yearEnd(QDate(2026, 12, 31), QTime(22, 0));
    // The reason given when a copy's source and destination are one file.
    const QString sameFile = QStringLiteral("The source and the destination are the same file");
    // Cases: the archive's folder spelt plain and with ./, and a good target beside one below a
    // plain file, which fails with ENOTDIR.
    const struct {
        QStringList targets;
        QString failedTarget;
        QString reason;
    } cases[] = {
        {{path(QStringLiteral("arc"))}, archive, sameFile},
        {{path(QStringLiteral("arc/./"))}, path(QStringLiteral("arc/./a.zip")), sameFile},
        {{path(QStringLiteral("good")), path(QStringLiteral("blocker/year"))},
         path(QStringLiteral("blocker/year/a.zip")),
         QString::fromLocal8Bit(std::strerror(ENOTDIR))},
    };
    for (const auto &c : cases) {
        QStringList job{QStringLiteral(">"), QStringLiteral("Job"), archive,
                        QStringLiteral("D=") + path(QStringLiteral("src")), QStringLiteral("C=")};
        for (const QString &target : c.targets)
            job << QStringLiteral("Y=") + target + QStringLiteral("=1");
        view.lines.clear();
        const auto engine = run(job, yearEnd);
        const QStringList lines = view.untimedLines();
        // Flag 1 would delete the archive, but after a failed copy it stays and no delete line
        // appears.
        EXPECT_TRUE(QFile::exists(archive)) << qPrintable(c.targets.join(u' '));
        EXPECT_EQ(engine->OverallResult(), StatusError) << qPrintable(lines.join(u'\n'));
        EXPECT_FALSE(lines.contains(sDelete + u' ' + archive));
        // The failure line is matched by its start, since the reason follows the colon; the Error
        // result must come right after it.
        const QString failure = QStringLiteral("Cannot copy \"%1\" to \"%2\": ").arg(archive, c.failedTarget);
        const auto failed = std::find_if(lines.cbegin(), lines.cend(),
                                         [&failure](const QString &line) { return line.startsWith(failure); });
        const qsizetype at = failed == lines.cend() ? -1 : failed - lines.cbegin();
        ASSERT_GE(at, 0) << qPrintable(lines.join(u'\n'));
        EXPECT_TRUE(lines.at(at).contains(c.reason)) << qPrintable(lines.at(at));
        EXPECT_EQ(lines.value(at + 1), sRes[StatusError]) << qPrintable(lines.join(u'\n'));
    }
}

// A command of the job that fails on a file names it with the reason
// before its result, whichever command it is.
TEST_F(RunEngineTest, AFileCommandThatFailedNamesTheFileAndTheReason)
{
    makeFile(QStringLiteral("src/a.txt"));
    makeFile(QStringLiteral("blocker"), "a file where a folder should be");
    makeFile(QStringLiteral("fixed/f.txt"));
    // Only these are opened to the other user. fixed/ then becomes 0555, so the ordinary user
    // cannot delete f.txt from it.
    for (const char *open : {"src", "src/a.txt", "fixed/f.txt"})
        unprivileged::openToAll(path(QString::fromLatin1(open)));
    ::chmod(QFile::encodeName(path(QStringLiteral("fixed"))).constData(), 0555);
    // A move into a folder below a plain file fails with ENOTDIR and names the destination file;
    // the delete in the read-only folder fails with EACCES.
    const struct {
        QString command;
        QString told;
    } cases[] = {
        {QStringLiteral("CREN \"%1\" TO \"%2\"")
             .arg(path(QStringLiteral("src/a.txt")), path(QStringLiteral("blocker/in/"))),
         QStringLiteral("Cannot move \"%1\" to \"%2\": %3")
             .arg(path(QStringLiteral("src/a.txt")), path(QStringLiteral("blocker/in/a.txt")),
                  QString::fromLocal8Bit(std::strerror(ENOTDIR)))},
        {QStringLiteral("CDEL \"%1\"").arg(path(QStringLiteral("fixed/f.txt"))),
         QStringLiteral("Cannot delete \"%1\": %2")
             .arg(path(QStringLiteral("fixed/f.txt")), QString::fromLocal8Bit(std::strerror(EACCES)))},
    };
    QStringList job{QStringLiteral(">"), QStringLiteral("Job"), path(QStringLiteral("a.zip")),
                    QStringLiteral("D=") + path(QStringLiteral("src")), QStringLiteral("C=")};
    for (const auto &c : cases)
        job << QStringLiteral("CMD1=") + c.command + u'=';
    // Both commands run in one job as the ordinary user, and fixed/ is made writable again before
    // the skip check.
    const std::optional<QStringList> lines = runUnprivileged(job);
    ::chmod(QFile::encodeName(path(QStringLiteral("fixed"))).constData(), 0700);
    if (!lines)
        GTEST_SKIP() << "no unprivileged user to meet the permissions as";

    for (const auto &c : cases) {
        const qsizetype at = lines->indexOf(c.told);
        ASSERT_GE(at, 0) << qPrintable(lines->join(u'\n'));
        EXPECT_EQ(lines->value(at + 1), sRes[StatusError]) << qPrintable(lines->join(u'\n'));
    }
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("fixed/f.txt"))));
}

// An empty source, or one whose every file is excluded, still makes its
// archive, and the report says that nothing went into it.
TEST_F(RunEngineTest, ASourceThatGivesNoFileIsSaidSo)
{
    // An empty folder with no exclusion, and a folder whose only file the exclusion removes.
    QDir().mkpath(path(QStringLiteral("empty")));
    makeFile(QStringLiteral("tmp/a.tmp"));
    const std::pair<QString, QString> sources[]
        = {{QStringLiteral("empty"), QString()}, {QStringLiteral("tmp"), QStringLiteral("*.tmp")}};
    for (const auto &[source, exclusions] : sources) {
        view.lines.clear();
        const auto engine
            = run({QStringLiteral(">"), QStringLiteral("Job"), path(source + QStringLiteral(".zip")),
                   QStringLiteral("D=") + path(source), QStringLiteral("C="), QStringLiteral("E=") + exclusions});
        const QStringList lines = view.untimedLines();
        // The Ok result with 0 files added, then the line saying nothing went in; the job stays
        // Ok.
        const qsizetype result
            = lines.indexOf(sRes[StatusOk] + QStringLiteral(" (") + sAddFiles + QStringLiteral(" 0)"));
        ASSERT_GE(result, 0) << qPrintable(lines.join(u'\n'));
        EXPECT_EQ(lines.value(result + 1), sNoFileAdded);
        EXPECT_EQ(engine->OverallResult(), StatusOk);
    }
}

// A job file cut off right after a job's archive name: the job fails with a
// line that says why.
TEST_F(RunEngineTest, AJobCutOffAfterItsArchiveNameSaysItHasNoSource)
{
    // The job ends right after its archive name, with no D= line.
    const auto engine = run({QStringLiteral(">"), QStringLiteral("CutJob"), path(QStringLiteral("cut.zip"))});
    EXPECT_EQ(engine->OverallResult(), StatusFatal);
    const QStringList lines = view.untimedLines();
    const qsizetype named = lines.indexOf(sNameArch + u' ' + path(QStringLiteral("cut.zip")));
    ASSERT_GE(named, 0) << qPrintable(lines.join(u'\n'));
    // The line after the archive's name is the bare not-found text, and no archive is made.
    EXPECT_EQ(lines.value(named + 1), sSourceNotFount) << qPrintable(lines.join(u'\n'));
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("cut.zip"))));
}

// A file that holds fewer bytes than its size said when it was chosen (as
// one that shrinks while it is archived): its failure names it, and, as
// the job's only file, leaves the job nothing it could read.
TEST_F(RunEngineTest, AFileThatShrankIsNamedInItsFailure)
{
    // A sysfs file whose stated size can exceed what a read returns; where it does not, the test
    // is skipped.
    const QString shrinking = QStringLiteral("/sys/devices/system/cpu/online");
    if (QFileInfo(shrinking).size() <= testfiles::readBytes(shrinking).size())
        GTEST_SKIP() << "no file here whose size says more than it holds";
    const auto engine = run({QStringLiteral(">"), QStringLiteral("Job"), path(QStringLiteral("a.zip")),
                             QStringLiteral("D=") + shrinking, QStringLiteral("C=")});
    const QStringList lines = view.untimedLines();
    EXPECT_EQ(engine->OverallResult(), StatusFatal) << qPrintable(lines.join(u'\n'));
    // The path appears twice, as the source line and in the failure. As the only file, it leaves
    // sNoFileRead and a fatal job.
    EXPECT_EQ(lines.filter(shrinking).size(), 2)
        << "the source line and the failure: " << qPrintable(lines.join(u'\n'));
    EXPECT_TRUE(lines.contains(sNoFileRead)) << qPrintable(lines.join(u'\n'));
}

TEST_F(RunEngineTest, FolderEntriesAreNotCountedAsAddedFiles)
{
    makeFile(QStringLiteral("src/top.txt"));
    makeFile(QStringLiteral("src/sub/inner.txt"));
    QDir().mkpath(path(QStringLiteral("src/empty")));
    // With empty folders stored, src/sub and src/empty become folder entries, yet the count stays
    // at the two files.
    settings.CheckBoxEmptyFolders = true;
    const auto engine = run({QStringLiteral(">"), QStringLiteral("Job"), path(QStringLiteral("a.zip")),
                             QStringLiteral("D=") + path(QStringLiteral("src")), QStringLiteral("C=")});

    EXPECT_TRUE(view.untimedLines().contains(sRes[0] + QStringLiteral(" (") + sAddFiles + QStringLiteral(" 2)")))
        << qPrintable(view.untimedLines().join(u'\n'));
}

// Files that were found but of which not one could be read (the source
// folder renamed once the commit began) leave the archive, made anew or
// updated, and its copy as they were: the job fails and says why, and
// nothing is copied. Also when two sources name the same file.
TEST_F(RunEngineTest, ARunThatCouldReadNoneOfItsFilesKeepsTheArchiveAndItsCopies)
{
    const struct {
        const char *trace;
        bool anew;
        bool overlapping;
    } cases[] = {{"a new archive every run", true, false},
                 {"update", false, false},
                 {"a new archive, a file named twice", true, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.trace);
        settings.RadioButtonArcNew = c.anew;
        const QString archive = path(QStringLiteral("arc/A.zip"));
        const QString copy = path(QStringLiteral("dest/A.zip"));
        QStringList job{QStringLiteral(">"), QStringLiteral("Job"), archive,
                        QStringLiteral("D=") + path(QStringLiteral("src")), QStringLiteral("C=")};
        // The overlap names src/a.txt again as a source of its own.
        if (c.overlapping)
            job << QStringLiteral("D=") + path(QStringLiteral("src/a.txt")) << QStringLiteral("C=");
        job << path(QStringLiteral("dest")) + u'=';
        // Each case starts with no archive and no copy and with sources of old content, so the
        // first run makes both and the copy equals the archive.
        QDir(path(QStringLiteral("arc"))).removeRecursively();
        QDir(path(QStringLiteral("dest"))).removeRecursively();
        for (const char *name : {"src/a.txt", "src/b.txt", "src/sub/c.txt"})
            makeFile(QString::fromLatin1(name), "old " + QByteArray(name));
        ASSERT_EQ(run(job)->OverallResult(), StatusOk) << qPrintable(view.lines.join(u'\n'));
        const QByteArray before = testfiles::readBytes(archive);
        ASSERT_EQ(testfiles::readBytes(copy), before);

        // Changed, so that an update has them to read again.
        for (const char *name : {"src/a.txt", "src/b.txt", "src/sub/c.txt"})
            makeFile(QString::fromLatin1(name), "new content of " + QByteArray(name));
        view.lines.clear();
        bool renamed = false;
        // At the first archive progress the source folder is renamed away, once, so every file
        // found fails to open.
        view.onArchiveProgress = [&](int) {
            if (!renamed)
                renamed = QDir().rename(path(QStringLiteral("src")), path(QStringLiteral("moved")));
        };
        const auto engine = run(job);
        view.onArchiveProgress = nullptr;
        ASSERT_TRUE(renamed);
        const QStringList lines = view.untimedLines();
        const std::string shown = lines.join(u'\n').toStdString();
        EXPECT_EQ(engine->OverallResult(), StatusFatal) << shown;
        // Three open failures even when a.txt is named twice, then sNoFileRead, the Fatal result
        // and the separator. No copy or deleting follows, and the archive and its copy stay byte
        // for byte as before.
        EXPECT_EQ(lines.filter(QStringLiteral("Cannot open file")).size(), 3) << shown;
        const qsizetype at = lines.indexOf(sNoFileRead);
        ASSERT_GE(at, 0) << shown;
        EXPECT_EQ(lines.mid(at + 1, 2), (QStringList{sRes[StatusFatal], Separator})) << shown;
        EXPECT_TRUE(lines.filter(sCopy).isEmpty()) << shown;
        EXPECT_TRUE(lines.filter(sTryDelOldArch).isEmpty()) << shown;
        EXPECT_EQ(testfiles::readBytes(archive), before);
        EXPECT_EQ(testfiles::readBytes(copy), before);
        EXPECT_EQ(QDir(path(QStringLiteral("arc"))).entryList(QDir::Files | QDir::Hidden),
                  QStringList{QStringLiteral("A.zip")});
        // The moved sources are removed, so the next case builds src afresh.
        QDir(path(QStringLiteral("moved"))).removeRecursively();
    }
}

// A file written to while it is archived (a log, a mailbox) is stored as it
// was when it was opened, and the job says so and ends with "Error!"; the
// archive made anew that replaces the old one and its copy still holds it.
TEST_F(RunEngineTest, AFileThatGrowsWhileItIsArchivedIsKeptAsItWasWhenOpened)
{
    settings.RadioButtonArcNew = true;
    const QString archive = path(QStringLiteral("arc/A.zip"));
    const QString log = path(QStringLiteral("src/mail.box"));
    // 3 × 1024 × 1024 + 1000 = 3146728 bytes, large enough for the file gauge to report a value
    // between 0 and 100 while it is read, which the ASSERT below checks.
    const QByteArray head = noise(3 * 1024 * 1024 + 1000);
    makeFile(QStringLiteral("src/mail.box"), head);
    makeFile(QStringLiteral("src/a.txt"));
    bool appended = false;
    // At the first such value, 100000 bytes are appended, once.
    view.onFileGauge = [&](int percent) {
        if (percent > 0 && percent < 100 && !appended) {
            QFile file(log);
            appended = file.open(QIODevice::Append) && file.write(QByteArray(100000, 'm')) == 100000;
        }
    };
    const auto engine
        = run({QStringLiteral(">"), QStringLiteral("Job"), archive, QStringLiteral("D=") + path(QStringLiteral("src")),
               QStringLiteral("C="), path(QStringLiteral("dest")) + u'='});
    ASSERT_TRUE(appended);
    const QStringList lines = view.untimedLines();
    const std::string shown = lines.join(u'\n').toStdString();
    EXPECT_EQ(engine->OverallResult(), StatusError) << shown;
    // A single line says that mail.box changed while it was read, and both files still count as
    // added, under Error.
    const QStringList told = lines.filter(QStringLiteral("changed while it was read"));
    EXPECT_TRUE(told.size() == 1 && told[0].contains(log)) << shown;
    EXPECT_TRUE(lines.contains(sRes[StatusError] + QStringLiteral(" (") + sAddFiles + QStringLiteral(" 2)"))) << shown;
    // The archive and its copy must both pass testzip and hold mail.box at its 3146728 bytes as
    // opened, not the appended length, beside a.txt's "content"; without Python the check is
    // passed over.
    for (const QString &made : {archive, path(QStringLiteral("dest/A.zip"))}) {
        const auto listed
            = ziptools::python(QStringLiteral("import sys, zipfile\n"
                                              "z = zipfile.ZipFile(sys.argv[1])\n"
                                              "assert z.testzip() is None\n"
                                              "print(len(z.read('src/mail.box')), z.read('src/a.txt').decode())"),
                               {made});
        if (!listed)
            continue;
        EXPECT_EQ(listed->exitCode, 0) << listed->output.toStdString();
        EXPECT_EQ(listed->output.trimmed(), QString::number(head.size()) + QStringLiteral(" content"));
    }
}
