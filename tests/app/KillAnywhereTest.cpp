// The real main program killed at every kind of step of a run: it runs
// traced, and SIGKILL comes as it enters its k-th call that changes a file,
// for an even sample of k over the whole run (seeded and printed, so that a
// failure can be run again). After each kill the backup must be what it was
// or what the run was making, whole, and the next run must end with an
// archive equal to the sources and say so truthfully.
//
// The test command runs a few kills per path; tools/kill-sweep.sh runs as
// many as it is asked for through the same program:
//   KILL_SWEEP_KILLS  kills per path (default 3)
//   KILL_SWEEP_SEED   seed of the sample (default: a fixed one)
//   KILL_SWEEP_AT     a comma-separated list of calls to kill at, instead
#include "ArchiveContents.h"
#include "CallKill.h"
#include "TestFiles.h"
#include "zip/ZipArchiver.h"

#include <QDate>
#include <QDirIterator>
#include <QProcessEnvironment>
#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <cstdio>

using archivecontents::Entries;

namespace {

struct PathOfRun {
    const char *name;
    bool update = false;
    int volumeKB = 0;
    bool selfExtracting = false;
    bool destination = false;
    bool periodCopy = false;
    bool appendReport = true;
    int reportLimitKB = 0;
};

void PrintTo(const PathOfRun &path, std::ostream *out)
{
    *out << path.name;
}

int environmentNumber(const char *name, int fallback)
{
    bool ok = false;
    const int value = qEnvironmentVariable(name).toInt(&ok);
    return ok ? value : fallback;
}

// A user's world in one folder: sources, job file, settings, report and
// archive, after one whole run and a change of the sources since. Each
// kill starts from a fresh copy of it.
class World {
public:
    World(const QString &root, const PathOfRun &path) : m_root(root), m_path(path) {}

    QString at(const QString &relative) const { return m_root + QStringLiteral("/w/") + relative; }

    // The archive's file: the ".exe" of a self-extracting one, else the
    // ".zip" (the last volume of a split set).
    QString archive() const
    {
        return at(m_path.selfExtracting ? QStringLiteral("arc/a.exe") : QStringLiteral("arc/a.zip"));
    }

