/*
 * Tests writing and updating ZIP archives with TZipArchiver on real files, then checks each result
 * up to three ways: external tools through expectAcceptedByTools, a Python zipfile reading through
 * readWithPython that yields a JSON object per entry, and the archiver itself reopened as a
 * reader. Each test fills src, then writes archive either through buildArchive or through the
 * explicit OpenArchive, BeginUpdate, AddFiles, EndUpdate, CloseArchive sequence. Checks that need
 * the Python view are skipped or left out when Python did not run. Callbacks such as
 * OnFileProgress and OnProcessFileFailure cancel runs, count taken files, answer failures or
 * change files while they are being read.
 */
#include "ZipTestSupport.h"

#include "FakeClock.h"
#include "zip/DosDateTime.h"
#include "zip/ZAEntryFeed.h"
#include "zip/ZAExcept.h"
#include "zip/ZATempFile.h"

using namespace ziptest;

namespace {

// Fixture giving each test one archiver on top of the ZipFolders folders. Its settings and
// callbacks stay set across every buildArchive call within a test.
class ZipWrite : public ZipFolders {
protected:
    void SetUp() override
    {
        ZipFolders::SetUp();
        zip.setObjectName(QStringLiteral("ZipF"));
        // Pointing TempDir at temp lets leftoverTempFiles(temp) see any working file an update
        // leaves behind.
        zip.TempDir = temp;
    }

    TZipArchiver zip;
};

} // namespace

TEST_F(ZipWrite, TreeAtEveryLevelIsAcceptedByEveryTool)
{
    writeFile(src + QStringLiteral("text.txt"), textBytes(20000));
    writeFile(src + QStringLiteral("random.bin"), randomBytes(300000, 1));
    writeFile(src + QStringLiteral("empty.dat"), {});
    writeFile(src + QStringLiteral(".hidden"), "dot file");
    writeFile(src + QStringLiteral("sub/deeper/leaf.txt"), "leaf");
    writeFile(src + QStringLiteral("readonly.txt"), "keep me");
    // Only the owner may read the file, and the attribute check below expects both bits of 0x21
    // set on its entry.
    QFile::setPermissions(src + QStringLiteral("readonly.txt"), QFile::ReadOwner);
    QDir().mkpath(src + QStringLiteral("emptyfolder"));

    // Level 0 must store; 1, 6 and 9 must deflate, so both writing paths and several levels are
    // covered.
    for (int level : {0, 1, 6, 9}) {
        SCOPED_TRACE(level);
        // Removing the archive makes each level build a fresh archive instead of updating the
        // previous level's result.
        QFile::remove(archive);
        zip.SetCompressionMode(level);
        buildArchive(zip, archive, src);
        expectAcceptedByTools(archive);

        const PythonView view = readWithPython(archive);
        // Without Python only the tool check applies to this level.
        if (!view.ran)
            continue;
        // Nine entries: text.txt, random.bin, empty.dat, .hidden, readonly.txt, sub/, sub/deeper/,
        // sub/deeper/leaf.txt and emptyfolder/.
        EXPECT_EQ(view.entries.size(), 9);
        const QJsonObject text = view.entry(QStringLiteral("text.txt"));
        // ZIP method 0 is stored and 8 is deflate.
        EXPECT_EQ(text.value(QStringLiteral("method")).toInt(), level == 0 ? 0 : 8);
        EXPECT_EQ(text.value(QStringLiteral("size")).toInteger(), textBytes(20000).size());
        const QJsonObject empty = view.entry(QStringLiteral("empty.dat"));
        // An empty file is stored at every level, with zero compressed size and zero CRC.
        EXPECT_EQ(empty.value(QStringLiteral("method")).toInt(), 0);
        EXPECT_EQ(empty.value(QStringLiteral("csize")).toInt(), 0);
        EXPECT_EQ(empty.value(QStringLiteral("crc")).toInt(), 0);
        // The "data" field holds the entry's content as hex.
        EXPECT_EQ(view.entry(QStringLiteral(".hidden")).value(QStringLiteral("data")).toString(),
                  QString::fromLatin1(QByteArray("dot file").toHex()));
        // An empty folder still gets its own entry, with a trailing slash.
        EXPECT_FALSE(view.entry(QStringLiteral("emptyfolder/")).isEmpty());
        EXPECT_EQ(view.entry(QStringLiteral("readonly.txt")).value(QStringLiteral("attr")).toInt() & 0x21, 0x21);
    }
}

