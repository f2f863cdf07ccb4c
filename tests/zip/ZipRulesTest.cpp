/*
 * Checks the rules that turn file paths into stored entry names and decide which names may be
 * restored, and how exclusion masks match paths, both as free functions and as objects resolved
 * once. It also checks how local date and time become DOS stamps: clamped to the DOS range, and
 * converted from UTC through the local rule. On Unix, a lowered file size limit stands in for a
 * full disk. Under it, a failed update must leave the archive byte for byte as it was, with no
 * temporary files, and must report the archive's name.
 */
#include "LocalTimeZone.h"
#include "ZipTestSupport.h"

#include "zip/DosDateTime.h"
#include "zip/ZAPathRules.h"

#ifdef Q_OS_UNIX
#include <cerrno>
#include <csignal>
#include <sys/resource.h>
#endif

using namespace ziptest;
using zapaths::MatchesFileMask;
using zapaths::StoredName;

TEST(ZipPathRules, StoredNameInEachMode)
{
    const QString base = QStringLiteral("/data/");
    const QString file = QStringLiteral("/data/Docs/a.txt");
    // With no path, only the last step of the file's name is kept.
    EXPECT_EQ(StoredName(file, base, spNoPath, base), QStringLiteral("a.txt"));
    EXPECT_EQ(StoredName(file, base, spRelativePath, base), QStringLiteral("Docs/a.txt"));
    // A full path keeps every folder but drops the leading slash.
    EXPECT_EQ(StoredName(file, base, spFullPath, base), QStringLiteral("data/Docs/a.txt"));
    // Names are never absolute, whatever the mode.
    EXPECT_EQ(StoredName(file, base, spFullPathWithDrive, base), QStringLiteral("data/Docs/a.txt"));
    // A folder's trailing slash is not part of its stored name.
    EXPECT_EQ(StoredName(QStringLiteral("/data/Docs/"), base, spRelativePath, base), QStringLiteral("Docs"));
    // A file outside the base folder keeps its whole path, without the leading slash, even in
    // relative mode.
    EXPECT_EQ(StoredName(QStringLiteral("/other/b.txt"), base, spRelativePath, base), QStringLiteral("other/b.txt"));
    // A step that merely begins with two dots is an ordinary name, not a step up.
    EXPECT_EQ(StoredName(QStringLiteral("/data/..dots"), base, spRelativePath, base), QStringLiteral("..dots"));
}

// Names of paths below the folder that only the path routines clean up
// must come out as those routines make them.
TEST(ZipPathRules, StoredNameOfPathsToClean)
{
    const QString base = QStringLiteral("/data/");
    const struct {
        const char *path;
        TZAStorePathMode mode;
        const char *name;
    } cases[] = {
        {"/data/a./", spRelativePath, "a."},
        {"/data/...", spRelativePath, "..."},
        {"/data/x/...", spRelativePath, "x/..."},
        {"/data/x/./y", spRelativePath, "x/y"},
        {"/data/x//y", spRelativePath, "x/y"},
        {"/data/x/../y", spRelativePath, "y"},
        {"/data/x/..", spRelativePath, "."},
        {"/data/x\\y", spRelativePath, "x\\y"},
        {"/database/x", spRelativePath, "database/x"},
        {"/data/Docs/b.", spNoPath, "b."},
#ifndef Q_OS_WIN
        {"/data/a:b", spNoPath, "a:b"},
        {"/data/c:/x", spRelativePath, "c:/x"},
#endif
        {"/data/Docs/..", spNoPath, "data"},
        {"/data/Docs/./b", spNoPath, "b"},
        {"/data/Docs/b. ", spFullPath, "data/Docs/b. "},
        {"/data/Docs//b", spFullPathWithDrive, "data/Docs/b"},
    };
    // One StoredNames object built for relative mode must give the same name as the free function
    // for every relative case below.
    const zapaths::StoredNames names(base, spRelativePath, base);
    for (const auto &c : cases) {
        const QString path = QString::fromUtf8(c.path);
        EXPECT_EQ(StoredName(path, base, c.mode, base), QString::fromUtf8(c.name)) << c.path;
        if (c.mode == spRelativePath) {
            EXPECT_EQ(names.Of(path), QString::fromUtf8(c.name)) << c.path;
        }
    }
}

