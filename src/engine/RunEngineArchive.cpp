// The archiving step of a job and the copies of its archive to the
// destinations of the day.
#include "engine/RunEngine.h"

#include "engine/ArchiveOptions.h"
#include "engine/MaskedFiles.h"
#include "engine/RunRequests.h"
#include "engine/RunView.h"
#include "platform/FileNames.h"
#include "platform/Paths.h"
#include "platform/Prompter.h"
#include "platform/Wildcard.h"
#include "report/ReportLines.h"
#include "settings/VorrinControls.h"
#include "shared/Common.h"
#include "shared/ConstStr.h"
#include "zip/ZAExcept.h"
#include "zip/ZipArchiver.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <cmath>

using namespace zentavo;

namespace {

// True when a file or folder matches the source (a path or a mask).
bool sourceExists(const QString &source)
{
    return !entriesMatching(source, true).isEmpty();
}

QString shortFileLabel(const QString &fileName)
{
    return fileName.size() <= 60 ? fileName : fileName.right(50);
}

QString withoutDoubledSeparators(QString path)
{
    const QString doubled(2, platform::separator());
    while (path.contains(doubled))
        path.replace(doubled, QString(platform::separator()));
    return path;
}

// The files a commit about to begin is to write.
int filesToWrite(const TZABaseArchiver &zip)
{
    int count = 0;
    if (const TZADirManager *directory = zip.DirManager()) {
        for (qsizetype i = 0; i < directory->Items.Count(); ++i) {
            const TDirItem &item = directory->Items.GetItem(i);
            count += item.Modified && !item.isFolder() ? 1 : 0;
        }
    }
    return count;
}

int rounded(double percent)
{
    return int(std::lround(percent));
}

// How long an automatic run waits for someone to answer the archiver's
// question before it takes the safe answer itself.
constexpr int UnattendedAnswerMs = 60000;

} // namespace

QList<TRunEngine::SourceSelection> TRunEngine::prepareSources(TBlock &block, TZipArchiver &zip)
{
    // Every source is stored below the folder they share.
    const QString baseDir = platform::commonFolder(block.Sources);
    zip.BaseDir = baseDir;
    QList<SourceSelection> sources;
    for (qsizetype i = 0; i < block.Sources.size(); ++i) {
        QString &source = block.Sources[i];
        if (QFileInfo(source).isDir()) {
            source = platform::withTrailingSeparator(source) + QStringLiteral("*.*");
        } else if (!sourceExists(source) || (!baseDir.isEmpty() && !QFileInfo(baseDir).isDir())) {
            addTimed(sSourceNotFount + QStringLiteral(" (") + source + u')');
            raise(block, StatusFatal);
            continue;
        }
        addTimed(sArchive + u' ' + source);
        sources.push_back({i, source.mid(baseDir.size()), {}});
    }
    if (block.Sources.isEmpty()) {
        // A job section cut off after its archive name names no source.
        addTimed(sSourceNotFount);
        raise(block, StatusFatal);
    }
    if (sources.isEmpty()) {
        AddRep(report::Separator);
        raise(block, StatusFatal);
    }
    return sources;
}

void TRunEngine::prepareExclusions(const TBlock &block, const QString &baseDir, QList<SourceSelection> &sources)
{
    QStringList shown;
    for (const QString &line : block.Exclusions) {
        if (!line.isEmpty())
            shown << QString(line).replace(u'|', QStringLiteral(",   "));
    }
    // Each source leaves out what its own line names, and nothing of the
    // other sources: a mask with a folder is taken from its source's folder.
    for (SourceSelection &source : sources) {
        const QString sourceFolder = platform::folderPart(source.mask);
        for (const QString &mask : block.Exclusions.value(source.index).split(u'|', Qt::SkipEmptyParts)) {
            if (platform::hasFolderPart(mask) && !mask.contains(baseDir, platform::fileNameCase()))
                source.exclusions << withoutDoubledSeparators(baseDir + sourceFolder + mask);
            else
                source.exclusions << mask;
        }
    }
    if (!shown.isEmpty())
        AddRep(u'(' + sListExclude + u' ' + shown.join(QString()) + u')');
}