TEST_F(ZipWrite, NamesOutsideAsciiAndTheCommentSurvive)
{
    // This name can be written in code page 866, so its entry must not carry the UTF-8 flag. The
    // next name cannot, so its entry must carry it.
    writeFile(src + QStringLiteral("Отчёт.txt"), "cyrillic fits code page 866");
    writeFile(src + QStringLiteral("日本.txt"), "needs UTF-8");
    zip.FileName = archive;
    zip.BaseDir = src;
    zip.FileMasks = {QStringLiteral("*.*")};
    zip.OpenArchive();
    // The comment is set after OpenArchive and before AddFiles, and must reach the written
    // archive.
    zip.SetComment(QStringLiteral("Архив за неделю"));
    zip.AddFiles();
    zip.CloseArchive();

    expectAcceptedByTools(archive);
    const PythonView view = readWithPython(archive);
    if (!view.ran)
        GTEST_SKIP() << "python absent";
    EXPECT_EQ(view.comment, QStringLiteral("Архив за неделю"));
    const QJsonObject oem = view.entry(QStringLiteral("Отчёт.txt"));
    ASSERT_FALSE(oem.isEmpty());
    // Bit 0x800 of the general purpose flags is ZIP's UTF-8 name flag.
    EXPECT_EQ(oem.value(QStringLiteral("flags")).toInt() & 0x800, 0);
    const QJsonObject utf8 = view.entry(QStringLiteral("日本.txt"));
    ASSERT_FALSE(utf8.isEmpty());
    EXPECT_EQ(utf8.value(QStringLiteral("flags")).toInt() & 0x800, 0x800);

    // Our reader gives the same names back.
    TZipArchiver reader;
    reader.FileName = archive;
    reader.OpenArchive();
    // FindName gives a negative index when no entry has the name.
    EXPECT_GE(reader.DirManager()->Items.FindName(QStringLiteral("Отчёт.txt")), 0);
    EXPECT_GE(reader.DirManager()->Items.FindName(QStringLiteral("日本.txt")), 0);
    EXPECT_EQ(reader.Comment(), QStringLiteral("Архив за неделю"));
}

TEST_F(ZipWrite, Zip64FieldsForcedForEveryEntryAreReadByEveryTool)
{
    writeFile(src + QStringLiteral("a.txt"), textBytes(3000));
    writeFile(src + QStringLiteral("b.bin"), randomBytes(70000, 2));
    writeFile(src + QStringLiteral("empty"), {});
    // zmAlways puts the Zip64 extra field on every entry, even small and empty ones.
    zip.Zip64Mode = zmAlways;
    buildArchive(zip, archive, src);
    expectAcceptedByTools(archive);

    TZipArchiver reader;
    reader.FileName = archive;
    reader.OpenArchive();
    const TZADirArray &items = reader.DirManager()->Items;
    ASSERT_EQ(items.Count(), 3);
    for (qsizetype i = 0; i < items.Count(); ++i)
        EXPECT_TRUE(items.GetItem(i).HasZip64Extra);
    // Reading back through the Zip64 field must still give the true size of 70000.
    EXPECT_EQ(items.GetItem(items.FindName(QStringLiteral("b.bin"))).UncompressedSize, 70000u);
}

TEST_F(ZipWrite, ReplacingAnEarlyEntryKeepsTheOthersIntact)
{
    // Sizes of 500 to 2500 characters. f2 sits between kept entries, so the update has to keep
    // entries on both sides of the replaced one.
    for (int i = 1; i <= 5; ++i)
        writeFile(src + QStringLiteral("f%1.txt").arg(i), textBytes(500 * i));
    buildArchive(zip, archive, src);

    writeFile(src + QStringLiteral("f2.txt"), "replaced");
    zip.Options.OverwriteMode = omAlways;
    // The mask list restricts the run to f2.txt, and omAlways replaces its existing entry.
    buildArchive(zip, archive, src, {QStringLiteral("f2.txt")});

    expectAcceptedByTools(archive);
    const PythonView view = readWithPython(archive);
    if (!view.ran)
        GTEST_SKIP() << "python absent";
    ASSERT_EQ(view.entries.size(), 5);
    EXPECT_EQ(view.entry(QStringLiteral("f2.txt")).value(QStringLiteral("data")).toString(),
              QString::fromLatin1(QByteArray("replaced").toHex()));
    // f5.txt holds textBytes(500 * 5), so its length must still match textBytes(2500).
    EXPECT_EQ(view.entry(QStringLiteral("f5.txt")).value(QStringLiteral("datalen")).toInt(), textBytes(2500).size());
    EXPECT_TRUE(leftoverTempFiles(temp).isEmpty());
}