// Names of dots are names; only a step that leads elsewhere is refused.
TEST(ZipPathRules, RestorableNames)
{
    // Names made of dots or holding backslashes are accepted as they stand.
    for (const char *name : {"x.", "...", "a/..../b", "dd./", "back\\slash", "..x\\y"})
        EXPECT_TRUE(zapaths::IsRestorableName(QString::fromUtf8(name))) << name;
    // Refused: empty names, lone "." or ".." steps, absolute names and empty steps. So are ".."
    // steps between backslashes.
    for (const char *name : {"", ".", "./", "..", "a/../b", "a/./b", "/abs", "a//b", "a\\..\\..\\b"})
        EXPECT_FALSE(zapaths::IsRestorableName(QString::fromUtf8(name))) << name;
}

TEST(ZipPathRules, ExclusionMasks)
{
    const QString base = QStringLiteral("/data/");
    // Case does not matter, and a mask without a folder matches at any depth below the base.
    EXPECT_TRUE(MatchesFileMask(QStringLiteral("/data/deep/x.BAK"), QStringLiteral("*.bak"), base));
    EXPECT_TRUE(MatchesFileMask(QStringLiteral("/data/Tmp/x.txt"), QStringLiteral("/data/Tmp/*.*"), base));
    // A folder mask ending in "*.*" also takes files deeper down, even a name without any dot.
    EXPECT_TRUE(MatchesFileMask(QStringLiteral("/data/Tmp/in/y"), QStringLiteral("/data/Tmp/*.*"), base));
    // The folder itself is not matched by a mask for its contents.
    EXPECT_FALSE(MatchesFileMask(QStringLiteral("/data/Tmp/"), QStringLiteral("/data/Tmp/*.*"), base));
    // A relative mask is resolved against the base folder.
    EXPECT_TRUE(MatchesFileMask(QStringLiteral("/data/sub/a.txt"), QStringLiteral("sub/*.txt"), base));
    EXPECT_FALSE(MatchesFileMask(QStringLiteral("/data/other/a.txt"), QStringLiteral("sub/*.txt"), base));
    // "*.*" matches any path, even one outside the base.
    EXPECT_TRUE(MatchesFileMask(QStringLiteral("/any/thing"), QStringLiteral("*.*"), base));
    // One mask resolved once answers for every path as for each alone.
    const zapaths::FileMask tree(QStringLiteral("/data/Tmp/*.*"), base);
    EXPECT_TRUE(tree.Matches(QStringLiteral("/data/Tmp/in/y")));
    EXPECT_FALSE(tree.Matches(QStringLiteral("/data/Other/y")));
    EXPECT_FALSE(tree.Matches(QStringLiteral("/data/Tmp/")));
    const zapaths::FileMask relative(QStringLiteral("sub/*.txt"), base);
    EXPECT_TRUE(relative.Matches(QStringLiteral("/data/sub/a.txt")));
    EXPECT_FALSE(relative.Matches(QStringLiteral("/data/sub/a.doc")));
    // An empty mask matches nothing.
    EXPECT_FALSE(zapaths::FileMask(QString(), base).Matches(QStringLiteral("/data/a")));
}

TEST(ZipDosTime, ClampedAndComparedUnsigned)
{
    const dosdatetime::LocalTimeRule rule;
    const uint32_t early = rule.ToDos(QDateTime(QDate(1970, 1, 1), QTime(0, 0)));
    // Times before the DOS epoch clamp to its first moment, 1980-01-01 00:00.
    EXPECT_EQ(early, rule.ToDos(QDateTime(QDate(1980, 1, 1), QTime(0, 0))));
    const uint32_t late = rule.ToDos(QDateTime(QDate(2200, 1, 1), QTime(0, 0)));
    // The year sits in the top seven bits of the date, so 127, which is 1980 + 127 = 2107, is the
    // largest it can hold.
    EXPECT_EQ(dosdatetime::datePart(late) >> 9, 127);
    // Seconds are kept in two-second units, so 7 s is stored as 3; hours are shifted by 11 and
    // minutes by 5.
    EXPECT_EQ(dosdatetime::timePart(rule.ToDos(QDateTime(QDate(2001, 2, 3), QTime(4, 5, 7)))),
              (4 << 11) | (5 << 5) | 3);
}

#ifdef Q_OS_UNIX
// File times come in UTC; the rule read once gives the local wall-clock
// time, summer time included.
TEST(ZipDosTime, UtcTimesBecomeTheLocalTimeOfTheirDate)
{
    const LocalTimeZone newYork("America/New_York");
    if (!newYork.available())
        GTEST_SKIP() << "no time zone data";
    // Built after the zone object, so the local rule it reads is that zone's.
    const dosdatetime::LocalTimeRule rule;
    const auto dos = [](int year, int month, int day, int hour) {
        // Packs a DOS date into the high 16 bits and the hour into the low ones; minutes and
        // seconds are zero.
        return (uint32_t(((year - 1980) << 9) | (month << 5) | day) << 16) | uint32_t(hour << 11);
    };
    // In July New York is four hours behind UTC: 12:00 UTC becomes 08:00.
    EXPECT_EQ(rule.ToDos(QDateTime(QDate(2021, 7, 1), QTime(12, 0), Qt::UTC)), dos(2021, 7, 1, 8));
    // In January it is five hours behind: 03:00 UTC becomes 22:00 on the day before, and the year
    // rolls back to 2020.
    EXPECT_EQ(rule.ToDos(QDateTime(QDate(2021, 1, 1), QTime(3, 0), Qt::UTC)), dos(2020, 12, 31, 22));
}
#endif

