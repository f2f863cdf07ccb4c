/*
 * Tests how the archiver reads and writes the zip central directory, against archives made by zip,
 * 7z and Python's zipfile and against files damaged on purpose. The ZipDirectory fixture fills the
 * source folder once per test. expectSameAsPython sets the entries our reader finds beside those
 * Python reports. addOneFile extends an archive in place and has the external tools check the
 * result. The damage tests switch RepairDirectoryOnOpen: with repairs off, opening throws
 * neDamagedDirectory; with them on, the directory is rebuilt from the local headers. The
 * ZipDirectoryWriter tests work in memory on TZADirManager, zacentral encode/decode and
 * TZADirArray's name index, with no files at all.
 */
#include "ZipTestSupport.h"

#include "zip/ZAByteOrder.h"
#include "zip/ZACentralHeader.h"
#include "zip/ZADirManager.h"
#include "zip/ZAExcept.h"
#include "zip/ZANameCodec.h"

#include <QBuffer>

using namespace ziptest;

namespace {

class ZipDirectory : public ZipFolders {
protected:
    void SetUp() override
    {
        ZipFolders::SetUp();
        // Three files; with the folder entry sub/ that the build adds, an archive of them holds
        // four entries (a.txt, empty, sub/, sub/b.bin), the count that later tests expect.
        writeFile(src + QStringLiteral("a.txt"), textBytes(400));
        writeFile(src + QStringLiteral("sub/b.bin"), randomBytes(5000, 7));
        writeFile(src + QStringLiteral("empty"), {});
    }

    // The names, sizes and CRCs our reader finds, for comparing with Python.
    static void expectSameAsPython(const QString &archive)
    {
        // Python's view is read first; when Python cannot run, GTEST_SKIP marks the test skipped
        // and this helper returns before any comparison.
        const PythonView view = readWithPython(archive);
        if (!view.ran)
            GTEST_SKIP() << "python absent";
        TZipArchiver zip;
        zip.FileName = archive;
        zip.OpenArchive();
        const TZADirArray &items = zip.DirManager()->Items;
        // Counts must match first, since each of our entries is then looked up in Python's list by
        // name; an empty object means Python has no entry of that name.
        ASSERT_EQ(items.Count(), view.entries.size());
        for (qsizetype i = 0; i < items.Count(); ++i) {
            const TDirItem &item = items.GetItem(i);
            const QJsonObject entry = view.entry(item.FileName);
            ASSERT_FALSE(entry.isEmpty()) << item.FileName.toStdString();
            // Sizes and CRC are cast to qint64 because JSON integers come back through toInteger
            // as qint64.
            EXPECT_EQ(qint64(item.UncompressedSize), entry.value(QStringLiteral("size")).toInteger());
            EXPECT_EQ(qint64(item.CompressedSize), entry.value(QStringLiteral("csize")).toInteger());
            EXPECT_EQ(qint64(item.Crc32), entry.value(QStringLiteral("crc")).toInteger());
        }
        EXPECT_EQ(zip.Comment(), view.comment);
    }

    // Adds one more file with our archiver and checks the result everywhere.
    void addOneFile(const QString &archive)
    {
        // The new file sits in its own folder, so building from more/ onto the existing archive
        // adds only new.txt and leaves the entries already there untouched.
        writeFile(path(QStringLiteral("more/new.txt")), "new entry");
        TZipArchiver zip;
        buildArchive(zip, archive, path(QStringLiteral("more/")));
        expectAcceptedByTools(archive);
        const PythonView view = readWithPython(archive);
        // Without Python only the tools' check above applies.
        if (view.ran) {
            EXPECT_FALSE(view.entry(QStringLiteral("new.txt")).isEmpty());
        }
    }
};

} // namespace