TEST_F(ZipWrite, IfNewerReplacesOnlyFilesNewerThanTheirEntry)
{
    const QDateTime base(QDate(2023, 5, 1), QTime(10, 0, 0));
    writeFile(src + QStringLiteral("same.txt"), "same");
    writeFile(src + QStringLiteral("newer.txt"), "old text");
    setModified(src + QStringLiteral("same.txt"), base);
    setModified(src + QStringLiteral("newer.txt"), base);
    zip.Options.OverwriteMode = omIfNewer;
    buildArchive(zip, archive, src);

    // Both sizes are unchanged ("same" and "SAME" are 4 bytes, "old text" and "new text" are 8).
    // Only the time can decide. 10:00:01.5 falls in the same two-second DOS step as 10:00:00, so
    // same.txt keeps "same". 10:00:02 starts the next step, so newer.txt is replaced.
    writeFile(src + QStringLiteral("same.txt"), "SAME", base.addMSecs(1500)); // same DOS two-second step
    writeFile(src + QStringLiteral("newer.txt"), "new text", base.addSecs(2));
    buildArchive(zip, archive, src);

    const PythonView view = readWithPython(archive);
    if (!view.ran)
        GTEST_SKIP() << "python absent";
    EXPECT_EQ(view.entry(QStringLiteral("same.txt")).value(QStringLiteral("data")).toString(),
              QString::fromLatin1(QByteArray("same").toHex()));
    EXPECT_EQ(view.entry(QStringLiteral("newer.txt")).value(QStringLiteral("data")).toString(),
              QString::fromLatin1(QByteArray("new text").toHex()));
}

TEST_F(ZipWrite, IfNewerComparesDatesFrom2044OnUnsigned)
{
    // From 2044 on the top bit of a DOS date and time is set: a signed
    // comparison would take 2050 for older than 2030.
    const QDateTime y2030(QDate(2030, 6, 1), QTime(12, 0));
    const QDateTime y2050(QDate(2050, 6, 1), QTime(12, 0));
    writeFile(src + QStringLiteral("later.txt"), "2030");
    writeFile(src + QStringLiteral("earlier.txt"), "2050");
    setModified(src + QStringLiteral("later.txt"), y2030);
    setModified(src + QStringLiteral("earlier.txt"), y2050);
    zip.Options.OverwriteMode = omIfNewer;
    buildArchive(zip, archive, src);

    // Sizes stay the same: a changed size alone replaces an entry.
    writeFile(src + QStringLiteral("later.txt"), "2050", y2050);
    writeFile(src + QStringLiteral("earlier.txt"), "2030", y2030);
    buildArchive(zip, archive, src);

    const PythonView view = readWithPython(archive);
    if (!view.ran)
        GTEST_SKIP() << "python absent";
    EXPECT_EQ(view.data("later.txt"), "2050");
    EXPECT_EQ(view.data("earlier.txt"), "2050");
}

// A file dated after 2107 (a wrong clock, a copy from elsewhere) and then
// edited has an earlier time than its entry, yet changed after the archive
// was written: the update takes it. One still dated ahead is left alone.
TEST_F(ZipWrite, IfNewerTakesAFileEditedSinceTheArchiveWhateverItsEntrysDate)
{
    const QDateTime future(QDate(2110, 1, 1), QTime(12, 0));
    writeFile(src + QStringLiteral("edited.txt"), "before", future);
    writeFile(src + QStringLiteral("ahead.txt"), "before", future);
    zip.Options.OverwriteMode = omIfNewer;
    buildArchive(zip, archive, src);
    // Dating the archive a minute back makes the edit 30 seconds ago fall after it. ahead.txt, now
    // dated 2100, must still keep "before".
    setModified(archive, QDateTime::currentDateTime().addSecs(-60));

    writeFile(src + QStringLiteral("edited.txt"), "after!", QDateTime::currentDateTime().addSecs(-30));
    writeFile(src + QStringLiteral("ahead.txt"), "after!", future.addYears(-10));
    buildArchive(zip, archive, src);

    const PythonView view = readWithPython(archive);
    if (!view.ran)
        GTEST_SKIP() << "python absent";
    EXPECT_EQ(view.data("edited.txt"), "after!");
    EXPECT_EQ(view.data("ahead.txt"), "before");
}