void TRunEngine::setUpArchiver(TZipArchiver &zip, const QString &archiveName)
{
    ApplyArchiveOptions(zip, m_settings, archiveName, m_tempFolder);

    // The archiver's events run on this thread, inside its calls. Only what
    // changes on the screen is sent to the window.
    m_progressGate.Reset();
    const auto showDueLabel = [this] {
        if (const std::optional<QString> label = m_progressGate.DueLabel())
            m_view.showText(*label);
    };
    zip.OnFileProgress = [this, showDueLabel](TZABaseArchiver &, const QString &fileName, double progress,
                                              TZAProcessOperation operation, TZAProgressPhase phase, bool &cancel) {
        cancel = cancel || archiveStopping();
        if (operation != poAdd && operation != poUpdate)
            return;
        if (phase == ppStart)
            m_progressGate.OfferLabel(shortFileLabel(fileName));
        else if (phase == ppEnd && !fileName.endsWith(u'/')) // files only: a folder's path ends with "/"
            m_tally.added();
        else if (m_progressGate.FilePercent(rounded(progress)))
            m_view.setFileGauge(rounded(progress));
        showDueLabel();
    };
    zip.OnOverallProgress
        = [this](TZABaseArchiver &zip, double progress, TZAProcessOperation, TZAProgressPhase phase, bool &cancel) {
              if (phase == ppStart)
                  m_tally.committing(filesToWrite(zip), m_settings.RadioButtonArcNew);
              cancel = cancel || archiveStopping() || m_tally.givingUp();
              if (m_progressGate.OverallPercent(rounded(progress)))
                  m_view.showArchiveProgress(rounded(progress), m_blocks[std::size_t(m_blockIndex)].GetStr(Title));
          };
    zip.OnCopyTempFileProgress = [this, showDueLabel](TZABaseArchiver &, double progress, TZAProgressPhase, bool &) {
        m_progressGate.OfferLabel(sCopyTempFile);
        showDueLabel();
        if (m_progressGate.FilePercent(rounded(progress)))
            m_view.setFileGauge(rounded(progress));
    };
    zip.OnConfirmProcessFile = [this](TZABaseArchiver &, const QString &fileName, TZAProcessOperation, bool &) {
        if (!fileName.endsWith(u'/'))
            m_tally.found();
    };
    zip.OnProcessFileFailure = [this](TZABaseArchiver &, const QString &fileName, TZAProcessOperation, int,
                                      int errorCode, const QString &errorMessage, TZAAction &action) {
        if (archiveCancelled() || !m_unanswered.isEmpty()) {
            action = fxaAbort;
            return;
        }
        if (reportFileFailure(fileName, errorCode, errorMessage)) {
            m_tally.unread();
            // Not one file could be read: the archive stays as it was.
            if (m_tally.givingUp())
                action = fxaAbort;
        }
    };
    zip.OnDiskFull = [this](TZABaseArchiver &, int, const QString &, bool &cancel) {
        cancel = archiveCancelled() || !m_unanswered.isEmpty();
        if (cancel)
            return;
        platform::MessageRequest request{QCoreApplication::applicationName(),
                                         sInsertNextDisk,
                                         platform::PromptIcon::Information,
                                         platform::PromptButton::Ok | platform::PromptButton::Cancel,
                                         {}};
        // Nobody may be at the window of an automatic run: the job gives up
        // after a while instead of holding the run (and its scheduler).
        if (m_requests.AutoRun())
            request.timeoutMs = UnattendedAnswerMs;
        const platform::PromptButton answer = platform::prompter().message(request);
        if (answer == platform::PromptButton::None) {
            m_unanswered = sInsertNextDisk;
            cancel = true;
        } else if (answer == platform::PromptButton::Cancel) {
            m_archiveCancelled = true;
            cancel = true;
        }
    };
}

// A job that makes no archive (its sources are gone) still puts right what
// a killed run of it left half done, so that a whole archive is there to
// restore. It has failed already; an archive another run holds is put right
// by that run.
void TRunEngine::recoverArchive(TZipArchiver &zip, const QString &archiveName)
{
    setUpArchiver(zip, archiveName);
    try {
        zip.RecoverArchive();
    } catch (const EZAException &) {
    }
}

bool TRunEngine::reportFileFailure(const QString &fileName, int errorCode, const QString &errorMessage)
{
    // The preset answer leaves the file out of the archive (or, for one
    // that grew while it was read, keeps what it held when it was opened),
    // so it is always a line of the report, and one that says which file. A
    // file that could not be opened or changed while it was read costs the
    // job that file only; what the search passed over on purpose costs
    // nothing.
    // A report line holds no line break of its own (one message has one).
    QString message = errorMessage;
    message.replace(QStringLiteral("\r\n"), QStringLiteral(" ")).replace(u'\n', u' ');
    const QString shown = platform::readableFileName(fileName);
    addTimed(shown.isEmpty() || message.contains(shown) ? message : message + QStringLiteral(" (") + shown + u')');
    if (errorCode == zaconst::ecEntryPassedOver)
        return false;
    const bool unread = errorCode == zaconst::ecCannotOpenFile || errorCode == zaconst::ecSourceChanged;
    const bool fileLeftOut = unread || errorCode == zaconst::ecSourceGrew;
    raise(m_blocks[std::size_t(m_blockIndex)], fileLeftOut ? StatusError : StatusFatal);
    return unread;
}

