// The saves a user makes outside a run, killed at each of their calls that
// change a file: the settings file, and the job file the editor saves with
// its backup copy, are each the old file or the new one, whole.
#include "CallKill.h"
#include "SuiteUser.h"
#include "TestFiles.h"
#include "editor/JobFileFormat.h"
#include "platform/RegistryFormat.h"
#include "platform/RegistryKey.h"
#include "settings/VorrinStore.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using Contents = QMap<QString, QByteArray>;

Contents contentsOf(const QStringList &files)
{
    Contents contents;
    for (const QString &file : files)
        contents.insert(file, QFile::exists(file) ? testfiles::readBytes(file) : QByteArray("(none)"));
    return contents;
}

// Empty when a file killed in its save is as it was or as a whole save
// leaves it; else what is wrong.
using Judge = std::function<QString(const QByteArray &now, const QByteArray &before, const QByteArray &after)>;

QString oldOrNew(const QByteArray &now, const QByteArray &before, const QByteArray &after)
{
    return now == before || now == after ? QString() : QStringLiteral("%1 bytes, neither old nor new").arg(now.size());
}

// Kills save at every call; restore puts the files back as they were
// before each try.
void killAtEveryCall(const std::function<void()> &restore, const std::function<bool()> &save,
                     const QStringList &watched, const Judge &judge = oldOrNew)
{
    restore();
    const Contents before = contentsOf(watched);
    const auto work = [&] { return save() ? 0 : 1; };
    const callkill::Result whole = callkill::runKilledAt(work, callkill::changesFiles, 0);
    ASSERT_EQ(whole.outcome, childprocess::Outcome::Exited);
    ASSERT_EQ(whole.exitCode, 0);
    ASSERT_GT(whole.calls, 2);
    const Contents after = contentsOf(watched);
    ASSERT_NE(before, after);
    for (int killAt = 1; killAt <= whole.calls; ++killAt) {
        SCOPED_TRACE(killAt);
        restore();
        ASSERT_EQ(callkill::runKilledAt(work, callkill::changesFiles, killAt).outcome, childprocess::Outcome::Killed);
        const Contents now = contentsOf(watched);
        for (const QString &file : watched)
            EXPECT_EQ(judge(now[file], before[file], after[file]), QString()) << file.toStdString();
    }
}

} // namespace

// The settings of the three keys are saved one key after the other, each
// through its own replacement of the file: a kill between them leaves a
// whole file whose every value is its old or its new one.
TEST(KillAnywhereSaves, EveryValueOfTheSettingsFileIsTheOldOrTheNew)
{
    SuiteUser user;
    const QString file = platform::registryFileName();
    const QByteArray old = testfiles::readBytes(file) + "Holidays=i:65\n";
    const zentavo::VorrinLoadContext context{
        user.path(QStringLiteral("data/")), user.path(QStringLiteral("temp/")), {}, QStringLiteral("Zentavo")};
    killAtEveryCall(
        [&] {
            testfiles::writeBytes(file, old);
            // A killed save leaves its lock file, which the next save waits
            // out as stale; each try here starts without it.
            QFile::remove(file + QStringLiteral(".lock"));
        },
        [&] {
            zentavo::VorrinSettings settings = zentavo::LoadVorrinSettings(context);
            settings.Controls.CheckBoxSFX = !settings.Controls.CheckBoxSFX;
            return zentavo::SaveVorrinSettings(settings);
        },
        {file},
        [](const QByteArray &now, const QByteArray &before, const QByteArray &after) {
            const auto values = platform::registryformat::parse(now);
            const auto old = platform::registryformat::parse(before);
            const auto saved = platform::registryformat::parse(after);
            if (!values || !old || !saved)
                return QStringLiteral("not whole: ") + QString::fromUtf8(now);
            QStringList names = values->keys() + old->keys() + saved->keys();
            names.removeDuplicates();
            for (const QString &name : names) {
                if (values->value(name) != old->value(name) && values->value(name) != saved->value(name))
                    return name + QStringLiteral(" is neither old nor new");
            }
            return QString();
        });
}

TEST(KillAnywhereSaves, TheEditorsJobFileAndItsBackupAreTheOldOrTheNew)
{
    SuiteUser user;
    const QString file = user.path(QStringLiteral("jobs.dat"));
    const QString backup = pelvo::backupFileName(file);
    const QByteArray old = testfiles::cp1251Lines({QStringLiteral("Written by hand"), QStringLiteral(">"),
                                                   QStringLiteral("Documents"), user.path(QStringLiteral("a.zip")),
                                                   QStringLiteral("D=") + user.path(QStringLiteral("docs")),
                                                   QStringLiteral("C="), QStringLiteral("E=")});
    const QByteArray olderBackup = "an older backup\r\n";
    killAtEveryCall(
        [&] {
            testfiles::writeBytes(file, old);
            testfiles::writeBytes(backup, olderBackup);
        },
        [&] {
            const std::optional<pelvo::JobList> jobs = pelvo::ReadJobFile(file);
            return jobs && pelvo::SaveJobFile(file, *jobs).isEmpty();
        },
        {file, backup});
}