// A file rewritten after the run read it, at the same size and within the
// same two-second step, before the archive was finished: its time and size
// tell nothing, yet the next update must take it. Once taken after its step
// is over, it is left alone.
TEST_F(ZipWrite, IfNewerTakesAFileRewrittenWithinItsStepAfterTheRunReadIt)
{
    const QDateTime written(QDate(2024, 3, 1), QTime(10, 0, 0));
    // The fake clock puts the first run 300 ms into the step that starts at 10:00:00.
    FakeClockScope clock(written.addMSecs(300));
    zip.Options.OverwriteMode = omIfNewer;
    QStringList taken;
    // A file counts as taken when its ppStart phase is reported; only its base name is kept for
    // comparison.
    zip.OnFileProgress = [&taken](TZABaseArchiver &, const QString &name, double, TZAProcessOperation,
                                  TZAProgressPhase phase, bool &) {
        if (phase == ppStart)
            taken.append(QFileInfo(name).fileName());
    };
    writeFile(src + QStringLiteral("f.txt"), "text", written);
    buildArchive(zip, archive, src);
    // Same size and the same step as before, yet written after the run read the file at 300 ms.
    // The archive is then dated 10:00:01.5, still inside that step.
    writeFile(src + QStringLiteral("f.txt"), "TEXT", written.addMSecs(700));
    setModified(archive, written.addMSecs(1500));

    // The first later run must take f.txt. The second must take nothing, because the file was then
    // taken after its step was over.
    const QStringList expected[] = {{QStringLiteral("f.txt")}, {}};
    for (const QStringList &run : expected) {
        // Each pass runs a minute later on the fake clock, well after the step of the write.
        clock.clock().advanceSeconds(60);
        taken.clear();
        buildArchive(zip, archive, src);
        EXPECT_EQ(taken, run);
    }
    const PythonView view = readWithPython(archive);
    if (!view.ran)
        GTEST_SKIP() << "python absent";
    EXPECT_EQ(view.entry(QStringLiteral("f.txt")).value(QStringLiteral("data")).toString(),
              QString::fromLatin1(QByteArray("TEXT").toHex()));
}

TEST_F(ZipWrite, AppendingLeavesEarlierEntriesWhereTheyWere)
{
    // Settled: a file of the run's own two-second step is taken again by the
    // next update, which would move it.
    writeSettledFile(src + QStringLiteral("one.txt"), textBytes(100));
    buildArchive(zip, archive, src);
    const QByteArray before = testfiles::readBytes(archive);

    writeFile(src + QStringLiteral("two.txt"), textBytes(200));
    buildArchive(zip, archive, src);
    const QByteArray after = testfiles::readBytes(archive);

    TZipArchiver reader;
    reader.FileName = archive;
    reader.OpenArchive();
    // Entry 1 must be two.txt, so its local header offset marks where the appended data starts.
    const TDirItem &two = reader.DirManager()->Items.GetItem(1);
    ASSERT_EQ(two.FileName, QStringLiteral("two.txt"));
    // Every byte before that offset is unchanged, so appending rewrote nothing that came before
    // it.
    EXPECT_EQ(after.left(qsizetype(two.LocalHeaderOffset)), before.left(qsizetype(two.LocalHeaderOffset)));
    expectAcceptedByTools(archive);
}

TEST_F(ZipWrite, CancelHalfWayLeavesTheArchiveByteIdentical)
{
    for (int i = 1; i <= 3; ++i)
        writeFile(src + QStringLiteral("f%1.bin").arg(i), randomBytes(200000, quint32(i)));
    buildArchive(zip, archive, src);
    const QByteArray before = testfiles::readBytes(archive);

    for (int i = 1; i <= 3; ++i)
        writeFile(src + QStringLiteral("f%1.bin").arg(i), randomBytes(200000, quint32(10 + i)));
    int started = 0;
    zip.OnFileProgress
        = [&](TZABaseArchiver &, const QString &, double, TZAProcessOperation, TZAProgressPhase phase, bool &cancel) {
              if (phase == ppStart)
                  ++started;
              // Cancels as soon as the third file to start reports progress, after two files have
              // already been processed.
              cancel = started == 3 && phase == ppProcess;
          };
    // A cancel must not come back to the caller as an exception.
    EXPECT_NO_THROW(buildArchive(zip, archive, src));

    // After the cancel, the archive must match its earlier bytes exactly and no temp file may
    // remain.
    EXPECT_EQ(testfiles::readBytes(archive), before);
    EXPECT_TRUE(leftoverTempFiles(temp).isEmpty());
    expectAcceptedByTools(archive);
}

