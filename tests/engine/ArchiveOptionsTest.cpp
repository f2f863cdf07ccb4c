/*
 * Checks, row by row, how ApplyArchiveOptions turns the settings of a run into the options of a
 * TZipArchiver. Each row mutates a default-constructed RunSettings and applies it to a fresh
 * archiver, with the fixed archive path /a/Backup.zip and temporary folder /tmp/run. It then runs
 * the row's own expectations, so no row inherits another row's settings. The rows with an empty
 * mutation pin what the defaults alone give: no stored paths and no volumes.
 */
#include "engine/ArchiveOptions.h"

#include "zip/ZipArchiver.h"

#include <gtest/gtest.h>

#include <functional>

// Each row changes the settings of a default run and names what the
// archiver is to be given for them.
TEST(ArchiveOptions, TheRunsSettingsBecomeTheArchiversOptions)
{
    // SCOPED_TRACE prints the label with any failing expectation, so a failing row is found by its
    // label rather than by its place in the table.
    const struct {
        const char *what;
        std::function<void(RunSettings &)> settings;
        std::function<void(const TZipArchiver &)> expect;
    } rows[] = {
        {"no folder information", [](RunSettings &) {},
         [](const TZipArchiver &zip) { EXPECT_EQ(zip.Options.StorePath, spNoPath); }},
        {"relative paths",
         [](RunSettings &s) {
             s.CheckBoxInfoPath = true;
             s.RadioButtonRPath = true;
         },
         [](const TZipArchiver &zip) { EXPECT_EQ(zip.Options.StorePath, spRelativePath); }},
        {"full paths with the drive",
         [](RunSettings &s) {
             s.CheckBoxInfoPath = true;
             s.CheckBoxWithDrive = true;
         },
         [](const TZipArchiver &zip) { EXPECT_EQ(zip.Options.StorePath, spFullPathWithDrive); }},
        {"empty folders are searched too", [](RunSettings &s) { s.CheckBoxEmptyFolders = true; },
         [](const TZipArchiver &zip) { EXPECT_EQ(zip.Options.SearchAttr, 0x28BF); }},
        {"no volumes", [](RunSettings &) {}, [](const TZipArchiver &zip) { EXPECT_EQ(zip.SpanningMode(), smNone); }},
        {"volumes of a size in KB", [](RunSettings &s) { s.ComboBoxVol = 300; },
         [](const TZipArchiver &zip) {
             EXPECT_EQ(zip.SpanningMode(), smSplitting);
             EXPECT_EQ(zip.SpanningOptions.VolumeSize, vsCustom);
             // A positive ComboBoxVol counts kilobytes, so 300 becomes a custom volume of 300 *
             // 1024 = 307200 bytes. Negative values pick presets instead: -2 gives the first
             // preset and -100 gives no volumes at all.
             EXPECT_EQ(zip.SpanningOptions.CustomVolumeSize(), 300 * 1024);
         }},
        {"the first preset volume size", [](RunSettings &s) { s.ComboBoxVol = -2; },
         [](const TZipArchiver &zip) { EXPECT_EQ(zip.SpanningOptions.VolumeSize, vs1_44MB); }},
        {"a preset past the list is no volume", [](RunSettings &s) { s.ComboBoxVol = -100; },
         [](const TZipArchiver &zip) { EXPECT_EQ(zip.SpanningMode(), smNone); }},
        {"compression past the list is the strongest", [](RunSettings &s) { s.ComboBoxComp = 9; },
         [](const TZipArchiver &zip) { EXPECT_EQ(zip.CompressionLevel(), clMax); }},
        {"a self-extractor takes the stub beside the program",
         [](RunSettings &s) {
             s.CheckBoxSFX = true;
             s.ProgramFolder = QStringLiteral("/opt/zentavo");
         },
         [](const TZipArchiver &zip) { EXPECT_EQ(zip.SFXStub, QStringLiteral("/opt/zentavo/SFXStub.exe")); }},
        {"a new archive each run", [](RunSettings &s) { s.RadioButtonArcNew = true; },
         [](const TZipArchiver &zip) {
             // The two paths handed to ApplyArchiveOptions are expected back unchanged as FileName
             // and TempDir.
             EXPECT_TRUE(zip.CreateAnew);
             EXPECT_EQ(zip.FileName, QStringLiteral("/a/Backup.zip"));
             EXPECT_EQ(zip.TempDir, QStringLiteral("/tmp/run"));
             EXPECT_TRUE(zip.Options.FlushBuffers);
         }},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        RunSettings settings;
        row.settings(settings);
        TZipArchiver zip;
        ApplyArchiveOptions(zip, settings, QStringLiteral("/a/Backup.zip"), QStringLiteral("/tmp/run"));
        row.expect(zip);
    }
}
