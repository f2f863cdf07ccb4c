/*
 * Checks how ReadFDat and ReadJobs parse a job file into TBlocks. The fixture writes lines as code
 * page 1251 to backup.dat in a temporary folder. job() builds one job in the expected layout: a
 * ">" mark, the title, the archive name, a D= source line and an empty C= comment, then any tail
 * lines. The tests cover missing files and files without jobs, how archive names are completed,
 * which list each tail line lands in, empty lines as job separators, and the encodings a file may
 * arrive in.
 */
#include "engine/JobFileReader.h"

#include "TestFiles.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace zentavo;

namespace {

class JobFileReaderTest : public ::testing::Test {
protected:
    QString write(const QStringList &lines)
    {
        const QString path = dir.filePath(QStringLiteral("backup.dat"));
        testfiles::writeBytes(path, testfiles::cp1251Lines(lines));
        return path;
    }

    QTemporaryDir dir;
};

QStringList job(const QString &archive, const QStringList &tail)
{
    return QStringList{QStringLiteral(">"), QStringLiteral("Job"), archive, QStringLiteral("D=/src"),
                       QStringLiteral("C=")}
    + tail;
}

} // namespace

TEST_F(JobFileReaderTest, MissingOrUnnamedFileReadsNothing)
{
    // The list starts non-empty so that the test shows a failed read clears it rather than leaving
    // it alone.
    TBlocks blocks(2);
    EXPECT_FALSE(ReadFDat(QString(), blocks));
    EXPECT_TRUE(blocks.empty());
    EXPECT_FALSE(ReadFDat(dir.filePath(QStringLiteral("none.dat")), blocks));
}

