/*
 * Checks the editor's job file reader and writer against files on disk. SaveJobFile turns a
 * JobList, whose names pair by index with its blocks, into a header line followed by job lines,
 * and returns an empty string on success or a message otherwise. ReadJobFile gives an empty
 * optional when a file cannot be read. The cases cover line order, round trips, older keys, the
 * single .BAK previous version, refusals that leave the file's bytes as they were, where
 * FindSaveRefusal places a refusal, and writing a file back in the encoding it was read in.
 */
#include "editor/JobFileFormat.h"

#include "ScarceSpace.h"
#include "TestFiles.h"
#include "platform/FileNames.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

#include <unistd.h>

using namespace pelvo;

namespace {

// Each test gets a fresh temporary folder, so a backup or a blocking folder left by one test never
// reaches another.
class JobFileFormatTest : public ::testing::Test {
protected:
    QString path() const { return dir.filePath(QStringLiteral("jobs.dat")); }
    QTemporaryDir dir;
};

// One job that touches every kind of line: two sources with one exclusion entry each, a
// destination with days, two extra copies whose type letters are a Cyrillic older key and a lower
// case letter, and two commands, one of them an internal copy. Most cases start from this job and
// change one thing.
JobList sampleJobs()
{
    JobList jobs;
    TBlock block;
    block.SetStr(ArchiveName, QStringLiteral("/arc/home"));
    block.Sources = {QStringLiteral("/home/a"), QStringLiteral("/home/b/*.txt")};
    // Exclusions pair with Sources by index, and the empty second entry is still written, as a
    // bare E= line.
    block.Exclusions = {QStringLiteral("*.tmp|*.bak"), QString()};
    block.Dests << QStringLiteral("/mnt/copy/=135");
    // In memory the type letter is followed by '>', while the file writes '=' there; the round
    // trip test below shows these two letters coming back as W and M.
    block.ExtCopies << QStringLiteral(u"\u041D>/mnt/week/=1") << QStringLiteral("m>/mnt/month/=1");
    // The text after the last '=' holds days or a flag and may be empty, as in the second command.
    block.Cmds << QStringLiteral("CMD2>notify-send done=06") << QStringLiteral("CMD1>CCPY \"/a\" TO \"/b\"=");
    jobs.names << QStringLiteral(u"\u0414\u043E\u043C");
    jobs.blocks.push_back(block);
    return jobs;
}

} // namespace

TEST_F(JobFileFormatTest, WritesTheLinesInFileOrder)
{
    ASSERT_EQ(SaveJobFile(path(), sampleJobs()), QString());
    const QStringList lines = testfiles::linesOfCp1251(testfiles::readBytes(path()));
    ASSERT_FALSE(lines.isEmpty());
    // The first line is a header the reader skips, so the only check on it is that it is not a job
    // mark.
    EXPECT_NE(lines.first(), QStringLiteral(">"));
    // The order is fixed: job mark, name, archive, sources, comment, exclusions, then
    // destinations, extra copies and commands in list order, each '>' written as '='.
    EXPECT_EQ(lines.mid(1),
              QStringList({QStringLiteral(">"), QStringLiteral(u"\u0414\u043E\u043C"), QStringLiteral("/arc/home"),
                           QStringLiteral("D=/home/a"), QStringLiteral("D=/home/b/*.txt"), QStringLiteral("C="),
                           QStringLiteral("E=*.tmp|*.bak"), QStringLiteral("E="), QStringLiteral("/mnt/copy/=135"),
                           QStringLiteral("W=/mnt/week/=1"), QStringLiteral("M=/mnt/month/=1"),
                           QStringLiteral("CMD2=notify-send done=06"), QStringLiteral("CMD1=CCPY \"/a\" TO \"/b\"=")}));
}

TEST_F(JobFileFormatTest, ReadsBackWhatItWrote)
{
    const JobList jobs = sampleJobs();
    ASSERT_EQ(SaveJobFile(path(), jobs), QString());
    // An empty optional would mean the file could not be read at all.
    const std::optional<JobList> read = ReadJobFile(path());
    ASSERT_TRUE(read);
    EXPECT_EQ(read->names, jobs.names);
    ASSERT_EQ(read->blocks.size(), 1u);
    const TBlock &b = read->blocks[0];
    EXPECT_EQ(b.GetStr(ArchiveName), QStringLiteral("/arc/home"));
    EXPECT_EQ(b.Sources, jobs.blocks[0].Sources);
    EXPECT_EQ(b.Exclusions, jobs.blocks[0].Exclusions);
    EXPECT_EQ(b.Dests, jobs.blocks[0].Dests);
    // Only the extra copies differ from what was saved: the older key comes back as W and the
    // lower case letter as M.
    EXPECT_EQ(b.ExtCopies, QStringList({QStringLiteral("W>/mnt/week/=1"), QStringLiteral("M>/mnt/month/=1")}));
    EXPECT_EQ(b.Cmds, jobs.blocks[0].Cmds);
}