TEST_F(ZipWrite, CancelAtTheStartCommitsNothingLater)
{
    writeFile(src + QStringLiteral("a.txt"), "a");
    zip.OnOverallProgress = [](TZABaseArchiver &, double, TZAProcessOperation, TZAProgressPhase phase, bool &cancel) {
        // Cancelling at the overall start must still leave an archive with no entries that the
        // tools accept.
        cancel = phase == ppStart;
    };
    buildArchive(zip, archive, src);

    TZipArchiver reader;
    reader.FileName = archive;
    reader.OpenArchive();
    EXPECT_EQ(reader.DirManager()->Items.Count(), 0);
    expectAcceptedByTools(archive);
}

TEST_F(ZipWrite, FailedEntryIgnoredIsDroppedWithoutLeavingBytes)
{
    writeFile(src + QStringLiteral("a.txt"), textBytes(100));
    writeFile(src + QStringLiteral("gone.txt"), textBytes(100));
    writeFile(src + QStringLiteral("z.txt"), textBytes(100));
    QStringList failed;
    zip.OnProcessFileFailure = [&](TZABaseArchiver &, const QString &name, TZAProcessOperation, int native, int,
                                   const QString &, TZAAction &action) {
        failed << name + u' ' + QString::number(native);
        action = fxaIgnore;
    };
    zip.FileName = archive;
    zip.BaseDir = src;
    zip.FileMasks = {QStringLiteral("*.*")};
    zip.OpenArchive();
    // The file is removed after AddFiles, and the failure is still reported for it. So files are
    // opened during EndUpdate, not when AddFiles selects them.
    zip.BeginUpdate();
    zip.AddFiles();
    QFile::remove(src + QStringLiteral("gone.txt"));
    zip.EndUpdate();
    zip.CloseArchive();

    // The handler gets the full path under src and the native code neCannotOpenFile. fxaIgnore
    // then drops that entry, leaving a.txt and z.txt.
    EXPECT_EQ(failed,
              QStringList{QDir(src).filePath(QStringLiteral("gone.txt")) + u' '
                          + QString::number(zaconst::neCannotOpenFile)});
    const PythonView view = readWithPython(archive);
    if (view.ran) {
        EXPECT_EQ(view.entries.size(), 2);
        EXPECT_TRUE(view.entry(QStringLiteral("gone.txt")).isEmpty());
    }
    expectAcceptedByTools(archive);
}

TEST_F(ZipWrite, UnansweredFailureAbortsAndRollsBack)
{
    writeFile(src + QStringLiteral("a.txt"), "a");
    buildArchive(zip, archive, src);
    const QByteArray before = testfiles::readBytes(archive);

    writeFile(src + QStringLiteral("b.txt"), "b");
    // FileName, BaseDir and masks are not set here, so the values from the earlier build on this
    // archiver carry over.
    zip.OpenArchive();
    zip.BeginUpdate();
    zip.AddFiles();
    QFile::remove(src + QStringLiteral("b.txt"));
    // No failure handler is set. The failure for the removed b.txt must roll the update back
    // without an exception reaching the test, leaving the archive's bytes as they were.
    zip.EndUpdate();
    zip.CloseArchive();
    EXPECT_EQ(testfiles::readBytes(archive), before);
}

TEST_F(ZipWrite, ExclusionsAndTheArchiveItselfStayOut)
{
    writeFile(src + QStringLiteral("keep.txt"), "k");
    writeFile(src + QStringLiteral("old.bak"), "b");
    writeFile(src + QStringLiteral("sub/deep.bak"), "b");
    writeFile(src + QStringLiteral("Tmp/x.txt"), "t");
    writeFile(src + QStringLiteral("Tmp/inner/y.txt"), "t");
    const QString inside = src + QStringLiteral("self.zip");
    // "*.bak" excludes at any depth. The second mask is a full path under src, so it excludes by
    // location.
    zip.ExclusionMasks = {QStringLiteral("*.bak"), src + QStringLiteral("Tmp/*.*")};
    buildArchive(zip, inside, src);

    TZipArchiver reader;
    reader.FileName = inside;
    reader.OpenArchive();
    QStringList names;
    for (qsizetype i = 0; i < reader.DirManager()->Items.Count(); ++i)
        names << reader.DirManager()->Items.GetItem(i).FileName;
    names.sort();
    // The default case-sensitive sort puts "Tmp/" before "keep.txt". The folder entries Tmp/ and
    // sub/ stay, while self.zip, the .bak files, Tmp/inner/ and all files under Tmp are left out.
    EXPECT_EQ(names, (QStringList{QStringLiteral("Tmp/"), QStringLiteral("keep.txt"), QStringLiteral("sub/")}));
}

