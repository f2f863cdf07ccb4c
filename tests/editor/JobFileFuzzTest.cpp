/*
 * Feeds both readers, the engine's zentavo::ReadJobs and the editor's pelvo::ReadJobFile, with
 * 1500 random files built from pieces of real job lines, then saves what the editor read to a
 * second file and reads that back. A save may be refused with a message, but one that succeeds
 * must give back the same names and, block by block, the same archive name, comment, sources,
 * destinations, extra copies and commands. The fixed seed makes every run see the same files, so
 * the round number in a failure points to one input.
 */
#include "editor/JobFileFormat.h"
#include "engine/JobFileReader.h"

#include "TestFiles.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <random>

// Both readers take any bytes without a crash or a hang, and whatever the
// editor reads and saves reads back the same.
namespace {

// Builds 0 to 40 lines of 0 to 3 pieces each, so empty lines, bare keys, doubled '=' and keys run
// together all occur.
QByteArray randomJobFile(std::mt19937 &random)
{
    static const QStringList pieces{QStringLiteral(">"),
                                    QStringLiteral("D="),
                                    QStringLiteral("C="),
                                    QStringLiteral("E="),
                                    QStringLiteral("W="),
                                    QStringLiteral("m="),
                                    QStringLiteral("Q="),
                                    QStringLiteral("Y="),
                                    QStringLiteral("CMD1="),
                                    QStringLiteral("cmd2="),
                                    QStringLiteral("//"),
                                    QStringLiteral("="),
                                    QStringLiteral("/x"),
                                    QStringLiteral("a"),
                                    QStringLiteral(u"\u0414:"),
                                    QStringLiteral(u"\u041D:"),
                                    QStringLiteral(">x"),
                                    QStringLiteral("135"),
                                    QString()};
    QStringList lines;
    const int count = std::uniform_int_distribution(0, 40)(random);
    for (int i = 0; i < count; ++i) {
        QString line;
        const int parts = std::uniform_int_distribution(0, 3)(random);
        for (int p = 0; p < parts; ++p)
            line += pieces.at(std::uniform_int_distribution<qsizetype>(0, pieces.size() - 1)(random));
        lines << line;
    }
    // Written as code page 1251 with CRLF ends, which a coin flip may then turn into LF ends.
    QByteArray bytes = testfiles::cp1251Lines(lines);
    if (std::uniform_int_distribution(0, 1)(random))
        bytes.replace("\r\n", "\n");
    // Cut anywhere, also inside a line end.
    bytes.truncate(std::uniform_int_distribution<qsizetype>(0, bytes.size())(random));
    return bytes;
}

} // namespace

TEST(JobFileFuzz, ReadersSurviveAnyInputAndSavesReadBack)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("fuzz.dat"));
    const QString copy = dir.filePath(QStringLiteral("copy.dat"));
    std::mt19937 random(20261209);
    int saved = 0;
    for (int round = 0; round < 1500; ++round) {
        testfiles::writeBytes(path, randomJobFile(random));
        zentavo::TBlocks blocks;
        // The file exists, so any answer but NotOpened is accepted; only a crash or hang fails
        // here.
        ASSERT_NE(zentavo::ReadJobs(path, blocks), zentavo::JobFileRead::NotOpened);

        const std::optional<pelvo::JobList> read = pelvo::ReadJobFile(path);
        ASSERT_TRUE(read);
        if (!pelvo::SaveJobFile(copy, *read).isEmpty())
            continue; // refused with a message: fine, as long as nothing is written wrong
        ++saved;
        const std::optional<pelvo::JobList> again = pelvo::ReadJobFile(copy);
        ASSERT_TRUE(again);
        ASSERT_EQ(again->names, read->names) << "round " << round;
        for (std::size_t b = 0; b < read->blocks.size(); ++b) {
            const pelvo::TBlock &x = read->blocks[b];
            const pelvo::TBlock &y = again->blocks[b];
            ASSERT_EQ(y.GetStr(pelvo::ArchiveName), x.GetStr(pelvo::ArchiveName)) << "round " << round;
            ASSERT_EQ(y.GetStr(pelvo::Comment), x.GetStr(pelvo::Comment)) << "round " << round;
            ASSERT_EQ(y.Sources, x.Sources) << "round " << round;
            ASSERT_EQ(y.Dests, x.Dests) << "round " << round;
            ASSERT_EQ(y.ExtCopies, x.ExtCopies) << "round " << round;
            ASSERT_EQ(y.Cmds, x.Cmds) << "round " << round;
        }
    }
    // The generator must reach the writer often enough to mean something.
    EXPECT_GT(saved, 150);
}