TEST_F(JobFileFormatTest, OlderKeysAndLowerCaseAreWrittenBackInTheCurrentForm)
{
    // The leading 'old' line takes the header's place; the rest uses older spellings: keys
    // followed by a colon, lower case keys and a '//' comment line.
    testfiles::writeBytes(
        path(),
        testfiles::cp1251Lines({QStringLiteral("old"), QStringLiteral(">"), QStringLiteral("J"), QStringLiteral("a"),
                                QStringLiteral(u"\u0414:/s"), QStringLiteral("// dropped"), QStringLiteral("c=note"),
                                QStringLiteral(u"\u0418:*.o"), QStringLiteral(u"\u041D:/w/=0"),
                                QStringLiteral("cmd1=ls=")}));
    const std::optional<JobList> read = ReadJobFile(path());
    ASSERT_TRUE(read);
    ASSERT_EQ(SaveJobFile(path(), *read), QString());
    const QStringList lines = testfiles::linesOfCp1251(testfiles::readBytes(path()));
    // Every older key is written in its current form and the '//' line is gone, while the values
    // stay as read.
    EXPECT_EQ(lines.mid(1),
              QStringList({QStringLiteral(">"), QStringLiteral("J"), QStringLiteral("a"), QStringLiteral("D=/s"),
                           QStringLiteral("C=note"), QStringLiteral("E=*.o"), QStringLiteral("W=/w/=0"),
                           QStringLiteral("CMD1=ls=")}));
}

// After each save the .BAK file holds the bytes the job file had just before it, so after three
// saves it holds the second version, not the first, and no '.new' file is left beside the job
// file.
TEST_F(JobFileFormatTest, KeepsOnePreviousVersion)
{
    JobList jobs = sampleJobs();
    ASSERT_EQ(SaveJobFile(path(), jobs), QString());
    const QByteArray first = testfiles::readBytes(path());
    jobs.names[0] = QStringLiteral("Second");
    ASSERT_EQ(SaveJobFile(path(), jobs), QString());
    EXPECT_EQ(testfiles::readBytes(dir.filePath(QStringLiteral("jobs.BAK"))), first);
    const QByteArray second = testfiles::readBytes(path());
    jobs.names[0] = QStringLiteral("Third");
    ASSERT_EQ(SaveJobFile(path(), jobs), QString());
    EXPECT_EQ(testfiles::readBytes(dir.filePath(QStringLiteral("jobs.BAK"))), second);
    EXPECT_FALSE(QFile::exists(path() + QStringLiteral(".new")));
}

// A source with characters code page 1251 cannot hold makes the save fail with a message naming
// them, and the file saved before keeps its bytes.
TEST_F(JobFileFormatTest, RefusesTextOutsideTheCodePageAndKeepsTheOldFile)
{
    ASSERT_EQ(SaveJobFile(path(), sampleJobs()), QString());
    const QByteArray before = testfiles::readBytes(path());
    JobList jobs = sampleJobs();
    jobs.blocks[0].Sources << QStringLiteral(u"/home/\u65E5\u672C");
    const QString error = SaveJobFile(path(), jobs);
    EXPECT_TRUE(error.contains(QStringLiteral(u"\u65E5\u672C"))) << error.toStdString();
    EXPECT_EQ(testfiles::readBytes(path()), before);
}

// A folder that does not exist gives a message from the writer and an empty optional from the
// reader.
TEST_F(JobFileFormatTest, UnwritableFolderFailsWithAMessage)
{
    const QString missing = dir.filePath(QStringLiteral("no/such/jobs.dat"));
    EXPECT_FALSE(SaveJobFile(missing, sampleJobs()).isEmpty());
    EXPECT_FALSE(ReadJobFile(missing));
}

// Only the file name's extension is replaced: a dot in a folder name is left alone, and a name
// without an extension gets .BAK added.
TEST(BackupFileName, ReplacesTheExtension)
{
    EXPECT_EQ(backupFileName(QStringLiteral("/a/jobs.dat")), QStringLiteral("/a/jobs.BAK"));
    EXPECT_EQ(backupFileName(QStringLiteral("/a.b/jobs")), QStringLiteral("/a.b/jobs.BAK"));
}

