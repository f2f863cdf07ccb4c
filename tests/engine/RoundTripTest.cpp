// The promise a backup makes, searched over trees made from seeds: what a
// run says it saved comes back, byte for byte and under its own name, from
// every common tool and from the suite's own self-extractor. Each seed
// chooses a job (new archive every run or updates, name setting, code page,
// folder entries, split volumes, self-extracting), makes two or three source
// trees with their exclusions, runs the job, changes the trees and runs it
// again. After each run every tool restores the archive into an empty
// folder, and what it restores must be exactly the expected tree: the
// sources, less what their exclusions name, less what the report names as
// left out; with updates, also what earlier runs saved and no run replaced.
//
// ZENTAVO_ROUNDTRIP_SEEDS="1-500" (or "7,9,12") runs RoundTrip.Sweep over
// those seeds (tools/roundtrip-sweep.sh); the test command runs a few fixed
// ones. A failure names its seed and run.
// ZENTAVO_ROUNDTRIP_KEEP=folder keeps there the archive of a failed run.
//
// What the tools themselves cannot do, and so is not asked of them:
// - bsdtar drops a leading letter and colon ("a:b" becomes "b"), which it
//   takes for a Windows drive; only names stored without paths begin so.
// - unzip and bsdtar take a backslash for a separator in a name without
//   "/" in an archive with OEM names, whose entries say they were made on
//   MS-DOS; only names stored without paths are so.
// - unzip leaves control characters (a line break, a tab) out of the names
//   it writes unless it is given -^, which it is here.
// - Info-ZIP's unzip and bsdtar read no split sets; a split set is restored
//   by 7z from its last volume and, when self-extracting, by its first
//   volume and by 7z as docs/archives.md tells.
#include "engine/JobFileReader.h"
#include "engine/RunEngine.h"
#include "engine/RunReport.h"
#include "engine/RunState.h"
#include "shared/ConstStr.h"

#include "AnyNamesTemporaryDir.h"
#include "RecordingRunView.h"
#include "RestoreTools.h"
#include "RoundTripTree.h"
#include "TestFiles.h"
#include "platform/FileNames.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <random>

using namespace zentavo;
namespace fs = std::filesystem;

namespace {

enum class NameSetting { Relative, Full, FullWithDrive, NoPath };

// The job a seed chooses, by its bits, so that a few seeds cover them all.
struct Job {
    explicit Job(uint32_t seed)
        : update(seed & 1)
        , names(NameSetting((seed >> 1) & 3))
        , split((seed >> 3) & 1)
        , selfExtracting((seed >> 4) & 1)
        , oemNames((seed >> 5) & 1)
        , folderEntries(!((seed >> 6) & 1))
    {
    }

    std::string describe() const
    {
        static const char *const settings[] = {"relative paths", "full paths", "full paths with drive", "no paths"};
        return std::string(update ? "updates" : "new archive every run") + ", " + settings[int(names)]
            + (split ? ", split" : "") + (selfExtracting ? ", self-extracting" : "") + (oemNames ? ", OEM names" : "")
            + (folderEntries ? ", folder entries" : "");
    }

    bool update;
    NameSetting names;
    bool split;
    bool selfExtracting;
    bool oemNames;
    bool folderEntries;
};

using restoretools::Tree;

// The paths of a tree that differ from those expected, for the failure.
std::string differences(const Tree &restored, const Tree &expected)
{
    std::string shown;
    const auto show = [&](const char *what, const QString &name) {
        if (shown.size() < 4000)
            shown += std::string(what) + " " + platform::readableFileName(name).toStdString() + "\n";
    };
    for (const auto &[name, bytes] : expected) {
        const auto found = restored.find(name);
        if (found == restored.end())
            show("missing:", name);
        else if (found->second != bytes)
            show("other bytes:", name);
    }
    for (const auto &[name, bytes] : restored) {
        if (!expected.count(name))
            show("not expected:", name);
    }
    return shown;
}

// The runs of one seed, in a folder of their own.
class RoundTrip {
public:
    RoundTrip()
    {
        EXPECT_TRUE(dir.isValid());
        flags.request();
        settings.CheckBoxRecurse = true;
        settings.EditTemp = path(QStringLiteral("temp"));
        settings.ProgramFolder = QStringLiteral(SFX_STUB_FOLDER);
        QDir().mkpath(settings.EditTemp);
    }