// A job mask may hold a set; a mask that cannot be read fails the
// selection with the matcher's text instead of selecting nothing.
TEST_F(ZipWrite, MasksWithSetsSelectAndMalformedMasksFail)
{
    for (const char *name : {"a.doc", "Budget.doc", "c1.doc", "d.doc", "a.txt"})
        writeFile(src + QString::fromLatin1(name), "x");
    // The set [a-c] must match a.doc, Budget.doc and c1.doc. It must not match d.doc or a.txt.
    buildArchive(zip, archive, src, {QStringLiteral("[a-c]*.doc")});
    TZipArchiver reader;
    reader.FileName = archive;
    reader.OpenArchive();
    QStringList names;
    for (qsizetype i = 0; i < reader.DirManager()->Items.Count(); ++i)
        names << reader.DirManager()->Items.GetItem(i).FileName;
    reader.CloseArchive();
    // Sorting case-insensitively puts Budget.doc between a.doc and c1.doc.
    names.sort(Qt::CaseInsensitive);
    EXPECT_EQ(names, (QStringList{QStringLiteral("a.doc"), QStringLiteral("Budget.doc"), QStringLiteral("c1.doc")}));

    QString failure;
    try {
        // The unclosed set must throw with the matcher's text.
        buildArchive(zip, archive, src, {QStringLiteral("[a-c*.doc")});
    } catch (const std::exception &error) {
        failure = QString::fromUtf8(error.what());
    }
    EXPECT_EQ(failure, QStringLiteral("'[a-c*.doc' is an invalid mask at (10)"));
    // The failed selection must leave the archive as the first run wrote it, still holding 3
    // entries.
    zip.CloseArchive();
    reader.OpenArchive();
    EXPECT_EQ(reader.DirManager()->Items.Count(), 3);
}

TEST_F(ZipWrite, WithoutFolderEntriesOnlyRecurseDescends)
{
    writeFile(src + QStringLiteral("a.txt"), "a");
    writeFile(src + QStringLiteral("sub/b.txt"), "b");
    zip.Options.SearchAttr = 0x28AF;
    zip.Options.Recurse = false;
    // Counts of 1 and then 2 show that no folder entry is stored with this SearchAttr. So
    // sub/b.txt is reached only when Recurse is on.
    buildArchive(zip, archive, src, {QStringLiteral("*.txt")});
    TZipArchiver reader;
    reader.FileName = archive;
    reader.OpenArchive();
    EXPECT_EQ(reader.DirManager()->Items.Count(), 1);
    reader.CloseArchive();

    // Removing the archive makes the second run build afresh instead of updating an archive that
    // holds a.txt.
    QFile::remove(archive);
    zip.Options.Recurse = true;
    buildArchive(zip, archive, src, {QStringLiteral("*.txt")});
    reader.OpenArchive();
    EXPECT_EQ(reader.DirManager()->Items.Count(), 2);
    EXPECT_GE(reader.DirManager()->Items.FindName(QStringLiteral("sub/b.txt")), 0);
}

// A folder has no time of its own that every system keeps: its entry
// takes the time it was stored.
TEST_F(ZipWrite, FolderEntriesTakeTheTimeTheyWereStored)
{
    // The file keeps its 2001 time, so it cannot match the fake clock's 2030.
    writeFile(src + QStringLiteral("sub/b.txt"), "b", QDateTime(QDate(2001, 2, 3), QTime(4, 5, 6)));
    const QDateTime stored(QDate(2030, 6, 7), QTime(8, 9, 10));
    FakeClockScope clock(stored);
    // With this SearchAttr the folder sub/ gets an entry of its own, which the lookup below needs.
    zip.Options.SearchAttr = 0x28BF;
    buildArchive(zip, archive, src);
    TZipArchiver reader;
    reader.FileName = archive;
    reader.OpenArchive();
    const TZADirArray &items = reader.DirManager()->Items;
    const TDirItem &folder = items.GetItem(items.FindName(QStringLiteral("sub/")));
    // join combines the entry's DOS date and time into one value. That value must equal the fake
    // clock's time converted by the local time rule.
    EXPECT_EQ(dosdatetime::join(folder.ModDate, folder.ModTime), dosdatetime::LocalTimeRule().ToDos(stored));
    const TDirItem &file = items.GetItem(items.FindName(QStringLiteral("sub/b.txt")));
    EXPECT_NE(dosdatetime::join(file.ModDate, file.ModTime), dosdatetime::LocalTimeRule().ToDos(stored));
}