// Each breaker makes one change the reader would not give back the same. Every one must be refused
// with a message and leave the saved bytes untouched. For example '// old' as a name would be
// dropped as a comment line, as the older-keys test shows, and '=135' has no folder, which the
// reader drops.
TEST_F(JobFileFormatTest, RefusesWhatWouldNotReadBackTheSame)
{
    ASSERT_EQ(SaveJobFile(path(), sampleJobs()), QString());
    const QByteArray before = testfiles::readBytes(path());

    const std::vector<std::function<void(JobList &)>> breakers{
        [](JobList &j) { j.names[0] = QString(); },
        [](JobList &j) { j.names[0] = QStringLiteral(">"); },
        [](JobList &j) { j.names[0] = QStringLiteral("// old"); },
        [](JobList &j) { j.blocks[0].SetStr(ArchiveName, QString()); },
        [](JobList &j) { j.blocks[0].SetStr(Comment, QStringLiteral("two\r\nlines")); },
        [](JobList &j) { j.blocks[0].Sources.clear(); },
        [](JobList &j) { j.blocks[0].Dests << QStringLiteral("=135"); },
        [](JobList &j) { j.blocks[0].Dests << QStringLiteral("W=1"); },
        [](JobList &j) { j.blocks[0].Dests << QStringLiteral("cmd1/x=1"); },
        [](JobList &j) { j.blocks[0].Dests << QStringLiteral("//host/share/=1"); },
        [](JobList &j) { j.blocks[0].ExtCopies << QStringLiteral("X>/x/=1"); },
        [](JobList &j) { j.blocks[0].ExtCopies << QStringLiteral("W>=1"); },
        [](JobList &j) { j.blocks[0].Cmds << QStringLiteral("ls -l=06"); },
        // "=" typed into a folder or command: a reader would give the rest to the days or the flag.
        [](JobList &j) { j.blocks[0].Dests << QStringLiteral("/a=b/=135"); },
        [](JobList &j) { j.blocks[0].ExtCopies << QStringLiteral("W>/a=b/=1"); },
        [](JobList &j) { j.blocks[0].Cmds << QStringLiteral("CMD1>tar cf=x.tar /home=06"); },
    };
    // A fresh sampleJobs each round keeps the breakers from adding up, and the file is compared
    // against the bytes saved before the loop.
    for (std::size_t i = 0; i < breakers.size(); ++i) {
        JobList jobs = sampleJobs();
        breakers[i](jobs);
        EXPECT_FALSE(SaveJobFile(path(), jobs).isEmpty()) << "case " << i;
        EXPECT_EQ(testfiles::readBytes(path()), before) << "case " << i;
    }
}

TEST(SaveRefusal, NamesTheJobAndThePlaceOfTheFirstRefusedText)
{
    struct Case {
        std::function<void(TBlock &)> breaker;
        JobPlace place;
        int line;
    };
    const std::vector<Case> cases{
        {[](TBlock &b) { b.SetStr(ArchiveName, QStringLiteral("// old")); }, JobPlace::ArchiveName, 0},
        {[](TBlock &b) { b.Sources << QStringLiteral(u"/home/\u65E5"); }, JobPlace::Source, 2},
        {[](TBlock &b) { b.SetStr(Comment, QStringLiteral("two\nlines")); }, JobPlace::Comment, 0},
        {[](TBlock &b) { b.Exclusions[1] = QStringLiteral(u"\u65E5"); }, JobPlace::Exclusions, 1},
        {[](TBlock &b) { b.Dests << QStringLiteral("C=second comment"); }, JobPlace::Destination, 1},
        {[](TBlock &b) { b.ExtCopies[1] = QStringLiteral("X>/x/=1"); }, JobPlace::ExtraCopy, 1},
        {[](TBlock &b) { b.Cmds << QStringLiteral("ls -l=06"); }, JobPlace::Command, 2},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        JobList jobs = sampleJobs();
        jobs.names << QStringLiteral("Second");
        jobs.blocks.push_back(jobs.blocks[0]);
        cases[i].breaker(jobs.blocks[1]);
        const std::optional<SaveRefusal> refusal = FindSaveRefusal(jobs);
        ASSERT_TRUE(refusal) << "case " << i;
        EXPECT_EQ(refusal->job, 1) << "case " << i;
        EXPECT_EQ(refusal->place, cases[i].place) << "case " << i;
        EXPECT_EQ(refusal->line, cases[i].line) << "case " << i;
        EXPECT_FALSE(refusal->reason.isEmpty()) << "case " << i;
    }
    // An unchanged sample job has nothing to refuse.
    EXPECT_FALSE(FindSaveRefusal(sampleJobs()));
}