    // Whether every run restored as expected.
    bool runSeed(uint32_t seed);

private:
    struct Source {
        fs::path root;
        QString exclusions; // the job's line: masks joined by "|"
    };

    QString path(const QString &relative) const { return dir.filePath(relative); }
    void runJob(const QStringList &jobLines, int &status);
    // Whether the report names the entry at path (a folder's with its "/") as left out.
    bool reported(const QString &path) const;
    // The entries a run should have saved, by their names in the archive.
    Tree savedBy(const Source &source, const Job &job, int run) const;
    void expectEveryToolRestores(const Tree &expected, const Job &job, const std::string &trace);

    AnyNamesTemporaryDir dir;
    RunState flags;
    RunSettings settings;
    RecordingRunView view;
    RunReport runReport{view};
};

void RoundTrip::runJob(const QStringList &jobLines, int &status)
{
    const QString jobFile = path(QStringLiteral("jobs.dat"));
    testfiles::writeBytes(jobFile, testfiles::cp1251Lines(QStringList{QStringLiteral("header")} + jobLines));
    TBlocks blocks;
    ASSERT_TRUE(ReadFDat(jobFile, blocks));
    view.lines.clear();
    TRunEngine engine(std::move(blocks), settings, RunContext{jobFile, QDateTime::currentDateTime(), {}}, flags, view,
                      runReport);
    engine.Execute();
    status = engine.OverallResult();
}

bool RoundTrip::reported(const QString &full) const
{
    const QString quoted = u'"' + platform::readableFileName(full) + u'"';
    // A failure's text is one line: a line break of a name shows as a blank.
    const QString oneLine = QString(quoted).replace(u'\n', u' ');
    return std::any_of(view.lines.begin(), view.lines.end(),
                       [&](const QString &line) { return line.contains(quoted) || line.contains(oneLine); });
}

// A name mask of the job's lines, as the masks compare: letters in either case.
bool excludedBy(const QString &exclusions, const QString &name)
{
    const QStringList masks = exclusions.split(u'|', Qt::SkipEmptyParts);
    return std::any_of(masks.begin(), masks.end(), [&](const QString &mask) {
        return name.endsWith(mask.mid(1), Qt::CaseInsensitive); // "*.tmp"
    });
}

Tree RoundTrip::savedBy(const Source &source, const Job &job, int run) const
{
    const QString root = platform::fileNameFromBytes(QByteArray::fromStdString(source.root.native())) + u'/';
    QString prefix;
    switch (job.names) {
    case NameSetting::Relative: prefix = QString::fromStdString(source.root.filename()) + u'/'; break;
    case NameSetting::Full:
    case NameSetting::FullWithDrive: prefix = root.mid(1); break;
    case NameSetting::NoPath: break;
    }
    const roundtrip::SourceTree tree = roundtrip::readSource(source.root);
    Tree saved;
    QStringList leftOut; // folders whose content stays out
    for (const auto &[path, entry] : tree) {
        const QString &name = path; // clang 14 captures no structured binding in a lambda
        if (std::any_of(leftOut.begin(), leftOut.end(), [&](const QString &folder) { return name.startsWith(folder); }))
            continue;
        const QString own = name.endsWith(u'/') ? name.chopped(1) : name;
        const QString step = own.mid(own.lastIndexOf(u'/') + 1);
        const bool excluded = excludedBy(source.exclusions, step);
        const bool told = reported(root + name);
        if (entry.kind == roundtrip::SourceEntry::Kind::Special) {
            EXPECT_TRUE(excluded || told) << "run " << run << ": no line for the link or FIFO "
                                          << platform::readableFileName(root + name).toStdString();
            continue;
        }
        // Every file and folder the trees hold can be read and named; only
        // a name that is no UTF-8 is left out, with its line.
        EXPECT_TRUE(excluded || !told || platform::hasRawBytes(name))
            << "run " << run << ": left out without cause: " << platform::readableFileName(root + name).toStdString();
        if (excluded || told) {
            if (entry.kind == roundtrip::SourceEntry::Kind::Folder)
                leftOut << name;
            continue;
        }
        if (entry.kind == roundtrip::SourceEntry::Kind::Folder) {
            if (job.folderEntries)
                saved[prefix + name];
        } else {
            saved[prefix + name] = entry.bytes;
        }
    }
    return saved;
}

// A restore holds the folders of its entries too.
Tree withFolders(Tree tree)
{
    Tree folders;
    for (const auto &[name, bytes] : tree) {
        for (qsizetype slash = name.indexOf(u'/'); slash >= 0 && slash < name.size() - 1;
             slash = name.indexOf(u'/', slash + 1))
            folders[name.left(slash + 1)];
    }
    tree.insert(folders.begin(), folders.end());
    return tree;
}

// What an archive holds after an update: the entries of the run replace
// those of the same name, and an entry of the other kind in their way: a
// file named like a folder of the entry's path (a file that became a
// folder, with or without folder entries), or what lay below a folder that
// became a file.
void updateArchive(Tree &archive, const Tree &saved)
{
    for (const auto &[name, bytes] : saved) {
        for (qsizetype slash = name.indexOf(u'/', 1); slash >= 0; slash = name.indexOf(u'/', slash + 1))
            archive.erase(name.left(slash));
        if (!name.endsWith(u'/'))
            archive.erase(archive.lower_bound(name + u'/'), archive.lower_bound(name + u'0')); // '0' follows '/'
        archive[name] = bytes;
    }
}

// unzip's warnings that go with what the suite writes: the self-extractor
// in front of the archive, and backslashes in OEM names.
bool onlyKnownWarnings(const QString &output)
{
    static const QRegularExpression known(
        QStringLiteral("extra bytes at beginning or within zipfile|appears to use backslashes as path separators"));
    const QStringList warnings = output.split(u'\n').filter(QStringLiteral("warning"), Qt::CaseInsensitive);
    return std::all_of(warnings.begin(), warnings.end(),
                       [](const QString &line) { return known.match(line).hasMatch(); });
}

// What a tool makes of the names by its own rules: bsdtar takes a name
// that begins with a letter and a colon for a path with a Windows drive,
// and drops the drive; unzip and bsdtar take a backslash in the name of an
// entry made on MS-DOS (OEM names) for a separator when it holds no "/".
Tree asTheToolNames(const Tree &expected, restoretools::Tool tool, const Job &job)
{
    if (tool == restoretools::Tool::SevenZip)
        return expected;
    Tree tree;
    for (const auto &[stored, bytes] : expected) {
        QString name = stored;
        if (job.oemNames && !name.contains(u'/'))
            name.replace(u'\\', u'/');
        const bool drive
            = name.size() >= 2 && name.at(1) == u':' && name.at(0).isLetter() && name.at(0).unicode() < 0x80;
        if (tool == restoretools::Tool::Bsdtar && drive)
            name = name.mid(2);
        tree[name] = bytes;
    }
    return withFolders(tree);
}

void RoundTrip::expectEveryToolRestores(const Tree &expected, const Job &job, const std::string &trace)
{
    const QString arc = path(QStringLiteral("arc"));
    const QStringList files = QDir(arc).entryList(QDir::Files, QDir::Name);
    const bool isSet = files.size() > 1;
    const QString last = arc + QString::fromLatin1(job.selfExtracting ? "/back.exe" : "/back.zip");
    static int restores = 0;
    const auto into = [&](const char *tool) {
        return path(QStringLiteral("restored/%1-%2").arg(++restores).arg(QString::fromLatin1(tool)));
    };
    const auto judge = [&](const char *tool, const std::optional<ziptools::ToolResult> &ran, const QString &folder,
                           bool warningsAllowed, const Tree &expected) {
        if (!ran)
            return;
        SCOPED_TRACE(tool);
        const bool ended
            = ran->exitCode == 0 || (warningsAllowed && ran->exitCode == 1 && onlyKnownWarnings(ran->output));
        EXPECT_TRUE(ended) << trace << ran->output.left(3000).toStdString();
        SCOPED_TRACE("archive files: " + files.join(u' ').toStdString());
        const Tree restored = restoretools::treeOf(folder);
        const bool same = ended && restored == expected;
        EXPECT_TRUE(same) << trace << differences(restored, expected);
        std::error_code ignored;
        // ZENTAVO_ROUNDTRIP_KEEP names a folder that keeps the archive of a failed run.
        if (const QString keep = qEnvironmentVariable("ZENTAVO_ROUNDTRIP_KEEP"); !same && !keep.isEmpty()) {
            const QString kept = QDir(keep).filePath(QString::fromStdString(trace.substr(0, trace.find(' ', 5))));
            QDir().mkpath(kept);
            for (const QString &file : files)
                QFile::copy(arc + u'/' + file, kept + u'/' + file);
        }
        fs::remove_all(platform::nativePath(folder), ignored);
    };

    if (!isSet) {
        for (const auto tool : {restoretools::Tool::Unzip, restoretools::Tool::SevenZip, restoretools::Tool::Bsdtar}) {
            const QString folder = into(restoretools::toolName(tool));
            // unzip warns (status 1) of the stub in front of a self-extracting
            // archive, and of the backslashes it takes for separators.
            judge(restoretools::toolName(tool), restoretools::extract(tool, last, folder), folder,
                  tool == restoretools::Tool::Unzip, asTheToolNames(expected, tool, job));
        }
    }
    if (isSet) {
        // 7z from a copy of the set, its first volume named as a numbered one.
        const QString copy = path(QStringLiteral("media"));
        std::error_code ignored;
        fs::remove_all(platform::nativePath(copy), ignored);
        fs::copy(platform::nativePath(arc), platform::nativePath(copy), ignored);
        if (job.selfExtracting)
            QFile::copy(copy + QStringLiteral("/back.exe"), copy + QStringLiteral("/back.Z01"));
        const QString folder = into("7z");
        const QString lastVolume = copy + QString::fromLatin1(job.selfExtracting ? "/back.ZIP" : "/back.zip");
        judge("7z", restoretools::extract(restoretools::Tool::SevenZip, lastVolume, folder), folder, false, expected);
        fs::remove_all(platform::nativePath(copy), ignored);
    }
    if (job.selfExtracting) {
        const QString folder = into("stub");
        judge("the self-extractor", ziptools::run(arc + QStringLiteral("/back.exe"), {folder}), folder, false,
              expected);
    }
}

bool RoundTrip::runSeed(uint32_t seed)
{
    const ::testing::TestResult &result = *::testing::UnitTest::GetInstance()->current_test_info()->result();
    const int failuresBefore = result.total_part_count();
    const Job job(seed);
    std::mt19937 random(seed);
    roundtrip::TreeMaker maker(seed);
    roundtrip::TreeShape shape;
    shape.folders = job.names != NameSetting::NoPath; // without paths, names of folders would meet
    shape.kindChanges = shape.folders;

    settings.CheckBoxInfoPath = job.names != NameSetting::NoPath;
    settings.RadioButtonRPath = job.names == NameSetting::Relative;
    settings.CheckBoxWithDrive = job.names == NameSetting::FullWithDrive;
    settings.RadioButtonOEM = job.oemNames;
    settings.CheckBoxEmptyFolders = job.folderEntries;
    settings.RadioButtonArcNew = !job.update;
    settings.CheckBoxSFX = job.selfExtracting;
    settings.ComboBoxVol = job.split ? 64 : 0; // KB
    settings.ComboBoxComp = int(random() % 4);

    static const QStringList exclusionLines{QString(), QStringLiteral("*.tmp"), QStringLiteral("*.bak"),
                                            QStringLiteral("*.tmp|*.bak")};
    std::vector<Source> sources;
    const int sourceCount = job.names == NameSetting::NoPath ? 1 : 2 + int(random() % 2);
    QStringList jobLines{QStringLiteral(">"), QStringLiteral("Job"), path(QStringLiteral("arc/back.zip"))};
    for (int i = 0; i < sourceCount; ++i) {
        const QString root = path(QStringLiteral("data/s%1").arg(i + 1));
        sources.push_back({platform::nativePath(root), exclusionLines.at(qsizetype(random() % 4))});
        maker.make(sources.back().root, shape);
        jobLines << QStringLiteral("D=") + root;
    }
    jobLines << QStringLiteral("C=");
    for (const Source &source : sources)
        jobLines << QStringLiteral("E=") + source.exclusions;

    Tree archive;
    const int runs = 3;
    for (int run = 1; run <= runs; ++run) {
        const std::string trace
            = "seed " + std::to_string(seed) + " (" + job.describe() + "), run " + std::to_string(run) + "\n";
        int status = -1;
        runJob(jobLines, status);
        const std::string report = view.untimedLines().join(u'\n').toStdString() + "\n";
        EXPECT_LE(status, StatusError) << trace << report;
        if (!job.update)
            archive.clear();
        for (const Source &source : sources)
            updateArchive(archive, savedBy(source, job, run));
        expectEveryToolRestores(withFolders(archive), job, trace + report);
        if (result.total_part_count() != failuresBefore)
            return false;
        if (run < runs) {
            for (const Source &source : sources)
                maker.change(source.root, shape);
        }
    }
    return true;
}

// Seeds that cover every bit of the job's choice at least once.
class FixedSeeds : public ::testing::TestWithParam<uint32_t> {};

TEST_P(FixedSeeds, EveryToolRestoresWhatTheRunSaved)
{
    std::cout << "seed " << GetParam() << " (" << Job(GetParam()).describe() << ")" << std::endl;
    RoundTrip().runSeed(GetParam());
}

INSTANTIATE_TEST_SUITE_P(RoundTrip, FixedSeeds,
                         ::testing::Values(0u, 3u, 5u, 6u, 9u, 16u, 27u, 42u, 49u, 85u, 96u, 120u));

// The seeds of ZENTAVO_ROUNDTRIP_SEEDS: "first-last" or a list.
std::vector<uint32_t> sweepSeeds()
{
    std::vector<uint32_t> seeds;
    const QString text = qEnvironmentVariable("ZENTAVO_ROUNDTRIP_SEEDS");
    for (const QString &part : text.split(u',', Qt::SkipEmptyParts)) {
        const QStringList range = part.split(u'-');
        const uint32_t first = range.first().toUInt();
        const uint32_t last = range.size() > 1 ? range.last().toUInt() : first;
        for (uint32_t seed = first; seed <= last; ++seed)
            seeds.push_back(seed);
    }
    return seeds;
}

TEST(RoundTrip, Sweep)
{
    const std::vector<uint32_t> seeds = sweepSeeds();
    if (seeds.empty())
        GTEST_SKIP() << "no ZENTAVO_ROUNDTRIP_SEEDS";
    QStringList failed;
    for (const uint32_t seed : seeds) {
        std::cout << "seed " << seed << " (" << Job(seed).describe() << ")" << std::endl;
        if (!RoundTrip().runSeed(seed))
            failed << QString::number(seed);
    }
    std::cout << seeds.size() << " seeds, failed: " << (failed.isEmpty() ? "none" : failed.join(u',').toStdString())
              << std::endl;
}

} // namespace