TEST_F(ZipDirectory, ArchivesOfOtherToolsAreReadAndExtended)
{
    const QString byZip = path(QStringLiteral("zip.zip"));
    const QString by7z = path(QStringLiteral("7z.zip"));
    const QString byPython = path(QStringLiteral("py.zip"));
    // The shell builds two archives from the same sources: one made by zip recursively, with a
    // comment piped in through -z, and one made by 7z in zip format.
    const auto made = ziptools::run(
        QStringLiteral("sh"),
        {QStringLiteral("-c"),
         QStringLiteral(
             "cd '%1' && zip -qr '%2' . && echo 'zip comment' | zip -qz '%2' && 7z a -tzip -bd '%3' . >/dev/null")
             .arg(src, byZip, by7z)});
    ASSERT_TRUE(made);
    ASSERT_EQ(made->exitCode, 0) << made->output.toStdString();
    // Python writes one deflated entry and one forced into Zip64 at any size, plus an archive
    // comment, so Zip64 extras from another tool are read too.
    const auto python = ziptools::python(QStringLiteral(R"(
import sys, zipfile
with zipfile.ZipFile(sys.argv[1], "w", zipfile.ZIP_DEFLATED) as z:
    z.writestr("plain.txt", "plain " * 100)
    with z.open("big.txt", "w", force_zip64=True) as f:
        f.write(b"zip64 sized " * 100)
    z.comment = b"python comment"
)"),
                                         {byPython});
    ASSERT_TRUE(python);
    ASSERT_EQ(python->exitCode, 0) << python->output.toStdString();

    for (const QString &archive : {byZip, by7z, byPython}) {
        SCOPED_TRACE(archive.toStdString());
        expectSameAsPython(archive);
        // Taken before the update so that extra fields and the comment can be compared afterwards.
        const PythonView before = readWithPython(archive);
        addOneFile(archive);
        // Extra fields of other tools are kept for the entries we did not touch.
        const PythonView after = readWithPython(archive);
        for (const auto &value : before.entries) {
            const QJsonObject old = value.toObject();
            const QString name = old.value(QStringLiteral("name")).toString();
            // "0100" is the hex of header id 0x0001 in little-endian order, so this skips entries
            // that carry a Zip64 extra.
            if (old.value(QStringLiteral("extra")).toString().contains(QStringLiteral("0100")))
                continue; // a Zip64 extra is regenerated, not copied
            EXPECT_EQ(after.entry(name).value(QStringLiteral("extra")), old.value(QStringLiteral("extra")))
                << name.toStdString();
        }
        // The archive comment written by the other tool must survive our commit.
        EXPECT_EQ(after.comment, before.comment);
    }
}

// Bytes after the end record (a copy padded to whole blocks) are passed
// over, as the common tools do: the directory is read, not rebuilt, and the
// next commit leaves them out.
TEST_F(ZipDirectory, BytesAfterTheEndRecordArePassedOver)
{
    const QString archive = path(QStringLiteral("a.zip"));
    TZipArchiver zip;
    buildArchive(zip, archive, src);
    const QByteArray whole = testfiles::readBytes(archive);
    for (const bool repair : {false, true}) {
        SCOPED_TRACE(repair);
        // One non-zero byte and 10239 zeros: 10240 bytes of padding after a sound end record,
        // tried with repairs both off and on.
        writeFile(archive, whole + "x" + QByteArray(10239, '\0'));
        zip.RepairDirectoryOnOpen = repair;
        zip.OpenArchive();
        EXPECT_FALSE(zip.DirManager()->Repaired);
        EXPECT_EQ(zip.DirManager()->Items.Count(), 4);
        zip.CloseArchive();
    }
    // Rebuilding from the same sources leaves the entries as they are, so the file equals the
    // unpadded archive byte for byte, with the padding gone.
    buildArchive(zip, archive, src);
    EXPECT_EQ(testfiles::readBytes(archive), whole);
}

TEST_F(ZipDirectory, StubInFrontShiftsTheOffsets)
{
    const QString archive = path(QStringLiteral("plain.zip"));
    TZipArchiver zip;
    buildArchive(zip, archive, src);
    const QByteArray plain = testfiles::readBytes(archive);
    const QString stubbed = path(QStringLiteral("stubbed.zip"));
    // 40000 bytes of 'S' come before an unchanged archive, so every offset stored in its directory
    // is 40000 short of the real position.
    testfiles::writeBytes(stubbed, QByteArray(40000, 'S') + plain);

    TZipArchiver reader;
    reader.FileName = stubbed;
    reader.OpenArchive();
    EXPECT_EQ(reader.DirManager()->BaseOffset, 40000);
    EXPECT_FALSE(reader.DirManager()->Repaired);
    TZipArchiver original;
    original.FileName = archive;
    original.OpenArchive();
    // Each local header offset the reader reports must be the stored one plus the 40000-byte
    // BaseOffset.
    for (qsizetype i = 0; i < original.DirManager()->Items.Count(); ++i)
        EXPECT_EQ(reader.DirManager()->Items.GetItem(i).LocalHeaderOffset,
                  original.DirManager()->Items.GetItem(i).LocalHeaderOffset + 40000);
    reader.CloseArchive();
    // Extending the stubbed archive checks that a commit works with the shifted offsets.
    addOneFile(stubbed);
}