    QStringList copies() const
    {
        QStringList found;
        QDirIterator it(at(QStringLiteral("copies")), {QStringLiteral("*.zip"), QStringLiteral("*.exe")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            found << it.next();
        found.sort();
        return found;
    }

    QString build(quint32 seed)
    {
        for (const char *folder : {"src", "arc", "config/zentavo", "report", "temp", "home", "copies"})
            QDir().mkpath(at(QString::fromLatin1(folder)));
        QDir().mkpath(at(QStringLiteral("run")));
        QFile::setPermissions(at(QStringLiteral("run")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QRandomGenerator random(seed);
        for (int i = 1; i <= 6; ++i)
            makeSource(random, QStringLiteral("src/f%1.bin").arg(i));
        writeJobFile();
        writeSettings();
        // A report of earlier runs, long enough to be trimmed.
        QByteArray earlier;
        for (int line = 0; earlier.size() < 3000; ++line)
            earlier += "01 Dec 2026 10:00:00  An earlier run's line " + QByteArray::number(line) + '\n';
        testfiles::writeBytes(at(QStringLiteral("report/Report.txt")), earlier);
        testfiles::writeBytes(at(QStringLiteral("report/Report.bak")), "01 Nov 2026 10:00:00  An older report\n");
        if (const QString failed = runToEnd(); !failed.isEmpty())
            return QStringLiteral("the first run: ") + failed;
        // Since then one file grew, one went (an update keeps its entry) and
        // one is new.
        QFile grown(at(QStringLiteral("src/f1.bin")));
        if (!grown.open(QIODevice::Append) || grown.write(QByteArray(5000, 'g')) != 5000)
            return QStringLiteral("cannot change a source");
        grown.close();
        QFile::remove(at(QStringLiteral("src/f2.bin")));
        makeSource(random, QStringLiteral("src/f7.bin"));
        return shell(QStringLiteral("cp -a '%1/w' '%1/t'").arg(m_root));
    }

    QString reset() const { return shell(QStringLiteral("rm -rf '%1/w' && cp -a '%1/t' '%1/w'").arg(m_root)); }

    callkill::Result run(int killAt) const
    {
        QProcessEnvironment variables = QProcessEnvironment::systemEnvironment();
        variables.insert(QStringLiteral("HOME"), at(QStringLiteral("home")));
        variables.insert(QStringLiteral("XDG_CONFIG_HOME"), at(QStringLiteral("config")));
        variables.insert(QStringLiteral("XDG_DATA_HOME"), at(QStringLiteral("home/data")));
        variables.insert(QStringLiteral("XDG_CACHE_HOME"), at(QStringLiteral("home/cache")));
        variables.insert(QStringLiteral("XDG_RUNTIME_DIR"), at(QStringLiteral("run")));
        variables.insert(QStringLiteral("TMPDIR"), at(QStringLiteral("temp")));
        variables.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        QList<QByteArray> environment;
        for (const QString &name : variables.keys())
            environment << QFile::encodeName(name + u'=' + variables.value(name));
        return callkill::runProgramKilledAt(
            QByteArrayLiteral(ZENTAVO_PROGRAM), {"/run", "/close", QFile::encodeName(at(QStringLiteral("job.dat")))},
            environment, QFile::encodeName(m_root), QFile::encodeName(m_root + QStringLiteral("/output.txt")),
            callkill::changesFiles, killAt, std::chrono::seconds(120));
    }

    // Empty when the run ended with status 0.
    QString runToEnd() const
    {
        const callkill::Result result = run(0);
        if (result.outcome == childprocess::Outcome::Exited && result.exitCode == 0)
            return {};
        return QStringLiteral("the run ended with %1: %2")
            .arg(result.exitCode)
            .arg(QString::fromLocal8Bit(testfiles::readBytes(m_root + QStringLiteral("/output.txt"))));
    }

    // The lines of the last run in the report file.
    QString lastReport() const
    {
        const QString report = QString::fromUtf8(testfiles::readBytes(at(QStringLiteral("report/Report.txt"))));
        const qsizetype start = report.lastIndexOf(QStringLiteral("Starting process"));
        return start < 0 ? report : report.mid(start);
    }

    // A commit or a placement of volumes cut short is finished or undone by
    // the next open of the archive, before anything reads it: the state
    // the user meets is the one after that.
    void recover() const
    {
        for (const QString &name : {at(QStringLiteral("arc/a.zip")), at(QStringLiteral("arc/a.exe"))}) {
            TZipArchiver zip;
            zip.FileName = name;
            try {
                zip.RecoverArchive();
            } catch (...) {
            }
        }
    }

    QStringList leftovers() const
    {
        return QDir(at(QStringLiteral("arc"))).entryList({QStringLiteral(".*")}, QDir::Files | QDir::Hidden);
    }

private:
    void makeSource(QRandomGenerator &random, const QString &relative) const
    {
        // Half noise, half text: some entries are stored, some deflated.
        QByteArray bytes(int(random.bounded(20000, 300000)), Qt::Uninitialized);
        random.fillRange(reinterpret_cast<quint32 *>(bytes.data()), bytes.size() / 8);
        for (qsizetype i = bytes.size() / 2; i < bytes.size(); ++i)
            bytes[i] = "backup line\n"[i % 12];
        testfiles::writeBytes(at(relative), bytes);
    }

    void writeJobFile() const
    {
        QStringList job{QStringLiteral(">"),
                        QStringLiteral("Job"),
                        at(QStringLiteral("arc/a.zip")),
                        QStringLiteral("D=") + at(QStringLiteral("src")),
                        QStringLiteral("C=The nightly backup"),
                        QStringLiteral("E=")};
        if (m_path.destination)
            job << at(QStringLiteral("copies/daily/")) + u'=';
        if (m_path.periodCopy)
            job << QStringLiteral("W=") + at(QStringLiteral("copies/week?/")) + QStringLiteral("=0");
        testfiles::writeBytes(at(QStringLiteral("job.dat")), testfiles::cp1251Lines(job));
    }

    void writeSettings() const
    {
        // Every day but today is a day off: today ends the week.
        const int today = QDate::currentDate().dayOfWeek() % 7;
        QByteArray text = "[Software\\Omberly Soft\\The Zentavo]\n";
        text += "TempDir=s:" + QFile::encodeName(at(QStringLiteral("temp/"))) + '\n';
        text += "ReportDir=s:" + QFile::encodeName(at(QStringLiteral("report/"))) + '\n';
        text += "Report=i:1\nCompress=i:1\n";
        text += "ReportAdd=i:" + QByteArray(m_path.appendReport ? "1" : "0") + '\n';
        text += "ArcAdd=i:" + QByteArray(m_path.update ? "1" : "0") + '\n';
        text += "Holidays=i:" + QByteArray::number(127 & ~(1 << today)) + '\n';
        if (m_path.volumeKB > 0)
            text += "Volume=i:-1\nVolumeS=s:" + QByteArray::number(m_path.volumeKB) + '\n';
        if (m_path.selfExtracting)
            text += "SFX=i:1\n";
        if (m_path.reportLimitKB > 0)
            text += "ReportSize=i:1\nReportSizeS=s:" + QByteArray::number(m_path.reportLimitKB) + '\n';
        testfiles::writeBytes(at(QStringLiteral("config/zentavo/registry")), text);
    }

    static QString shell(const QString &commands)
    {
        const auto ran = ziptools::run(QStringLiteral("sh"), {QStringLiteral("-c"), commands});
        return ran && ran->exitCode == 0 ? QString()
                                         : commands + QStringLiteral(": ") + (ran ? ran->output : QString());
    }

    QString m_root;
    PathOfRun m_path;
};

// What the world held before the killed run, and what a whole run makes.
struct States {
    Entries oldArchive;
    Entries newArchive;
    QMap<QString, Entries> oldCopies;
    QByteArray oldReport;
    QByteArray oldBackup;
};

void checkOldOrNew(const QString &what, const QString &file, const States &states, QStringList &problems)
{
    const archivecontents::Reading reading = archivecontents::read(file);
    if (!reading.whole)
        problems << what + QStringLiteral(" is not whole: ") + reading.problem;
    else if (reading.entries != states.oldArchive && reading.entries != states.newArchive)
        problems << what + QStringLiteral(" is neither the old nor the new one: ")
                + archivecontents::describe(reading.entries);
}

void checkReport(const World &world, const PathOfRun &path, const States &states, QStringList &problems)
{
    const QString backupName = world.at(QStringLiteral("report/Report.bak"));
    const QByteArray report = testfiles::readBytes(world.at(QStringLiteral("report/Report.txt")));
    const QByteArray backup = testfiles::readBytes(backupName);
    if (backup != states.oldBackup && backup != states.oldReport)
        problems
            << QStringLiteral("Report.bak is neither the old one nor the old report (%1 bytes)").arg(backup.size());
    const bool reportKept = report.startsWith(states.oldReport) || backup == states.oldReport;
    if (path.reportLimitKB == 0 && !reportKept)
        problems << QStringLiteral("the old report is lost (Report.txt %1 bytes)").arg(report.size());
    if (path.reportLimitKB > 0 && report.isEmpty() && backup != states.oldReport)
        problems << QStringLiteral("the trimmed report is empty");
}

QList<int> sampleOfCalls(int calls, int kills, quint32 seed)
{
    QList<int> sample;
    const QStringList given = qEnvironmentVariable("KILL_SWEEP_AT").split(u',', Qt::SkipEmptyParts);
    for (const QString &call : given)
        sample << call.toInt();
    if (!sample.isEmpty())
        return sample;
    QRandomGenerator random(seed);
    const double offset = random.generateDouble();
    for (int i = 0; i < kills; ++i)
        sample << 1 + int((i + offset) * calls / kills);
    return sample;
}

class KillAnywhere : public ::testing::TestWithParam<PathOfRun> {};

} // namespace

TEST_P(KillAnywhere, NoKillCostsTheLastBackup)
{
    if (ziptools::run(QStringLiteral("7z"), {}) == std::nullopt
        || ziptools::run(QStringLiteral("zip"), {}) == std::nullopt)
        GTEST_SKIP() << "7z and zip judge the archives";
    const PathOfRun path = GetParam();
    const quint32 seed = quint32(environmentNumber("KILL_SWEEP_SEED", 4601));
    QTemporaryDir dir;
    World world(dir.path(), path);
    ASSERT_EQ(world.build(seed), QString());

    States states;
    const archivecontents::Reading before = archivecontents::read(world.archive());
    ASSERT_TRUE(before.whole) << before.problem.toStdString();
    states.oldArchive = before.entries;
    for (const QString &copy : world.copies())
        states.oldCopies.insert(copy, archivecontents::read(copy).entries);
    states.oldReport = testfiles::readBytes(world.at(QStringLiteral("report/Report.txt")));
    states.oldBackup = testfiles::readBytes(world.at(QStringLiteral("report/Report.bak")));
    ASSERT_EQ(path.destination || path.periodCopy, !states.oldCopies.isEmpty());

    // A whole run: how many calls it makes, and the archive it makes.
    const callkill::Result whole = world.run(0);
    ASSERT_EQ(whole.outcome, childprocess::Outcome::Exited);
    ASSERT_EQ(whole.exitCode, 0) << world.lastReport().toStdString();
    states.newArchive = archivecontents::read(world.archive()).entries;
    ASSERT_TRUE(states.newArchive.contains(QStringLiteral("src/f7.bin")));
    ASSERT_EQ(states.newArchive.contains(QStringLiteral("src/f2.bin")), path.update);

    const QList<int> sample = sampleOfCalls(whole.calls, environmentNumber("KILL_SWEEP_KILLS", 3), seed);
    QStringList calls;
    for (const int call : sample)
        calls << QString::number(call);
    std::printf("%s: %d calls that change files, seed %u, kills at %s\n", path.name, whole.calls, seed,
                qPrintable(calls.join(u',')));
    std::fflush(stdout);

    QStringList faults;
    for (const int killAt : sample) {
        QStringList problems;
        ASSERT_EQ(world.reset(), QString());
        const callkill::Result killed = world.run(killAt);
        if (killed.outcome != childprocess::Outcome::Killed) {
            problems << QStringLiteral("the run was not killed (it made %1 calls)").arg(killed.calls);
        } else {
            world.recover();
            checkOldOrNew(QStringLiteral("the archive"), world.archive(), states, problems);
            for (auto it = states.oldCopies.begin(); it != states.oldCopies.end(); ++it)
                checkOldOrNew(it.key(), it.key(), states, problems);
            checkReport(world, path, states, problems);

            const QString rerun = world.runToEnd();
            const archivecontents::Reading after = archivecontents::read(world.archive());
            const bool saidOk = world.lastReport().contains(QStringLiteral("Job - Ok!"));
            if (!after.whole || after.entries != states.newArchive) {
                problems << QStringLiteral("the next run ends with %1 and %2")
                                .arg(after.whole ? archivecontents::describe(after.entries) : after.problem,
                                     saidOk ? QStringLiteral("says \"Ok!\"") : QStringLiteral("says why"));
            } else if (!rerun.isEmpty()) {
                problems << QStringLiteral("the next run: ") + rerun;
            }
            const QByteArray archiveBytes = testfiles::readBytes(world.archive());
            for (const QString &copy : world.copies()) {
                if (testfiles::readBytes(copy) != archiveBytes)
                    problems << copy + QStringLiteral(" differs from the archive after the next run");
            }
            if (!world.leftovers().isEmpty())
                problems << QStringLiteral("left beside the archive: ") + world.leftovers().join(u' ');
        }
        for (const QString &problem : problems)
            faults << QStringLiteral("%1, seed %2, kill at call %3: %4")
                          .arg(QString::fromLatin1(path.name))
                          .arg(seed)
                          .arg(killAt)
                          .arg(problem);
    }
    EXPECT_TRUE(faults.isEmpty()) << qPrintable(faults.join(u'\n'));
}

INSTANTIATE_TEST_SUITE_P(Paths, KillAnywhere,
                         ::testing::Values(PathOfRun{"CreateAnew"}, PathOfRun{"Update", true},
                                           PathOfRun{"SplitCreate", false, 200}, PathOfRun{"SplitUpdate", true, 200},
                                           PathOfRun{"SelfExtracting", false, 0, true},
                                           PathOfRun{"DestinationCopies", false, 0, false, true},
                                           PathOfRun{"PeriodEndCopies", true, 0, false, false, true},
                                           PathOfRun{"ReportRotation", false, 0, false, false, false, false},
                                           PathOfRun{"ReportTrimming", true, 0, false, false, false, true, 2}),
                         [](const ::testing::TestParamInfo<PathOfRun> &info) { return std::string(info.param.name); });