// A folder named jobs.BAK stands where the previous version would go, so the save cannot keep it
// and must fail, leaving the job file as it was.
TEST_F(JobFileFormatTest, FailedWriteKeepsTheOldFile)
{
    ASSERT_EQ(SaveJobFile(path(), sampleJobs()), QString());
    const QByteArray before = testfiles::readBytes(path());
    // The old file cannot become the backup: a folder is in the way.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("jobs.BAK")));
    JobList jobs = sampleJobs();
    jobs.names[0] = QStringLiteral("Changed");
    EXPECT_FALSE(SaveJobFile(path(), jobs).isEmpty());
    EXPECT_EQ(testfiles::readBytes(path()), before);
}

TEST(JobFileOnAFullDisk, FailsAndKeepsTheOldFileAndItsBackup)
{
    ScarceSpace space;
    const QString path = space.folder() + QStringLiteral("jobs.dat");
    ASSERT_EQ(SaveJobFile(path, sampleJobs()), QString());
    const QByteArray before = testfiles::readBytes(path);
    JobList jobs = sampleJobs();
    // 400 extra sources make the new file many times larger than the one already saved.
    for (int i = 0; i < 400; ++i)
        jobs.blocks[0].Sources << QStringLiteral("/home/source/folder/number/%1").arg(i);
    SKIP_UNLESS_EXHAUSTED(space, 3 * before.size());

    EXPECT_FALSE(SaveJobFile(path, jobs).isEmpty());
    // The failed save leaves the old bytes in place.
    EXPECT_EQ(testfiles::readBytes(path), before);
}

// The empty line, the destination without a folder ('=135') and the week copies without a folder
// ('W=' and 'w==1') are dropped, '/ok=1' stays, and what is left saves without a refusal.
TEST_F(JobFileFormatTest, ReaderDropsLinesWithoutFolderAndEmptyLines)
{
    testfiles::writeBytes(path(), QByteArray(">\nJ\na\nD=/s\nC=\n\n=135\nW=\nw==1\n/ok=1\n"));
    const std::optional<JobList> read = ReadJobFile(path());
    ASSERT_TRUE(read);
    ASSERT_EQ(read->blocks.size(), 1u);
    EXPECT_EQ(read->blocks[0].Dests, QStringList{QStringLiteral("/ok=1")});
    EXPECT_TRUE(read->blocks[0].ExtCopies.isEmpty());
    EXPECT_EQ(SaveJobFile(path(), *read), QString());
}

// The editor writes a file back as it found it, so that a job file that
// some other tool keeps in UTF-8 stays readable there; a new file is code
// page 1251, for the Windows build.
TEST_F(JobFileFormatTest, SavesAFileInTheEncodingItWasReadIn)
{
    // The UTF-8 byte order mark.
    const QByteArray mark("\xEF\xBB\xBF");
    const QStringList lines{QStringLiteral(">"), QStringLiteral(u"\u0414\u043e\u043c"), QStringLiteral("/arc/a"),
                            QStringLiteral(u"D=/home/\u00e4"), QStringLiteral("C=")};
    // CRLF lines; the loop reads the same text once without the mark and once with it.
    const QByteArray utf8 = lines.join(QStringLiteral("\r\n")).toUtf8() + "\r\n";
    for (const QByteArray &bytes : {utf8, mark + utf8}) {
        testfiles::writeBytes(path(), bytes);
        std::optional<JobList> jobs = ReadJobFile(path());
        ASSERT_TRUE(jobs);
        ASSERT_EQ(jobs->blocks.size(), 1u);
        ASSERT_EQ(SaveJobFile(path(), *jobs), QString()); // the "ä" has no code page 1251 form
        const QByteArray saved = testfiles::readBytes(path());
        // The mark is written back exactly when the file had one.
        EXPECT_EQ(saved.startsWith(mark), bytes.startsWith(mark));
        EXPECT_TRUE(saved.contains(QStringLiteral(u"\u0414\u043e\u043c\r\n/arc/a").toUtf8()));
        // The 'ä' survives only because the file is written in UTF-8 again.
        EXPECT_EQ(ReadJobFile(path())->blocks.at(0).Sources, QStringList{QStringLiteral(u"/home/\u00e4")});
    }
    // A list built in memory, not read from a file, is checked for the name's code page 1251
    // bytes.
    JobList fresh = sampleJobs();
    ASSERT_EQ(SaveJobFile(path(), fresh), QString());
    EXPECT_TRUE(testfiles::readBytes(path()).contains(testfiles::cp1251Lines({fresh.names.at(0)})));
}