// An emptied or overwritten job file must not pass for one whose jobs ran.
TEST_F(JobFileReaderTest, FileWithoutJobsIsNoJobFile)
{
    TBlocks blocks(1);
    for (const QByteArray &bytes : {QByteArray(), QByteArray("header only\r\n"), QByteArray(">\r\n>\r\n"),
                                    QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\xff\x3e\0", 19)}) {
        const QString path = dir.filePath(QStringLiteral("backup.dat"));
        testfiles::writeBytes(path, bytes);
        // The input is attached as hex to any failure, since several of these inputs are not
        // readable text.
        EXPECT_EQ(ReadJobs(path, blocks), JobFileRead::WithoutJobs) << bytes.toHex().toStdString();
        EXPECT_FALSE(ReadFDat(path, blocks));
        EXPECT_TRUE(blocks.empty());
    }
}

TEST_F(JobFileReaderTest, ArchiveNamesGainExtensionAndFolder)
{
    const QString folder = dir.path() + u'/';
    const QString path = write(job(QStringLiteral("Data"), {}) + job(QStringLiteral("A.ZIP"), {})
                               + job(QStringLiteral("/arc/week.zip.old"), {}));
    TBlocks blocks;
    ASSERT_TRUE(ReadFDat(path, blocks));
    ASSERT_EQ(blocks.size(), 3u);
    // A bare name gains the job file's folder and ".zip", even when it already ends in ".ZIP". A
    // name that carries a folder is kept exactly as written.
    EXPECT_EQ(blocks[0].GetStr(ArchiveName), folder + QStringLiteral("Data.zip"));
    EXPECT_EQ(blocks[1].GetStr(ArchiveName), folder + QStringLiteral("A.ZIP.zip"));
    EXPECT_EQ(blocks[2].GetStr(ArchiveName), QStringLiteral("/arc/week.zip.old"));
    for (const TBlock &block : blocks) {
        EXPECT_EQ(block.GetFlag(Enabled), 1);
        EXPECT_EQ(block.GetFlag(Status), StatusOk);
        EXPECT_EQ(block.GetStr(Title), QStringLiteral("Job"));
    }
}

TEST_F(JobFileReaderTest, TailLinesLandInTheirLists)
{
    const QString path
        = write(job(QStringLiteral("/a.zip"),
                    {QStringLiteral("/copy=135"), QStringLiteral("/copy/=135"), QStringLiteral("/copy"),
                     QStringLiteral("/cmd1/x=2"), QStringLiteral("W=/week=1"), QStringLiteral("W=/week"),
                     QStringLiteral("w=/lower"), QStringLiteral(u"\u041C:/month=0"), QStringLiteral("Q=/q/=1"),
                     QStringLiteral("Y=/y"), QStringLiteral("cmd2=notepad=0"), QStringLiteral("CMD1=ls -l=06")}));
    TBlocks blocks;
    ASSERT_TRUE(ReadFDat(path, blocks));
    ASSERT_EQ(blocks.size(), 1u);
    const TBlock &b = blocks[0];
    // A folder line gets a slash before its '=' or at its end: "/copy=135" becomes "/copy/=135"
    // and "/copy" becomes "/copy/". "/cmd1/x" and the lowercase "w=" are not keys, so they become
    // destinations too; the latter turns into "w/=/lower".
    EXPECT_EQ(b.Dests,
              QStringList({QStringLiteral("/copy/=135"), QStringLiteral("/copy/=135"), QStringLiteral("/copy/"),
                           QStringLiteral("/cmd1/x/=2"), QStringLiteral("w/=/lower")}));
    // A period copy without a count still gets its '=', so "W=/week" becomes "/week/=".
    EXPECT_EQ(b.WeekCopies, QStringList({QStringLiteral("/week/=1"), QStringLiteral("/week/=")}));
    // This key is written with a colon and a non-ASCII letter, yet it lands here just as the ASCII
    // keys do.
    EXPECT_EQ(b.MonthCopies, QStringList{QStringLiteral("/month/=0")});
    EXPECT_EQ(b.QuarterCopies, QStringList{QStringLiteral("/q/=1")});
    EXPECT_EQ(b.YearCopies, QStringList{QStringLiteral("/y/=")});
    // Command keys match regardless of case, and their text is kept as given with no slash added:
    // cmd2 runs after the job and CMD1 before it.
    EXPECT_EQ(b.CmdAfter, QStringList{QStringLiteral("notepad=0")});
    EXPECT_EQ(b.CmdBefore, QStringList{QStringLiteral("ls -l=06")});
}

TEST_F(JobFileReaderTest, LinesWithoutAFolderAreNotCopiesToTheRoot)
{
    const QString path
        = write(job(QStringLiteral("/a.zip"), {QStringLiteral("W="), QStringLiteral("M==1"), QStringLiteral("=135")}));
    TBlocks blocks;
    ASSERT_TRUE(ReadFDat(path, blocks));
    ASSERT_EQ(blocks.size(), 1u);
    // An empty folder after "W=", "M=" or a bare '=' adds nothing to any list.
    EXPECT_TRUE(blocks[0].WeekCopies.isEmpty());
    EXPECT_TRUE(blocks[0].MonthCopies.isEmpty());
    EXPECT_TRUE(blocks[0].Dests.isEmpty());
}

TEST_F(JobFileReaderTest, EmptyLineStartsTheNextJobWithoutMark)
{
    const QString path
        = write({QStringLiteral(">"), QStringLiteral("One"), QStringLiteral("/1.zip"), QStringLiteral("D=/s"),
                 QStringLiteral("C="), QStringLiteral("/d"), QString(), QStringLiteral("Two"), QStringLiteral("/2.zip"),
                 QStringLiteral("D=/t"), QStringLiteral(">"), QStringLiteral("Three"), QStringLiteral("/3.zip"),
                 QStringLiteral(u"\u0414:/u"), QStringLiteral(u"\u0421:\u0410\u0440\u0445\u0438\u0432")});
    TBlocks blocks;
    ASSERT_TRUE(ReadFDat(path, blocks));
    ASSERT_EQ(blocks.size(), 3u);
    // The empty line ended job One, so "Two" became a title although no '>' precedes it. Its D=/t
    // gives its only source.
    EXPECT_EQ(blocks[1].GetStr(Title), QStringLiteral("Two"));
    EXPECT_EQ(blocks[1].Sources, QStringList{QStringLiteral("/t")});
    // The comment line here uses a colon and non-ASCII letters, yet the text after the colon still
    // becomes the Comment. Exclusions holds a single empty string.
    EXPECT_EQ(blocks[2].GetStr(Comment), QStringLiteral(u"\u0410\u0440\u0445\u0438\u0432"));
    EXPECT_EQ(blocks[2].Exclusions, QStringList{QString()});
}

// A job file from the Windows build is code page 1251; one saved by a
// text editor may be UTF-8, with or without a byte-order mark, or UTF-16
// with its mark, which must
// neither hide the first job nor garble its folders.
TEST_F(JobFileReaderTest, ReadsEveryEncodingAJobFileMayHave)
{
    const QString name = QStringLiteral(u"\u0410\u0440\u0445\u0438\u0432");                 // Архив
    const QString source = QStringLiteral(u"/\u0434\u043e\u043c/\u0444\u043e\u0442\u043e"); // /дом/фото
    const QStringList lines{QStringLiteral(">"), name, QStringLiteral("/arc/a.zip"), QStringLiteral("D=") + source,
                            QStringLiteral("C=")};
    // All variants end each line with CRLF, so they differ only in encoding and byte-order mark.
    const QByteArray utf8 = lines.join(QStringLiteral("\r\n")).toUtf8() + "\r\n";
    const QString path = dir.filePath(QStringLiteral("backup.dat"));
    const QString text = lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
    const QByteArray utf16 = testfiles::utf16LeWithMark(text);
    for (const QByteArray &bytes : {testfiles::cp1251Lines(lines), utf8, QByteArray("\xEF\xBB\xBF") + utf8, utf16}) {
        testfiles::writeBytes(path, bytes);
        TBlocks blocks;
        ASSERT_TRUE(ReadFDat(path, blocks));
        // On failure, the first eight bytes show which of the four variants went wrong.
        ASSERT_EQ(blocks.size(), 1u) << bytes.left(8).toHex().toStdString();
        EXPECT_EQ(blocks[0].GetStr(Title), name);
        EXPECT_EQ(blocks[0].Sources, QStringList{source});
    }
}