TEST_F(ZipWrite, PasswordEncryptsEntriesThatToolsDecrypt)
{
    writeFile(src + QStringLiteral("secret.txt"), textBytes(2000));
    writeFile(src + QStringLiteral("stored.bin"), randomBytes(5000, 3));
    writeFile(src + QStringLiteral("empty"), {});
    zip.Password = QStringLiteral("s3cret");
    // stored.bin must be stored (method 0) even though it is encrypted.
    zip.NoCompressionMasks = {QStringLiteral("*.bin")};
    buildArchive(zip, archive, src);

    expectAcceptedByTools(archive, QStringLiteral("s3cret"));
    const PythonView view = readWithPython(archive, QStringLiteral("s3cret"));
    if (view.ran) {
        // Bit 1 of the flags is ZIP's encryption flag. datalen must be the full 2000-character
        // text after decryption.
        EXPECT_EQ(view.entry(QStringLiteral("secret.txt")).value(QStringLiteral("flags")).toInt() & 1, 1);
        EXPECT_EQ(view.entry(QStringLiteral("stored.bin")).value(QStringLiteral("method")).toInt(), 0);
        EXPECT_EQ(view.entry(QStringLiteral("secret.txt")).value(QStringLiteral("datalen")).toInt(),
                  textBytes(2000).size());
    }
    // An empty result means unzip could not be run, and the wrong-password check is then skipped.
    // Otherwise unzip must reject the archive with a nonzero exit code.
    const auto wrong = ziptools::run(QStringLiteral("unzip"),
                                     {QStringLiteral("-t"), QStringLiteral("-P"), QStringLiteral("wrong"), archive});
    if (wrong) {
        EXPECT_NE(wrong->exitCode, 0);
    }
}

TEST_F(ZipWrite, TailFileThatCannotBeMadeFailsWithoutTouchingTheArchive)
{
    writeFile(src + QStringLiteral("a.txt"), "a");
    buildArchive(zip, archive, src);
    const QByteArray before = testfiles::readBytes(archive);

    writeFile(src + QStringLiteral("a.txt"), "changed");
    // A folder where the tail file would go.
    ASSERT_TRUE(QDir().mkpath(TailFileName(archive)));
    zip.OpenArchive();
    zip.BeginUpdate();
    zip.AddFiles();
    EXPECT_EQ(nativeErrorOf([&] { zip.EndUpdate(); }), zaconst::neCannotCreateFile);
    zip.CloseArchive();
    EXPECT_EQ(testfiles::readBytes(archive), before);
}

TEST_F(ZipWrite, UnansweredOverwriteQuestionKeepsTheEntry)
{
    writeFile(src + QStringLiteral("a.txt"), "first");
    buildArchive(zip, archive, src);
    writeFile(src + QStringLiteral("a.txt"), "second");
    zip.Options.OverwriteMode = omPrompt;
    // No handler answers the overwrite question, so the entry keeps "first".
    buildArchive(zip, archive, src);
    // The unanswered question must not change the mode stored on the archiver.
    EXPECT_EQ(zip.Options.OverwriteMode, omPrompt);

    const PythonView view = readWithPython(archive);
    if (!view.ran)
        GTEST_SKIP() << "python absent";
    EXPECT_EQ(view.entry(QStringLiteral("a.txt")).value(QStringLiteral("data")).toString(),
              QString::fromLatin1(QByteArray("first").toHex()));
}

