/*
 * Turns the run's settings into the archiver's options for one job's archive: which files are
 * selected and how their paths are stored, whether and how it splits into volumes, the compression
 * level, the self-extracting stub, the temporary folder and the lock wait.
 */
#include "ArchiveOptions.h"

#include "settings/VorrinControls.h"
#include "zip/ZipArchiver.h"

#include <QDir>

#include <algorithm>
#include <array>

using namespace zentavo;

namespace {

constexpr std::array compressionLevels{clNone, clFastest, clNormal, clMax};
// The preset volume sizes in the order of the settings dialog's list.
constexpr std::array presetVolumeSizes{vsAutoDetect, vs1_44MB, vs100MB, vs250MB, vs200MB,
                                       vs600MB,      vs650MB,  vs700MB, vs4700MB};
static_assert(presetVolumeSizes.size() == VolumeItems - 1, "every volume item but None has its size");

} // namespace

void ApplyArchiveOptions(TZipArchiver &zip, const RunSettings &settings, const QString &archiveName,
                         const QString &tempFolder)
{
    zip.Options.SearchAttr = settings.CheckBoxEmptyFolders ? 0x28BF : 0x28AF;
    zip.Options.Recurse = settings.CheckBoxRecurse;
    // Without path info nothing is stored; otherwise a relative path wins over the drive flag.
    zip.Options.StorePath = !settings.CheckBoxInfoPath ? spNoPath
        : settings.RadioButtonRPath                    ? spRelativePath
        : settings.CheckBoxWithDrive                   ? spFullPathWithDrive
                                                       : spFullPath;
    zip.Options.OEMFileNames = settings.RadioButtonOEM;
    zip.Options.OverwriteMode = omIfNewer;
    zip.Options.FlushBuffers = true;
    zip.FileName = archiveName;
    zip.Zip64Mode = zmAuto;

    const int volume = settings.ComboBoxVol;
    // The volume setting is 0 for no splitting, a positive custom size in kilobytes, or minus the
    // 1-based position of a preset; below -9 it also falls back to no splitting.
    if (volume == 0 || volume < -int(presetVolumeSizes.size())) {
        zip.SetSpanningMode(smNone);
    } else {
        zip.SetSpanningMode(smSplitting);
        zip.SpanningOptions.AdvancedNaming = false;
        zip.SpanningOptions.FirstVolumeSize = 0;
        if (volume > 0) {
            zip.SpanningOptions.VolumeSize = vsCustom;
            // For example, 2048 becomes 2097152 bytes; qint64 keeps a large entry from overflowing
            // int.
            zip.SpanningOptions.SetCustomVolumeSize(qint64(volume) * 1024);
        } else {
            // For example, -1 picks vsAutoDetect and -9 picks vs4700MB.
            zip.SpanningOptions.VolumeSize = presetVolumeSizes.at(std::size_t(-volume - 1));
        }
    }
    // Out-of-range choices are clamped: 7 gives clMax, -1 gives clNone.
    zip.SetCompressionLevel(compressionLevels.at(std::size_t(std::clamp(settings.ComboBoxComp, 0, 3))));
    zip.RepairDirectoryOnOpen = true;
    zip.SFXStub
        = settings.CheckBoxSFX ? QDir(settings.ProgramFolder).filePath(QStringLiteral("SFXStub.exe")) : QString();
    zip.TempDir = tempFolder;
    zip.LockWaitMs = int(settings.ArchiveLockWait.count());
    // A new archive every run replaces the old one only once it is whole.
    zip.CreateAnew = settings.RadioButtonArcNew;
}