TEST_F(ZipDirectory, CutOffDirectoryIsRebuiltFromLocalHeaders)
{
    const QString inner = path(QStringLiteral("inner.zip"));
    TZipArchiver innerZip;
    buildArchive(innerZip, inner, src);
    // inner.zip goes into the sources and is stored uncompressed, so its own local headers lie raw
    // inside the outer archive's data, where a scan for local headers could come across them.
    writeFile(src + QStringLiteral("inner.zip"), testfiles::readBytes(inner));

    const QString archive = path(QStringLiteral("cut.zip"));
    TZipArchiver zip;
    zip.NoCompressionMasks = {QStringLiteral("*.zip")};
    buildArchive(zip, archive, src);
    zip.OpenArchive();
    // The directory's start in the sound archive marks where both kinds of damage below begin.
    const qint64 directoryStart = zip.DirManager()->DirectoryStart;
    zip.CloseArchive();

    for (const bool garbage : {false, true}) {
        SCOPED_TRACE(garbage);
        QFile file(archive);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        // One pass fills everything from the directory on with 0xAA; the other cuts the file 30
        // bytes into the directory. Either way the end record is gone.
        if (garbage) {
            file.seek(directoryStart);
            file.write(QByteArray(int(file.size() - directoryStart), char(0xAA)));
        } else {
            file.resize(directoryStart + 30);
        }
        file.close();

        TZipArchiver repaired;
        repaired.FileName = archive;
        repaired.OpenArchive();
        ASSERT_TRUE(repaired.DirManager()->Repaired);
        const TZADirArray &items = repaired.DirManager()->Items;
        // The stored inner archive does not turn into entries of its own.
        EXPECT_EQ(items.Count(), 5);
        const qsizetype folder = items.FindName(QStringLiteral("sub/"));
        ASSERT_GE(folder, 0);
        // 0x10 is the DOS directory attribute: the rebuilt folder entry gets it and the empty file
        // does not, though both hold no data.
        EXPECT_TRUE(items.GetItem(folder).ExternalAttributes & 0x10);
        const qsizetype empty = items.FindName(QStringLiteral("empty"));
        ASSERT_GE(empty, 0);
        EXPECT_FALSE(items.GetItem(empty).ExternalAttributes & 0x10);
        repaired.CloseArchive();
        addOneFile(archive);
    }
}

// A damaged central header, or an end record that gives a directory larger
// than the file: rebuilt with repairs on, refused without.
TEST_F(ZipDirectory, DamagedCentralHeaderIsRepairedOrRefused)
{
    const QString archive = path(QStringLiteral("d.zip"));
    TZipArchiver zip;
    buildArchive(zip, archive, src);
    const QByteArray sound = testfiles::readBytes(archive);
    zip.OpenArchive();
    const qint64 directoryStart = zip.DirManager()->DirectoryStart;
    zip.CloseArchive();

    // The first damage overwrites the first central header's signature. The second writes
    // 0x7FFFFFFF into the directory-size field at offset 12 of the 22-byte end record, which is
    // the file's last 22 bytes because the archive has no comment.
    const std::pair<qint64, QByteArray> damages[] = {
        {directoryStart, "XXXX"}, {sound.size() - 22 + 12, QByteArray("\xff\xff\xff\x7f", 4)}, // directory size
    };
    for (const auto &[offset, bytes] : damages) {
        SCOPED_TRACE(offset);
        QByteArray damaged = sound;
        damaged.replace(offset, bytes.size(), bytes);
        testfiles::writeBytes(archive, damaged);

        // With repairs off the open fails and leaves the file unchanged; with them on, all four
        // entries are recovered.
        zip.RepairDirectoryOnOpen = false;
        EXPECT_EQ(nativeErrorOf([&] { zip.OpenArchive(); }), zaconst::neDamagedDirectory);
        EXPECT_EQ(testfiles::readBytes(archive), damaged);
        zip.RepairDirectoryOnOpen = true;
        zip.OpenArchive();
        EXPECT_TRUE(zip.DirManager()->Repaired);
        EXPECT_EQ(zip.DirManager()->Items.Count(), 4);
        zip.CloseArchive();
    }
}

