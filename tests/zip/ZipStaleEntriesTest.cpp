#include "ZipTestSupport.h"

using namespace ziptest;

// An update leaves no entry behind that the tools would restore in place of
// the current file: other entries of a name it replaces, and entries of the
// other kind where a file became a folder or a folder a file.
namespace {

class ZipStaleEntries : public ZipFolders {
protected:
    void SetUp() override
    {
        ZipFolders::SetUp();
        zip.TempDir = temp;
        zip.Options.OverwriteMode = omIfNewer;
    }

    void update() { buildArchive(zip, archive, src); }

    TZipArchiver zip;
};

} // namespace

// An archive of another tool that holds a.txt twice: the update writes the
// changed file once, whether the directory was read or rebuilt from the
// local headers, and keeps the entries around it.
TEST_F(ZipStaleEntries, ChangedFileReplacesEveryEntryOfItsName)
{
    for (const bool rebuilt : {false, true}) {
        SCOPED_TRACE(rebuilt ? "directory rebuilt" : "directory read");
        QFile::remove(archive);
        const auto made = ziptools::python(
            QStringLiteral("import sys, zipfile\n"
                           "with zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_DEFLATED) as z:\n"
                           "    for name, data in [('a.txt', 'OLD-FIRST'), ('a.txt', 'OLD-SECOND'),\n"
                           "                       ('b.txt', 'kept b'), ('c.txt', 'kept c')]:\n"
                           "        z.writestr(zipfile.ZipInfo(name, (2000, 1, 1, 0, 0, 0)), data)\n"),
            {archive});
        if (!made)
            GTEST_SKIP() << "python absent";
        ASSERT_EQ(made->exitCode, 0) << made->output.toStdString();
        if (rebuilt) {
            const QByteArray bytes = testfiles::readBytes(archive);
            writeFile(archive, bytes.left(bytes.indexOf("PK\x01\x02")));
        }
        zip.FileName = archive;
        zip.OpenArchive();
        EXPECT_EQ(zip.DirManager()->Repaired, rebuilt);
        EXPECT_EQ(zip.DirManager()->Items.Count(), 4);
        zip.CloseArchive();
        writeFile(src + QStringLiteral("a.txt"), "NEW");
        update();

        expectAcceptedByTools(archive);
        EXPECT_EQ(readWithPython(archive).entries.size(), 3);
        expectRestoredByEveryTool(archive, path(QStringLiteral("restored")),
                                  {{QStringLiteral("a.txt"), "NEW"},
                                   {QStringLiteral("b.txt"), "kept b"},
                                   {QStringLiteral("c.txt"), "kept c"}});
    }
}

// Between two updates the file x becomes a folder (its file only two
// levels down) and the folder y, with everything in it, becomes a file:
// every tool restores the tree as it is now, with folder entries and
// without.
TEST_F(ZipStaleEntries, ChangeOfKindLeavesNoEntryOfTheOtherKind)
{
    for (const int searchAttr : {0x28BF, 0x28AF}) {
        SCOPED_TRACE(searchAttr);
        QFile::remove(archive);
        QDir(src).removeRecursively();
        writeSettledFile(src + QStringLiteral("x"), "file x");
        writeSettledFile(src + QStringLiteral("y/f"), "in y");
        writeSettledFile(src + QStringLiteral("y/sub/g"), "deep in y");
        writeSettledFile(src + QStringLiteral("z/kept"), "kept");
        zip.Options.SearchAttr = searchAttr;
        update();

        QFile::remove(src + QStringLiteral("x"));
        writeFile(src + QStringLiteral("x/h/i"), "now a folder");
        QDir(src + QStringLiteral("y")).removeRecursively();
        writeFile(src + QStringLiteral("y"), "now a file");
        update();

        expectAcceptedByTools(archive);
        expectRestoredByEveryTool(archive, path(QStringLiteral("restored")), treeOf(src));
        // And back: the folder x becomes a file again.
        QDir(src + QStringLiteral("x")).removeRecursively();
        writeFile(src + QStringLiteral("x"), "a file again");
        update();
        expectRestoredByEveryTool(archive, path(QStringLiteral("restored")), treeOf(src));
    }
}

// Without paths a file and a folder of one name may both be in the tree,
// in different folders: neither is taken for the other's old entry.
TEST_F(ZipStaleEntries, WithoutPathsAFileAndAFolderOfOneNameBothStay)
{
    writeSettledFile(src + QStringLiteral("a/y"), "file y");
    writeSettledFile(src + QStringLiteral("b/f"), "in b");
    zip.Options.StorePath = spNoPath;
    update();
    writeFile(src + QStringLiteral("b/y/new"), "new in folder y");
    update();

    const PythonView view = readWithPython(archive);
    if (!view.ran)
        GTEST_SKIP() << "python absent";
    EXPECT_EQ(view.entry(QStringLiteral("y")).value(QStringLiteral("data")).toString(),
              QString::fromLatin1(QByteArray("file y").toHex()));
    EXPECT_FALSE(view.entry(QStringLiteral("y/")).isEmpty());
    EXPECT_FALSE(view.entry(QStringLiteral("new")).isEmpty());
}