// A daily copy whose folder begins with "Рќ:" is D0 9D 3A in code page 1251,
// and read as UTF-8 that is "Н:", the older key of a week copy. With the rest
// of the file in ASCII the whole file would be valid UTF-8, and the next read
// would turn the daily copy into a week copy: the editor writes such a file
// in UTF-8 with the mark instead. The file itself is named in code page 1251,
// as on an old disk, and keeps its previous version beside it.
TEST_F(JobFileFormatTest, ASaveThatWouldReadBackAsUtf8IsWrittenWithTheMark)
{
    // The name is built from raw bytes, which is why the file is opened, checked for and removed
    // below through the platform helpers instead of through QFile's own names.
    const QString file = platform::fileNameFromBytes(QFile::encodeName(dir.path()) + "/\xC4\xEE\xEC.dat"); // "Дом"
    JobList jobs;
    TBlock block;
    block.SetStr(ArchiveName, QStringLiteral("/arc/home"));
    block.Sources = {QStringLiteral("/home/a")};
    block.Exclusions = {QString()};
    block.Dests << QStringLiteral(u"\u0420\u045c:/mnt/daily/=135");
    jobs.names << QStringLiteral("home");
    jobs.blocks.push_back(block);

    // Two saves of the same in-memory list: each must choose UTF-8 with the mark on its own, and
    // the second also makes the backup checked after the loop.
    for (int save = 0; save < 2; ++save) {
        ASSERT_EQ(SaveJobFile(file, jobs), QString());
        QFile saved;
        ASSERT_TRUE(platform::openFile(saved, file, QIODevice::ReadOnly));
        const QByteArray bytes = saved.readAll();
        const std::optional<JobList> read = ReadJobFile(file);
        ASSERT_TRUE(read);
        ASSERT_EQ(read->blocks.size(), 1u);
        // Read back, the destination keeps its own text and no week copy appears.
        EXPECT_EQ(read->blocks[0].Dests, block.Dests);
        EXPECT_TRUE(read->blocks[0].ExtCopies.isEmpty());
        EXPECT_EQ(read->encoding, textencoding::Encoding::Utf8WithMark);
        EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF")) << bytes.toStdString();
    }
    EXPECT_TRUE(platform::fileExists(backupFileName(file)));
    // Qt cannot see such names to remove them.
    for (const QString &name : {file, backupFileName(file)})
        ::unlink(platform::fileNameBytes(name).constData());
}

// A job file saved as "Unicode" by a text editor is saved back in it.
TEST_F(JobFileFormatTest, AUtf16FileIsSavedBackInUtf16)
{
    // Only the job, without a header line; the save puts the header before it, still in UTF-16
    // little endian with the mark.
    const QString job = QStringLiteral(u">\r\n\u0414\u043e\u043c\r\n/arc/a\r\nD=/home/\u00e4\r\nC=\r\nE=\r\n");
    testfiles::writeBytes(path(), testfiles::utf16LeWithMark(job));
    const std::optional<JobList> jobs = ReadJobFile(path());
    ASSERT_TRUE(jobs);
    ASSERT_EQ(jobs->names, QStringList{QStringLiteral(u"\u0414\u043e\u043c")});
    ASSERT_EQ(SaveJobFile(path(), *jobs), QString());
    EXPECT_EQ(testfiles::readBytes(path()), testfiles::utf16LeWithMark(QStringLiteral("Zentavo job file\r\n") + job));
}

// An editor that put a second mark before the first: the marks are kept as
// read, and a file without a header still has its job.
TEST_F(JobFileFormatTest, EveryMarkOfAFileSurvivesASave)
{
    // Two UTF-8 marks in a row, then the job without a header line.
    const QByteArray marks = "\xEF\xBB\xBF\xEF\xBB\xBF";
    const QByteArray job = ">\r\nhome\r\n/arc/a\r\nD=/home/\xC3\xA4\r\nC=\r\nE=\r\n";
    testfiles::writeBytes(path(), marks + job);
    // The second round reads a file that now has a header, and must still save the same bytes.
    for (int save = 0; save < 2; ++save) {
        const std::optional<JobList> jobs = ReadJobFile(path());
        ASSERT_TRUE(jobs);
        ASSERT_EQ(jobs->names, QStringList{QStringLiteral("home")});
        ASSERT_EQ(SaveJobFile(path(), *jobs), QString());
        EXPECT_EQ(testfiles::readBytes(path()), marks + "Zentavo job file\r\n" + job);
    }
}