// A Zip64 compressed size near 2^64 on an entry whose sizes a data
// descriptor gives (so its local header does not contradict it): the
// entry ends far past the file, however a sum of offsets would wrap. It is
// left out by the repair or refused without one, and the archive an update
// leaves opens without repairs.
TEST_F(ZipDirectory, SizeNearTwoToTheSixtyFourIsRepairedOrRefused)
{
    const QString archive = path(QStringLiteral("d.zip"));
    TZipArchiver zip;
    zip.TempDir = temp;
    // zmAlways gives every entry a Zip64 extra, so the layout patched below is known in advance.
    zip.Zip64Mode = zmAlways;
    buildArchive(zip, archive, src);
    // Its folder's local header too holds the sizes its Zip64 marks promise.
    expectAcceptedByTools(archive);
    QByteArray damaged = testfiles::readBytes(archive);
    // The name's first occurrence is in its local header and its last in its central header;
    // subtracting each fixed header size reaches the signatures checked next.
    const qsizetype local = damaged.indexOf(QByteArray("a.txt")) - zarecords::LocalHeaderSize;
    const qsizetype central = damaged.lastIndexOf(QByteArray("a.txt")) - zarecords::CentralHeaderSize;
    ASSERT_GE(local, 0);
    ASSERT_EQ(zabytes::get<uint32_t>(damaged.constData() + local), 0x04034B50u);
    ASSERT_EQ(zabytes::get<uint32_t>(damaged.constData() + central), 0x02014B50u);
    // Flag bit 3 in both headers; the central Zip64 extra holds the
    // uncompressed size, then the compressed one.
    damaged[local + 6] = char(damaged[local + 6] | 0x08);
    damaged[central + 8] = char(damaged[central + 8] | 0x08);
    QByteArray huge;
    zabytes::put(huge, uint64_t(0xFFFFFFFFFFFFFFF0ULL));
    // Past the central header comes the 5-byte name a.txt, then 4 bytes of extra id and length,
    // then the 8-byte uncompressed size; the next 8 bytes, the compressed size, become
    // 0xFFFFFFFFFFFFFFF0, which wraps when added to any offset above 15.
    damaged.replace(central + zarecords::CentralHeaderSize + 5 + 4 + 8, 8, huge);
    testfiles::writeBytes(archive, damaged);

    zip.RepairDirectoryOnOpen = false;
    EXPECT_EQ(nativeErrorOf([&] { zip.OpenArchive(); }), zaconst::neDamagedDirectory);
    zip.CloseArchive();
    zip.RepairDirectoryOnOpen = true;
    zip.OpenArchive();
    EXPECT_TRUE(zip.DirManager()->Repaired);
    // Only a.txt is dropped; the other three entries stay.
    EXPECT_EQ(zip.DirManager()->DroppedEntries, 1);
    zip.CloseArchive();

    // The update adds new.txt, so the strict open finds 4 entries: 4 − 1 dropped + 1 added.
    addOneFile(archive);
    TZipArchiver strict;
    strict.RepairDirectoryOnOpen = false;
    strict.FileName = archive;
    strict.OpenArchive();
    EXPECT_FALSE(strict.DirManager()->Repaired);
    EXPECT_EQ(strict.DirManager()->Items.Count(), 4);
}

TEST_F(ZipDirectory, FileWithoutLocalHeaderFails)
{
    const QString junk = path(QStringLiteral("junk.zip"));
    // 1000 bytes of 'j' hold no zip signature, so the open fails with neInvalidArchive and leaves
    // the archiver inactive.
    testfiles::writeBytes(junk, QByteArray(1000, 'j'));
    TZipArchiver zip;
    zip.FileName = junk;
    EXPECT_EQ(nativeErrorOf([&] { zip.OpenArchive(); }), zaconst::neInvalidArchive);
    EXPECT_FALSE(zip.Active());
}

