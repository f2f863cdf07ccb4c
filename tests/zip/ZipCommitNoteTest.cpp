// The note a commit leaves beside an archive acts on that archive only: a
// process killed at any call that changes a file, while it makes an
// archive anew or updates a split set, leaves the old archive or the new
// one to the next open; a note found beside another archive is dropped.
#include "ZipTestSupport.h"

#include "CallKill.h"
#include "TestFiles.h"
#include "zip/ZACommitJournal.h"
#include "zip/ZATempFile.h"

#include <set>

using namespace ziptest;

namespace {

constexpr qsizetype FileSize = 90 * 1024;

class ZipCommitNote : public ZipFolders {
protected:
    void SetUp() override
    {
        ZipFolders::SetUp();
        for (const QString &name : names)
            writeSettledFile(src + name, randomBytes(FileSize, quint32(qHash(name))));
    }

    void setUpArchiver(TZipArchiver &zip) const
    {
        zip.TempDir = temp;
        zip.Options.OverwriteMode = omIfNewer;
        if (volumeSize > 0) {
            zip.SetSpanningMode(smSplitting);
            zip.SpanningOptions.AdvancedNaming = false; // as the common tools name them
            zip.SpanningOptions.VolumeSize = vsCustom;
            zip.SpanningOptions.SetCustomVolumeSize(volumeSize);
        }
    }

    // A run's making of the archive: anew or as an update, with the comment
    // a job sets at every run.
    void makeArchive(bool anew) const
    {
        TZipArchiver zip;
        setUpArchiver(zip);
        zip.CreateAnew = anew;
        zip.FileName = archive;
        zip.BaseDir = src;
        zip.FileMasks = {QStringLiteral("*.*")};
        zip.OpenArchive();
        zip.SetComment(QStringLiteral("nightly"));
        zip.BeginUpdate();
        zip.AddFiles();
        zip.EndUpdate();
        zip.CloseArchive();
    }

    std::set<QString> entriesAfterOpen() const
    {
        TZipArchiver zip;
        zip.FileName = archive;
        zip.OpenArchive();
        std::set<QString> found;
        for (qsizetype i = 0; i < zip.DirManager()->Items.Count(); ++i)
            found.insert(zip.DirManager()->Items.GetItem(i).FileName);
        return found;
    }

    QStringList filesOf(const QString &folder) const
    {
        return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }

    // Kills the making at each of its calls that change a file, from a copy
    // of the archive's folder as it was before; after each kill the next
    // open finds every entry and nothing but the archive's files.
    void killAtEveryCall(bool anew)
    {
        const QString out = QFileInfo(archive).absolutePath();
        const QString before = path(QStringLiteral("before"));
        ASSERT_EQ(std::system(qPrintable(QStringLiteral("cp -a '%1' '%2'").arg(out, before))), 0);
        const QStringList filesBefore = filesOf(out);
        const auto make = [&] {
            makeArchive(anew);
            return 0;
        };
        const callkill::Result whole = callkill::runKilledAt(make, callkill::changesFiles, 0);
        ASSERT_EQ(whole.outcome, childprocess::Outcome::Exited);
        ASSERT_EQ(whole.exitCode, 0);
        ASSERT_GT(whole.calls, 10);
        const std::set<QString> all(names.begin(), names.end());
        for (int killAt = 1; killAt <= whole.calls; ++killAt) {
            SCOPED_TRACE(killAt);
            ASSERT_EQ(std::system(qPrintable(QStringLiteral("rm -rf '%1' && cp -a '%2' '%1'").arg(out, before))), 0);
            ASSERT_EQ(callkill::runKilledAt(make, callkill::changesFiles, killAt).outcome,
                      childprocess::Outcome::Killed);
            {
                TZipArchiver next;
                setUpArchiver(next);
                next.FileName = archive;
                next.RecoverArchive();
            }
            EXPECT_EQ(entriesAfterOpen(), all);
            EXPECT_EQ(filesOf(out), filesBefore);
            const auto test = ziptools::run(QStringLiteral("7z"), {QStringLiteral("t"), archive});
            if (test) {
                EXPECT_EQ(test->exitCode, 0) << test->output.toStdString();
            }
            if (HasFailure())
                return;
        }
    }

    const QStringList names{QStringLiteral("a.bin"), QStringLiteral("b.bin"), QStringLiteral("c.bin"),
                            QStringLiteral("d.bin")};
    qint64 volumeSize = 0;
};

} // namespace

// The new archive is built under a name of its own; its commit's note is
// named after it and goes with it, never after the archive it replaces.
TEST_F(ZipCommitNote, AKilledMakingAnewLeavesTheArchiveWhole)
{
    makeArchive(true);
    writeSettledFile(src + QStringLiteral("b.bin"), randomBytes(FileSize, 99));
    killAtEveryCall(true);
}

// A split set's update cuts a volume and removes the later ones: until the
// new set is whole, the note lists the old volumes and the tail holds
// their bytes, and the next open lays them out again. The entry of a file
// deleted since lives in the set only.
TEST_F(ZipCommitNote, AKilledUpdateOfASplitSetLeavesTheOldSetOrTheNew)
{
    volumeSize = 100 * 1024;
    makeArchive(false);
    ASSERT_TRUE(QFile::exists(dir.filePath(QStringLiteral("out/backup.z03"))))
        << filesOf(dir.filePath(QStringLiteral("out"))).join(u' ').toStdString();
    writeSettledFile(src + QStringLiteral("b.bin"), randomBytes(FileSize + 30000, 99));
    QFile::remove(src + QStringLiteral("d.bin"));
    killAtEveryCall(false);
}

// A note that names another archive (left beside this one by a run that
// built a new archive, or carried here with its folder) is not this
// archive's: it is dropped and the archive left as it is. One that names
// this archive still finds its tail when the folder was renamed.
TEST_F(ZipCommitNote, ANoteActsOnItsOwnArchiveWhereverItsFolderGoes)
{
    makeArchive(false);
    const QByteArray bytes = testfiles::readBytes(archive);
    const QString other = path(QStringLiteral("out/other.zip"));
    const QString tail = TailFileName(other);
    writeFile(tail, bytes.right(100));
    zajournal::Write(other, {tail, 0, 100, 1, std::nullopt});
    ASSERT_TRUE(QFile::rename(zajournal::NameFor(other), zajournal::NameFor(archive)));
    EXPECT_EQ(entriesAfterOpen().size(), std::size_t(names.size()));
    EXPECT_EQ(testfiles::readBytes(archive), bytes);
    EXPECT_FALSE(QFile::exists(zajournal::NameFor(archive)));

    // A commit cut short: the archive cut at its first entry, the rest in the
    // tail; then the folder is renamed.
    const qint64 cut = 30;
    writeFile(TailFileName(archive), bytes.mid(cut));
    zajournal::Write(archive, {TailFileName(archive), cut, bytes.size() - cut, 4, std::nullopt});
    writeFile(archive, bytes.left(cut));
    ASSERT_TRUE(QDir().rename(path(QStringLiteral("out")), path(QStringLiteral("moved"))));
    archive = path(QStringLiteral("moved/backup.zip"));
    EXPECT_EQ(entriesAfterOpen().size(), std::size_t(names.size()));
    EXPECT_EQ(testfiles::readBytes(archive), bytes);
    EXPECT_FALSE(QFile::exists(zajournal::NameFor(archive)));
}