#ifdef Q_OS_UNIX
namespace {

// Makes writes beyond limit fail as on a full disk, for the life of the object.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t limit)
    {
        getrlimit(RLIMIT_FSIZE, &m_saved);
        // With SIGXFSZ ignored, a write past the limit fails with EFBIG instead of ending the
        // process.
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit lowered = m_saved;
        // Only the soft limit is lowered, so the destructor may raise it back to the saved value.
        lowered.rlim_cur = limit;
        setrlimit(RLIMIT_FSIZE, &lowered);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_oldHandler);
    }

private:
    rlimit m_saved{};
    void (*m_oldHandler)(int);
};

} // namespace

TEST(ZipDiskFull, FullFileSystemLeavesTheArchiveByteIdentical)
{
    QTemporaryDir dir;
    const QString src = dir.filePath(QStringLiteral("src/"));
    const QString temp = dir.filePath(QStringLiteral("temp/"));
    QDir().mkpath(temp);
    for (int i = 1; i <= 4; ++i)
        writeFile(src + QStringLiteral("f%1.bin").arg(i), randomBytes(100000, quint32(i)));
    const QString archive = dir.filePath(QStringLiteral("full.zip"));
    TZipArchiver zip;
    zip.TempDir = temp;
    buildArchive(zip, archive, src);
    const QByteArray before = testfiles::readBytes(archive);

    // Replacing the first entry rewrites all four; the disk "fills" half-way.
    writeFile(src + QStringLiteral("f1.bin"), randomBytes(100000, 99));
    // The new 300,000-byte file makes the rewritten archive far larger than the limit below
    // allows.
    writeFile(src + QStringLiteral("f9.bin"), randomBytes(300000, 98));
    // The archive is what failed, not the file being written: the update
    // ends at once, naming the archive and the system's reason.
    int failures = 0;
    zip.OnProcessFileFailure = [&](TZABaseArchiver &, const QString &, TZAProcessOperation, int, int, const QString &,
                                   TZAAction &) { ++failures; };
    QString message;
    {
        // The limit is the old archive's size plus 50,000 bytes: room to start the rewrite, not to
        // finish it.
        FileSizeLimit limit(rlim_t(before.size() + 50000));
        try {
            buildArchive(zip, archive, src);
        } catch (const EZAException &failure) {
            EXPECT_EQ(failure.NativeError(), zaconst::neDiskFull);
            message = failure.Message();
        }
    }
    // The message names the archive with native separators and the system's text for EFBIG.
    EXPECT_EQ(message,
              QStringLiteral("Cannot write to \"%1\": %2 - Native error: 00065")
                  .arg(QDir::toNativeSeparators(archive), qt_error_string(EFBIG)));
    // The failure is the archive's, so no per-file failure handler is called.
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(testfiles::readBytes(archive), before);
    // The partly written temporary archive must be removed.
    EXPECT_TRUE(leftoverTempFiles(temp).isEmpty());
}

// The self-extractor's stub is the first thing written: a disk too full
// for it is told with the archive's name like any later write.
TEST(ZipDiskFull, AStubThatDoesNotFitNamesTheArchive)
{
    QTemporaryDir dir;
    const QString src = dir.filePath(QStringLiteral("src/"));
    writeFile(src + QStringLiteral("a.txt"), QByteArray("text"));
    const QString archive = dir.filePath(QStringLiteral("back.exe"));
    TZipArchiver zip;
    zip.TempDir = dir.path();
    zip.SFXStub = QStringLiteral(ZENTAVO_SFX_STUB);
    QString message;
    {
        // The stub is written first, so a 4096-byte limit makes that first write fail.
        FileSizeLimit limit(4096);
        try {
            buildArchive(zip, archive, src);
        } catch (const EZAException &failure) {
            message = failure.Message();
        }
    }
    // Only the start of the message is compared, since the system's reason follows it.
    EXPECT_TRUE(message.startsWith(QStringLiteral("Cannot write to \"%1\": ").arg(QDir::toNativeSeparators(archive))))
        << message.toStdString();
}
#endif