// Kept entries that lie one after another go in one copy; a gap in a
// foreign archive starts a new one, and the gap is left behind.
TEST_F(ZipWrite, KeptEntriesAreCopiedRunByRun)
{
    // The Python script writes a, b and c one after another, then junk bytes. It moves start_dir
    // past the junk, so d, e and the central directory follow it. The kept entries therefore form
    // two runs.
    const auto made = ziptools::python(QStringLiteral(R"(
import sys, zipfile
with zipfile.ZipFile(sys.argv[1], "w") as z:
    for name in ["a.txt", "b.txt", "c.txt"]:
        z.writestr(name, name * 100)
    z.fp.write(b"dead bytes between entries")
    z.start_dir = z.fp.tell()
    for name in ["d.txt", "e.txt"]:
        z.writestr(name, name * 100)
)"),
                                       {archive});
    if (!made)
        GTEST_SKIP() << "python absent";
    ASSERT_EQ(made->exitCode, 0) << made->output.toStdString();

    writeFile(src + QStringLiteral("a.txt"), "replaced");
    int copies = 0;
    zip.OnCopyTempFileProgress
        = [&](TZABaseArchiver &, double, TZAProgressPhase phase, bool &) { copies += phase == ppStart ? 1 : 0; };
    zip.Options.OverwriteMode = omAlways;
    buildArchive(zip, archive, src, {QStringLiteral("a.txt")});

    // Two copies, one for b and c and one for d and e. The junk between them must be gone from the
    // rewritten archive.
    EXPECT_EQ(copies, 2);
    EXPECT_FALSE(testfiles::readBytes(archive).contains("dead bytes"));
    expectAcceptedByTools(archive);
    const PythonView view = readWithPython(archive);
    // Python ran here, since it built the source archive.
    ASSERT_EQ(view.entries.size(), 5);
    EXPECT_EQ(view.entry(QStringLiteral("a.txt")).value(QStringLiteral("data")).toString(),
              QString::fromLatin1(QByteArray("replaced").toHex()));
    // Each kept entry holds its own name repeated 100 times, for example "b.txt" giving 500 bytes.
    for (const QString &name : {QStringLiteral("b.txt"), QStringLiteral("e.txt")})
        EXPECT_EQ(view.entry(name).value(QStringLiteral("data")).toString(),
                  QString::fromLatin1(name.toLatin1().repeated(100).toHex()));
}

// A file written to while it is read (a log, a mailbox) is stored as it
// was when it was opened: a whole entry of its own whose CRC every tool
// accepts, with the handler told by a code of its own. On one thread, and
// on several, where the file is longer than the threads may read ahead, so
// that its last pieces are read after it grew.
TEST_F(ZipWrite, AFileThatGrowsWhileItIsReadIsStoredAsItWasWhenOpened)
{
    const QByteArray head = randomBytes(TZAEntryFeed::Budget + 3 * 1048576 + 1000, 7);
    for (const int threads : {1, 4}) {
        SCOPED_TRACE(threads);
        // Removing src and the archive makes each thread count start from nothing.
        QDir(src).removeRecursively();
        QFile::remove(archive);
        const QString log = src + QStringLiteral("growing.log");
        writeFile(log, head);
        writeFile(src + QStringLiteral("still.txt"), textBytes(50));
        zip.Options.Threads = threads;
        zip.SetCompressionLevel(clNone); // the stored bytes are the file's own
        // Appended to once its first piece was taken.
        int chunksSeen = 0;
        zip.OnFileProgress
            = [&](TZABaseArchiver &, const QString &name, double, TZAProcessOperation, TZAProgressPhase phase, bool &) {
                  if (!name.endsWith(QStringLiteral("growing.log")) || phase != ppProcess)
                      return;
                  // The first progress call for the log only bumps the count from 0 to 1. The
                  // second finds 1 and appends 500000 bytes, so the file grows after its first
                  // piece was read.
                  if (chunksSeen++ == 1) {
                      QFile file(log);
                      // A failed ASSERT here only returns from this lambda.
                      ASSERT_TRUE(file.open(QIODevice::Append));
                      file.write(QByteArray(500000, 'x'));
                  }
              };
        QStringList told;
        // The handler sets no action. The entry must still be stored.
        zip.OnProcessFileFailure = [&](TZABaseArchiver &, const QString &name, TZAProcessOperation, int native, int,
                                       const QString &message, TZAAction &) {
            told << QString::number(native) + u' ' + message;
            EXPECT_EQ(name, log);
        };
        buildArchive(zip, archive, src);

        // The handler must be told exactly once, with neSourceGrew and the same message the
        // exception builds for that code and path.
        EXPECT_EQ(told,
                  QStringList{QString::number(zaconst::neSourceGrew) + u' '
                              + EZAException(zaconst::neSourceGrew, {}, {log}).Message()});
        const PythonView view = readWithPython(archive);
        if (view.ran) {
            // An empty testzip result means Python found no entry with a bad CRC.
            EXPECT_TRUE(view.testzip.isEmpty()) << view.testzip.toStdString();
            // The stored length must be the file's length when it was opened, without the 500000
            // appended bytes.
            EXPECT_EQ(view.entry(QStringLiteral("growing.log")).value(QStringLiteral("datalen")).toInteger(),
                      head.size());
            EXPECT_FALSE(view.entry(QStringLiteral("still.txt")).isEmpty());
        }
        expectAcceptedByTools(archive);
        // These lambdas capture this pass's locals by reference, so they are cleared before those
        // locals go out of scope.
        zip.OnFileProgress = nullptr;
        zip.OnProcessFileFailure = nullptr;
    }
}