namespace {

// count stored one-byte entries, each behind its local header, and the
// directory that lists them.
QByteArray directoryOf(qsizetype count)
{
    // Everything is written to an in-memory stream; each name is the entry's decimal index, so no
    // two names are the same.
    const auto stream = memoryStream();
    TZADirManager manager(*stream, {});
    TDirItem item;
    item.UncompressedSize = item.CompressedSize = 1;
    item.Crc32 = 0xE8B7BE43; // of "a"
    for (qsizetype i = 0; i < count; ++i) {
        item.FileName = QString::number(i);
        item.EncodedName = item.FileName.toLatin1();
        // The offset is taken before the header is written, so the directory points at the
        // header's first byte.
        item.LocalHeaderOffset = uint64_t(stream->pos());
        zarecords::LocalHeader header;
        header.crc32 = item.Crc32;
        header.compressedSize = header.uncompressedSize = 1;
        header.nameLength = uint16_t(item.EncodedName.size());
        stream->write(header.encode() + item.EncodedName + "a");
        manager.Items.Append(item);
    }
    manager.WriteCentralDir(true);
    // The whole stream is returned: the entries, then the directory and end records written after
    // them.
    return zastream::readAt(*stream, 0, stream->size());
}

} // namespace

TEST(ZipDirectoryWriter, Zip64RecordsFrom65535Entries)
{
    for (const qsizetype count : {qsizetype(65534), qsizetype(65535)}) {
        SCOPED_TRACE(count);
        const QByteArray bytes = directoryOf(count);
        // With no comment, the end record is the last 22 bytes; its total-entries field is at
        // offset 10, and the 20-byte Zip64 locator comes just before it.
        const char *end = bytes.constData() + bytes.size() - 22;
        // 0xFFFF itself is the marker that sends readers to the Zip64 record, so 65535 entries
        // already need it, while 65534 still fits.
        const bool zip64 = count >= 65535;
        EXPECT_EQ(zabytes::get<uint16_t>(end + 10), zip64 ? 0xFFFF : count);
        EXPECT_EQ(zabytes::get<uint32_t>(end - 20) == 0x07064B50, zip64);

        const auto stream = memoryStream(bytes);
        TZADirManager reader(*stream, {});
        // Reading the same bytes back checks that the reader takes the count from the Zip64 record
        // when one is present.
        reader.ReadCentralDir();
        EXPECT_FALSE(reader.Repaired);
        EXPECT_EQ(reader.Items.Count(), count);
        EXPECT_EQ(reader.HasZip64, zip64);
    }
}

TEST(ZipDirectoryWriter, OnlyOverflowingValuesGoToTheZip64Extra)
{
    TDirItem item;
    item.FileName = QStringLiteral("big");
    item.EncodedName = "big";
    // 0x100000000 is 2^32 and does not fit in 32 bits, while the compressed size of 1000 does.
    item.UncompressedSize = 0x100000000ULL;
    item.CompressedSize = 1000;
    const QByteArray header = zacentral::encode(item, 0x02014B50);
    // Extra length 12 is the 4-byte extra header plus only the 8-byte uncompressed size; offset 24
    // holds the 0xFFFFFFFF marker, and offset 20 keeps the real 1000.
    EXPECT_EQ(zabytes::get<uint16_t>(header.constData() + 30), 12);
    EXPECT_EQ(zabytes::get<uint32_t>(header.constData() + 24), 0xFFFFFFFFu);
    EXPECT_EQ(zabytes::get<uint32_t>(header.constData() + 20), 1000u);

    TDirItem back;
    ASSERT_EQ(zacentral::decode(header, 0, 0x02014B50, true, back), header.size());
    EXPECT_EQ(back.UncompressedSize, 0x100000000ULL);
    EXPECT_EQ(back.CompressedSize, 1000u);
    EXPECT_TRUE(back.HasZip64Extra);
}

