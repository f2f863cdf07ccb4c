// The real programs asked to end by a signal, as a desktop logout asks them
// with SIGTERM: the main program stops its run as its Exit button does.
#include "SuiteUser.h"
#include "TestApplication.h"
#include "TestFiles.h"
#include "ZipToolCheck.h"
#include "shared/ConstStr.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <csignal>

using namespace zentavo;

namespace {

// The process has its own handler of SIGTERM (the system's list of the
// signals it catches says so).
bool catchesTerm(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("SigCgt:"))
            return (line.mid(7).trimmed().toULongLong(nullptr, 16) >> (SIGTERM - 1)) & 1;
    }
    return false;
}

class EndSignalTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testapp::application();
        VorrinSettings settings = LoadVorrinSettings(VorrinLoadContext::current());
        settings.Controls.CheckBoxRep = true;
        settings.Controls.CheckBoxRepAdd = false;
        settings.Copies.ButtonRepDirHint = user.path(QStringLiteral("report/"));
        ASSERT_TRUE(SaveVorrinSettings(settings));
        QDir().mkpath(user.path(QStringLiteral("report")));
        QDir().mkpath(user.path(QStringLiteral("src")));
        testfiles::writeBytes(user.path(QStringLiteral("src/old.txt")), "the last backup");
        testfiles::writeBytes(
            jobFile(),
            testfiles::cp1251Lines({QStringLiteral("header"), QStringLiteral(">"), QStringLiteral("Job"), archive(),
                                    QStringLiteral("D=") + user.path(QStringLiteral("src")), QStringLiteral("C=")}));
    }

    QString jobFile() const { return user.path(QStringLiteral("Jobs.dat")); }
    QString archive() const { return user.path(QStringLiteral("Backup.zip")); }
    QString report() const
    {
        return QString::fromUtf8(testfiles::readBytes(user.path(QStringLiteral("report/Report.txt"))));
    }

    // Enough data that cannot be compressed to keep the archiver busy for
    // seconds: the signal lands while the new archive is being written.
    void growTheSource()
    {
        QRandomGenerator random(4611);
        QByteArray block(1 << 20, '\0');
        for (int i = 0; i < 96; ++i) {
            random.fillRange(reinterpret_cast<quint32 *>(block.data()), block.size() / 4);
            testfiles::writeBytes(user.path(QStringLiteral("src/big%1.bin").arg(i)), block);
        }
    }

    // The automatic run under way, signalled once it archives.
    std::unique_ptr<QProcess> signalledWhileArchiving(const std::vector<int> &sent)
    {
        QFile::remove(user.path(QStringLiteral("report/Report.txt")));
        auto zentavo = user.start(QStringLiteral(ZENTAVO_PROGRAM),
                                  {QStringLiteral("/run"), QStringLiteral("/close"), jobFile()});
        const bool archiving = testapp::waitUntil([this] { return report().contains(sArchive); }, 60000);
        EXPECT_TRUE(archiving) << report().toStdString();
        for (const int signal : sent)
            ::kill(zentavo->processId(), signal);
        if (!zentavo->waitForFinished(60000)) {
            ADD_FAILURE() << "the program did not end";
            zentavo->kill();
            zentavo->waitForFinished();
        }
        return zentavo;
    }

    SuiteUser user;
};

} // namespace

TEST_F(EndSignalTest, ASignalStopsTheRunWhichRollsBackAndSaysSo)
{
    ASSERT_EQ(user.run(QStringLiteral(ZENTAVO_PROGRAM), {QStringLiteral("/run"), QStringLiteral("/close"), jobFile()}),
              0)
        << report().toStdString();
    const QByteArray lastBackup = testfiles::readBytes(archive());
    growTheSource();

    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signal);
        const auto zentavo = signalledWhileArchiving({signal});
        EXPECT_EQ(zentavo->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(zentavo->exitCode(), 1);
        const QStringList lines = report().split(QStringLiteral("\r\n"));
        ASSERT_GE(lines.size(), 5) << report().toStdString();
        // The last lines: the stop, the separator, the end, an empty line.
        EXPECT_TRUE(lines.at(lines.size() - 5).endsWith(sUserBroke)) << report().toStdString();
        EXPECT_TRUE(lines.at(lines.size() - 3).endsWith(sEndProcess)) << report().toStdString();
        EXPECT_FALSE(report().contains(QStringLiteral("Job - ") + sRes[0]));
        EXPECT_EQ(testfiles::readBytes(archive()), lastBackup) << "the last backup is kept as it was";
        if (const auto test = ziptools::run(QStringLiteral("unzip"), {QStringLiteral("-t"), archive()})) {
            EXPECT_EQ(test->exitCode, 0) << test->output.toStdString();
        }
    }
}

// Two signals of one kind may arrive as one; a logout followed by Ctrl+C
// may not.
TEST_F(EndSignalTest, ASecondSignalEndsTheProgramAtOnce)
{
    growTheSource();
    const auto zentavo = signalledWhileArchiving({SIGTERM, SIGINT});
    EXPECT_EQ(zentavo->exitStatus(), QProcess::CrashExit);
}

// The editor ends between two of its steps; the job file stays as it was.
TEST_F(EndSignalTest, TheEditorEndsAndLeavesTheJobFileAsItWas)
{
    const QByteArray before = testfiles::readBytes(jobFile());
    auto pelvaro = user.start(QStringLiteral(PELVARO_PROGRAM), {jobFile()});
    ASSERT_TRUE(pelvaro->waitForStarted(30000));
    ASSERT_TRUE(testapp::waitUntil([&] { return catchesTerm(pelvaro->processId()); }, 30000));
    ::kill(pelvaro->processId(), SIGTERM);
    ASSERT_TRUE(pelvaro->waitForFinished(30000));
    EXPECT_EQ(pelvaro->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(pelvaro->exitCode(), 1);
    EXPECT_EQ(testfiles::readBytes(jobFile()), before);
}
