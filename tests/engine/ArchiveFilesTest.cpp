// The files of a job's archive as the run copies and moves them.
#include "engine/ArchiveFiles.h"
#include "TestFiles.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

} // namespace

// A set copied or moved over a longer one of another name takes its place
// whole: the longer one's further volumes go, and nothing else.
TEST(ArchiveFiles, ASetPutOverALongerOneLeavesNoneOfItsVolumes)
{
    for (const bool move : {false, true}) {
        SCOPED_TRACE(move);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        for (const char *name : {"day1.z01", "day1.zip", "day2.z01", "day2.z02", "day2.z03", "day2.zip", "day2.txt"})
            testfiles::writeBytes(dir.filePath(QString::fromLatin1(name)), name);
        const ArchiveFiles today(dir.filePath(QStringLiteral("day1.zip")), {smSplitting, false, false, false},
                                 std::chrono::seconds(10));

        EXPECT_TRUE(today.TransferTo(dir.filePath(QStringLiteral("day2.zip")), move, {}));
        const QStringList left = move
            ? QStringList{QStringLiteral("day2.txt"), QStringLiteral("day2.z01"), QStringLiteral("day2.zip")}
            : QStringList{QStringLiteral("day1.z01"), QStringLiteral("day1.zip"), QStringLiteral("day2.txt"),
                          QStringLiteral("day2.z01"), QStringLiteral("day2.zip")};
        EXPECT_EQ(filesIn(dir.path()), left);
        EXPECT_EQ(testfiles::readBytes(dir.filePath(QStringLiteral("day2.z01"))), "day1.z01");
    }
}