// Extra fields that no longer fit beside a Zip64 extra or the name's field
// are left out, other tools' fields first; the length never wraps.
TEST(ZipDirectoryWriter, ExtraFieldsThatNoLongerFitAreLeftOutForeignFirst)
{
    const auto foreign = [](uint16_t id, qsizetype size) { return TZAExtraField{id, QByteArray(size, 'x')}; };
    struct Case {
        const char *what;
        bool zip64;
        QList<TZAExtraField> foreignFields;
        QList<uint16_t> written; // the ids read back, in order
    };
    // 0x7075 is the Unicode path extra that nameItem adds for the non-ASCII name. In the second
    // case, a 65531-byte field plus its 4-byte header already fills 65535, so it must give way. In
    // the third, 0xCAFE is dropped while the small 0x5455 still fits beside the Zip64 extra and
    // the name field.
    const Case cases[] = {
        {"all fit", false, {foreign(0xCAFE, 100), foreign(0x5455, 9)}, {0x7075, 0xCAFE, 0x5455}},
        {"a full foreign field beside the name", false, {foreign(0xCAFE, 65531)}, {0x7075}},
        {"a full foreign field beside Zip64",
         true,
         {foreign(0xCAFE, 65500), foreign(0x5455, 9)},
         {0x0001, 0x7075, 0x5455}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TDirItem item;
        zanames::nameItem(item, QStringLiteral("Ёлка.txt"), true);
        item.ExtraFields += c.foreignFields;
        item.Zip64 = c.zip64;
        const QByteArray header = zacentral::encode(item, 0x02014B50);
        TDirItem back;
        ASSERT_EQ(zacentral::decode(header, 0, 0x02014B50, false, back), header.size());
        EXPECT_EQ(back.FileName, QStringLiteral("Ёлка.txt"));
        QList<uint16_t> written;
        // The decoder reports the Zip64 extra through HasZip64Extra rather than ExtraFields, so it
        // is listed first as id 0x0001.
        if (back.HasZip64Extra)
            written << 0x0001;
        for (const TZAExtraField &field : back.ExtraFields)
            written << field.HeaderId;
        EXPECT_EQ(written, c.written);
    }
}

TEST(ZipDirectoryWriter, NameIndexFollowsDeletions)
{
    TZADirArray items;
    for (const char16_t *name : {u"a", u"b", u"c"}) {
        TDirItem item;
        item.FileName = QString::fromUtf16(name);
        items.Append(item);
    }
    // Deleting the first item moves the others down, so c is found at 1; deleting at 5, past the
    // end, throws.
    items.Delete(0);
    EXPECT_EQ(items.FindName(QStringLiteral("c")), 1);
    EXPECT_EQ(items.FindName(QStringLiteral("a")), -1);
    EXPECT_THROW(items.Delete(5), EZAException);
}

TEST(ZipDirectoryWriter, NameIndexAnswersTheFirstPositionThroughGrowthAndRenames)
{
    TZADirArray items;
    TDirItem item;
    // 5000 names spread over seven folders make the index grow past 1024, and positions on both
    // sides of that boundary are checked.
    for (int i = 0; i < 5000; ++i) {
        item.FileName = QStringLiteral("dir%1/file%2").arg(i % 7).arg(i);
        items.Append(item);
    }
    item.FileName = QStringLiteral("dir3/file10");
    items.Append(item); // a duplicate: the first one is found
    for (const int i : {0, 1023, 1024, 4999})
        EXPECT_EQ(items.FindName(QStringLiteral("dir%1/file%2").arg(i % 7).arg(i)), i);
    EXPECT_EQ(items.FindName(QStringLiteral("dir3/file10")), 10);
    EXPECT_EQ(items.FindName(QStringLiteral("dir0/file5000")), -1);

    // Renaming the first of two duplicates leaves the later one to be found.
    item.FileName = QStringLiteral("renamed");
    // After the first duplicate is renamed, the name is found at the second one's position, 5000;
    // the Delete then moves both positions down by one.
    items.SetItem(10, item);
    EXPECT_EQ(items.FindName(QStringLiteral("renamed")), 10);
    EXPECT_EQ(items.FindName(QStringLiteral("dir3/file10")), 5000);
    items.Delete(0);
    EXPECT_EQ(items.FindName(QStringLiteral("renamed")), 9);
    EXPECT_EQ(items.FindName(QStringLiteral("dir3/file10")), 4999);
}