bool TRunEngine::archiveCancelled() const
{
    return m_archiveCancelled || m_requests.ArchiveCancel();
}

bool TRunEngine::archiveStopping() const
{
    return archiveCancelled() || !m_unanswered.isEmpty() || m_requests.stopRequested();
}

// A rebuilt directory is worth a line: the archive was damaged, and files
// whose entries were incomplete are archived again by this run.
void TRunEngine::reportRepair(TBlock &block, const TZipArchiver &zip)
{
    const TZADirManager *directory = zip.DirManager();
    if (!directory || !directory->Repaired)
        return;
    addTimed(sArchiveRepaired + u' ' + QString::number(directory->DroppedEntries));
    raise(block, StatusError);
}

bool TRunEngine::archive(TBlock &block, TZipArchiver &zip, const QList<SourceSelection> &sources)
{
    const QString archiveName = block.GetStr(ArchiveName);
    m_view.showText(sCreateFileList);
    setUpArchiver(zip, archiveName);

    QString failure;
    m_unanswered.clear();
    m_tally = {};
    const auto statusBefore = block.GetFlag(Status);
    // Only an archive that was there can be said to have gone.
    const bool replacesOld = m_settings.RadioButtonArcNew && !m_archive.OnDisk().isEmpty();
    try {
        zip.OpenArchive();
        reportRepair(block, zip);
        if (!block.GetStr(Comment).isEmpty())
            zip.SetComment(block.GetStr(Comment));
        zip.BeginUpdate();
        // One search per source, each with its own exclusions, all in one
        // commit.
        for (const SourceSelection &source : sources) {
            zip.FileMasks = QStringList{source.mask};
            zip.ExclusionMasks = source.exclusions;
            zip.AddFiles();
        }
        zip.EndUpdate();
        zip.CloseArchive();
    } catch (const EZAException &error) {
        failure = error.Message();
    } catch (const std::exception &error) {
        failure = QString::fromLocal8Bit(error.what());
    }
    // An unanswered question cancels the commit, which then ends quietly.
    if (!m_unanswered.isEmpty()) {
        addTimed(sNoAnswer + u' ' + m_unanswered);
        raise(block, StatusFatal);
    } else if (failure.isNull() && m_tally.nothingRead()) {
        if (m_requests.stopRequested())
            return false;
        // The files were there, but none could be read (a source renamed or
        // unmounted while it was archived): the commit was given up, and the
        // archive and its copies stay as they were.
        addTimed(sNoFileRead);
        raise(block, StatusFatal);
    } else if (failure.isNull()) {
        if (m_requests.stopRequested())
            return false;
        // Files left out on the way are the step's own result.
        const int status = block.GetFlag(Status) > statusBefore ? int(block.GetFlag(Status)) : int(StatusOk);
        AddRep(sRes.at(std::size_t(status)) + QStringLiteral(" (") + sAddFiles + u' '
               + QString::number(m_tally.addedFiles()) + u')');
        // An archive of nothing replaces good copies just the same: an
        // empty or unmounted source must not pass unseen.
        if (m_tally.foundFiles() == 0)
            addTimed(sNoFileAdded);
        // The old archive went when the new one took its place; one that
        // could not be made leaves the old one there.
        if (replacesOld) {
            addTimed(sTryDelOldArch + u' ' + m_archive.Shown());
            AddRep(sRes.at(StatusOk));
        }
    } else {
        addTimed(archiveCancelled() ? sUserCanceled : sArchiveError + QStringLiteral(" (") + failure + u')');
        raise(block, StatusFatal);
        try {
            zip.ResetUpdate();
            zip.CloseArchive();
        } catch (const std::exception &) {
            // The archive is abandoned either way; its failure is reported above.
        }
    }
    m_view.showText(QString());
    return true;
}

bool TRunEngine::copyToDestinations(TBlock &block)
{
    for (qsizetype i = 0; i < block.Dests.size(); ++i) {
        if (m_requests.stopRequested())
            return false;
        block.Dests[i] = ExpandDateMacros(block.Dests.at(i), m_context.StartTime);
        if (!IsDayInList(block.Dests.ValueAt(i), runDay()))
            continue;
        QString destination = block.Dests.NameAt(i);
        if (destination.contains(u'?')) {
            destination.replace(destination.indexOf(u'?'), 1, parityDigit(true));
            block.Dests[i] = destination;
        }
        addTimed(sCopy + u' ' + m_archive.Shown() + u' ' + sIn + u' ' + destination);
        if (m_archive.CopyTo(destination, fileScope())) {
            AddRep(sRes.at(StatusOk));
        } else {
            if (m_requests.Terminated())
                return false;
            AddRep(sRes.at(StatusError));
            raise(block, StatusError);
        }
    }
    return true;
}
