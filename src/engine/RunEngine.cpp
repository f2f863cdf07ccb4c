/*
 * Carries out one backup run on the worker thread. Execute asks the requests object whether the
 * run may begin. startRun then opens the report and writes its opening lines, each enabled job
 * goes through runBlock, and endRun writes each job's result, finishes the report file and tells
 * that the run ended. A job runs its before-commands, resolves its archive name, makes the
 * archive's folder, archives its sources, copies the archive to its destinations and runs its
 * after-commands. Stop requests are tested between these steps, and a stop returns at once without
 * endRun's closing lines.
 */
#include "RunEngine.h"

#include "engine/RunReport.h"
#include "engine/RunRequests.h"
#include "engine/RunView.h"
#include "platform/Paths.h"
#include "report/ReportLines.h"
#include "shared/BuiltInCommand.h"
#include "shared/Common.h"
#include "shared/ConstStr.h"
#include "shared/ZetuUnit.h"
#include "zip/ZipArchiver.h"

#include <QDir>
#include <QFileInfo>

using namespace zentavo;

namespace {

// Only the first mark is replaced: "D:\Arc?\b?.zip" with '?' and "1" gives "D:\Arc1\b?.zip". Text
// without the mark comes back unchanged.
QString withFirstReplaced(QString text, QChar mark, const QString &by)
{
    const qsizetype at = text.indexOf(mark);
    if (at >= 0)
        text.replace(at, 1, by);
    return text;
}

} // namespace

TRunEngine::TRunEngine(TBlocks blocks, RunSettings settings, RunContext context, RunRequests &requests, RunView &view,
                       RunReport &report)
    : m_blocks(std::move(blocks))
    , m_settings(std::move(settings))
    , m_requests(requests)
    , m_view(view)
    , m_report(report)
    , m_context(std::move(context))
{
}

// Built afresh on each call. Paths resolve against the job file's folder, and the copy stop flag
// lets a stop reach a file copy under way.
FileCommandScope TRunEngine::fileScope() const
{
    // What a command's walk left out, and a file it could not copy, is a
    // line of its own; a folder it could not read also fails the command.
    return {
        platform::folderPart(m_context.JobFileName), m_requests.copyStopFlag(),
        [this](const platform::LeftOut &leftOut) { m_report.AddRep(report::timed(platform::leftOutText(leftOut))); },
        [this](const QString &failure) { m_report.AddRep(report::timed(failure)); }};
}

// The highest status over the enabled jobs, starting from ok. For example, jobs ok and error plus
// a disabled fatal one give error.
int TRunEngine::OverallResult() const
{
    int result = StatusOk;
    for (const TBlock &block : m_blocks) {
        if (block.GetFlag(Enabled))
            result = std::max<int>(result, block.GetFlag(Status));
    }
    return result;
}

void TRunEngine::AddRep(const QString &line)
{
    m_report.AddRep(line);
}

void TRunEngine::addTimed(const QString &text)
{
    AddRep(report::timed(text));
}

// A status only ever rises: raising an error job with ok leaves it an error, so a later step's
// success never hides an earlier failure.
void TRunEngine::raise(TBlock &block, quint8 status)
{
    if (status > block.GetFlag(Status))
        block.SetFlag(Status, status);
}

// For today, an odd run day gives "1" and an even one "2"; the other digit is the opposite. On day
// 15, today is "1" and the other is "2".
QString TRunEngine::parityDigit(bool today) const
{
    const bool odd = runDay().day() % 2 == 1;
    return (odd == today) ? QStringLiteral("1") : QStringLiteral("2");
}

void TRunEngine::Execute()
{
    // A run that may not begin writes nothing, not even the report's opening lines.
    if (!m_requests.beginRun())
        return;
    startRun();
    // The index is a member so that the job under way can be read while the run goes on.
    for (m_blockIndex = 0; m_blockIndex < int(m_blocks.size()); ++m_blockIndex) {
        m_view.setGaugeMaximum(100);
        // A stop returns before endRun, so neither the result lines nor the report file's finish
        // are written here.
        if (m_requests.stopRequested())
            return;
        TBlock &block = m_blocks[std::size_t(m_blockIndex)];
        if (!block.GetFlag(Enabled))
            continue;
        try {
            // False from runBlock means a stop; a job that merely failed returns true and the loop
            // goes on.
            if (!runBlock(block))
                return;
        } catch (const std::exception &failure) {
            // Whatever went wrong inside one job ends that job, not the run.
            addTimed(sArchiveError + QStringLiteral(" (") + QString::fromLocal8Bit(failure.what()) + u')');
            raise(block, StatusFatal);
            AddRep(report::Separator);
        }
    }
    endRun();
}

void TRunEngine::startRun()
{
    m_view.setGaugeMaximum(100);
    m_view.runStarting();

    m_tempFolder = platform::temporaryFolder(m_settings.EditTemp);
    QDir().mkpath(m_tempFolder);

    // Period marks in the copy targets, for every job, enabled or not.
    for (TBlock &block : m_blocks) {
        // Marks are expanded in every job, enabled or not, against the run's start time.
        const std::array<std::pair<TStringListMy *, PeriodKind>, 4> lists{{{&block.WeekCopies, PeriodWeek},
                                                                           {&block.MonthCopies, PeriodMonth},
                                                                           {&block.QuarterCopies, PeriodQuarter},
                                                                           {&block.YearCopies, PeriodYear}}};
        for (const auto &[list, kind] : lists) {
            for (QString &line : *list)
                line = ExpandPeriodMark(line, kind, m_context.StartTime);
        }
    }

    bool backupSaved = false;
    bool shared = false;
    bool fileLost = false;
    if (m_settings.CheckBoxRep) {
        backupSaved = m_report.file().start(m_settings.ButtonRepDir, m_settings.CheckBoxRepAdd);
        shared = m_report.file().sharedWithAnotherRun();
        fileLost = !m_report.file().isOpen();
        // With the file lost, the reporting flag is turned off for this run, so endRun finishes
        // the file with no trimming size.
        if (fileLost)
            m_settings.CheckBoxRep = false;
    }
    addTimed(sBeginProcess);
    // Told after the begin line, so that line exists before the notice of the lost file.
    if (fileLost)
        m_report.TellFileLost();
    for (const QString &notice : m_context.Notices)
        AddRep(notice);
    // Its lines and the other run's are mixed in the file, and a report
    // that was to be rewritten is added to: the reader has to know.
    if (shared)
        AddRep(sReportShared + u' ' + m_report.file().path());
    if (backupSaved)
        AddRep(sReportBak + QStringLiteral(" Report.bak"));
    AddRep(report::Separator);
}

void TRunEngine::endRun()
{
    // An empty title with number 0 clears the job display; the count stays the number of all jobs.
    m_view.showJob(QString(), 0, int(m_blocks.size()));
    for (const TBlock &block : m_blocks) {
        if (block.GetFlag(Enabled))
            AddRep(block.GetStr(Title) + QStringLiteral(" - ") + sRes.at(block.GetFlag(Status)));
    }
    AddRep(report::Separator);
    addTimed(sEndProcess);
    AddRep(QString());
    // A report file that could not be opened still ends this run's share of it.
    if (!m_report.file().finish(m_settings.CheckBoxRep ? m_settings.EditRepSize : 0))
        AddRep(sWriteError + u' ' + m_report.file().path());
    m_view.runEnded();
    m_requests.endRun();
}

bool TRunEngine::runBlock(TBlock &block)
{
    m_view.showJob(block.GetStr(Title), m_blockIndex + 1, int(m_blocks.size()));
    // Each job starts at ok, so a status left from an earlier run does not count.
    block.SetFlag(Status, StatusOk);
    AddRep(sJob + u' ' + block.GetStr(Title));

    // The extension is changed before the parity and date handling, so those work on the ".exe"
    // name.
    if (m_settings.CheckBoxSFX)
        block.SetStr(ArchiveName, platform::changeFileExt(block.GetStr(ArchiveName), QStringLiteral(".exe")));

    if (!runCommands(block, block.CmdBefore))
        return false;

    // A '?' in the archive name alternates between two files by the run day's parity. The older
    // files are brought in line first, then the name takes today's digit.
    if (block.GetStr(ArchiveName).contains(u'?')) {
        quint8 status = StatusOk;
        const QString name = block.GetStr(ArchiveName);
        PrepareEvenUneven(name, status);
        raise(block, status);
        block.SetStr(ArchiveName, withFirstReplaced(name, u'?', parityDigit(true)));
    }
    // Dates are expanded after the '?' is replaced, so a '?' produced by a macro stays as it is.
    const QString archiveName = ExpandDateMacros(block.GetStr(ArchiveName), m_context.StartTime);
    block.SetStr(ArchiveName, archiveName);
    m_archive = archiveFiles(archiveName);

    for (qsizetype i = 0; i < block.Dests.size(); ++i) {
        if (m_requests.stopRequested())
            return false;
        const QString folder = block.Dests.NameAt(i);
        // Destination folders that hold a '?' are brought in line the same way, under the
        // archive's file name.
        if (folder.contains(u'?')) {
            quint8 status = StatusOk;
            PrepareEvenUneven(folder + platform::fileNamePart(archiveName), status);
            raise(block, status);
        }
    }

    if (m_requests.stopRequested())
        return false;
    // A folder that cannot be made ends this job only, as fatal; the run goes on with the next
    // job.
    if (!makeArchiveFolder(block))
        return true;

    if (m_requests.stopRequested())
        return false;
    addTimed(sNameArch + u' ' + archiveName);
    TZipArchiver zip;
    QList<SourceSelection> sources = prepareSources(block, zip);
    // Without any source, the archive is recovered and the job ends here, with no copies or
    // after-commands.
    if (sources.isEmpty()) {
        recoverArchive(zip, archiveName);
        return true;
    }
    prepareExclusions(block, zip.BaseDir, sources);
    if (m_requests.stopRequested() || !archive(block, zip, sources))
        return false;

    if (m_requests.stopRequested())
        return false;
    m_view.showText(QString());
    // A missing archive or a fatal status ends the job as fatal, before any destination copy or
    // after-command.
    if (!QFileInfo::exists(archiveName) || block.GetFlag(Status) == StatusFatal) {
        AddRep(sRes.at(StatusFatal));
        raise(block, StatusFatal);
        AddRep(report::Separator);
        return true;
    }

    if (!copyToDestinations(block))
        return false;
    if (m_requests.stopRequested())
        return false;
    copyAtPeriodEnd(block);
    if (!runCommands(block, block.CmdAfter))
        return false;
    AddRep(report::Separator);
    return true;
}

bool TRunEngine::runCommands(TBlock &block, TStringListMy &commands)
{
    const qsizetype count = commands.size();
    // A command runs only on the days its value lists. Built-in commands are handled in-process,
    // and others run as programs that the terminated and copy stop flags can end.
    for (qsizetype i = 0; i < count; ++i) {
        if (m_requests.stopRequested())
            return false;
        if (!IsDayInList(commands.ValueAt(i), runDay()))
            continue;
        const QString command = commands.NameAt(i);
        quint8 status = StatusOk;
        if (ExecCommand(command, status)) {
            raise(block, status);
            continue;
        }
        addTimed(sRunCommand);
        AddRep(command);
        if (!RunProgram(command, true, {m_requests.terminatedFlag(), m_requests.copyStopFlag()})) {
            AddRep(sRes.at(StatusError));
            raise(block, StatusError);
        }
    }
    // False whenever a stop came, even after the last command ran.
    return !m_requests.stopRequested();
}

// False only for a line that is not a built-in command. Every built-in, even one that does not
// parse, is handled here, and status tells the outcome.
bool TRunEngine::ExecCommand(const QString &line, quint8 &status)
{
    if (!BuiltInCommand::isBuiltIn(line))
        return false;
    status = StatusOk;
    // Reset before the file operation, which gets the view and whose Tag is shown in parentheses
    // after an ok result.
    m_view.Tag = 0;
    const std::optional<BuiltInCommand> command = BuiltInCommand::parse(line);
    if (!command) {
        addTimed(line);
        AddRep(sRes.at(StatusError));
        status = StatusError;
        return true;
    }

    bool done = false;
    switch (command->kind) {
    case BuiltInCommand::Kind::Copy:
        addTimed(sCopy + u' ' + command->source + u' ' + sIn + u' ' + command->target);
        done = CopyFiles(command->source, command->target, true, &m_view, fileScope());
        break;
    case BuiltInCommand::Kind::Move:
        addTimed(sRemove + u' ' + command->source + u' ' + sIn + u' ' + command->target);
        done = MoveFiles(command->source, command->target, true, &m_view, fileScope());
        break;
    case BuiltInCommand::Kind::Delete:
        addTimed(sDelete + u' ' + command->source);
        done = DeleteFiles(command->source, true, &m_view, fileScope());
        break;
    }
    if (done) {
        AddRep(sRes.at(StatusOk) + QStringLiteral(" (") + QString::number(m_view.Tag) + u')');
    } else {
        AddRep(sRes.at(StatusError));
        status = StatusError;
    }
    return true;
}

// An empty name or an existing folder passes with no report line. On failure the status rises to
// failureStatus but never falls: an error status with a fatal failure becomes fatal.
bool TRunEngine::ensureFolder(const QString &folder, quint8 &status, quint8 failureStatus)
{
    if (folder.isEmpty() || QFileInfo(folder).isDir())
        return true;
    addTimed(sCreateFolder + u' ' + folder);
    if (!QDir().mkpath(folder)) {
        AddRep(sCreateFolderError);
        status = std::max(status, failureStatus);
        return false;
    }
    AddRep(sRes.at(StatusOk));
    return true;
}

ArchiveFiles TRunEngine::archiveFiles(const QString &name) const
{
    // Split into volumes when volumesOn says so; the SFX flag comes from the settings.
    return {
        name, {volumesOn() ? smSplitting : smNone, false, m_settings.CheckBoxSFX, false}, m_settings.ArchiveLockWait};
}

// On day 15, today's digit is "1". If file "1" was last written on the 13th and file "2" on the
// 12th, no even-day run came in between. The rotation is then repaired: the "2" file is deleted
// when new archives are wanted, and file "1" is moved (or else copied) to the "2" name.
void TRunEngine::PrepareEvenUneven(const QString &name, quint8 &status)
{
    const ArchiveFiles today = archiveFiles(withFirstReplaced(name, u'?', parityDigit(true)));
    const ArchiveFiles other = archiveFiles(withFirstReplaced(name, u'?', parityDigit(false)));

    // Calendar days, not hours: a daily run at a fixed time must be seen as
    // the run of the day before.
    const QDate todayFileDay = today.NewestDay();
    // Nothing to do when today's file is missing or already from the run day or later.
    if (!todayFileDay.isValid() || todayFileDay >= runDay())
        return;
    const QDate otherFileDay = other.NewestDay();
    if (otherFileDay.isValid() && otherFileDay >= todayFileDay)
        return; // the days alternated as they should

    const bool even = runDay().day() % 2 == 0;
    AddRep(even ? sSecondEven : sSecondUneven);
    AddRep(even ? sSaveInUneven : sSaveInEven);

    // The other file is deleted first only when it exists, so the move that follows does not meet
    // an old file.
    if (m_settings.RadioButtonArcNew && otherFileDay.isValid()) {
        addTimed(sTryDelOldArch + u' ' + other.Shown());
        AddRep(other.Delete(fileScope()) ? sRes.at(StatusOk) : sNotFound);
    }
    // If either folder cannot be made, the transfer is skipped and the job becomes an error.
    if (!ensureFolder(platform::folderPart(today.Name()), status, StatusError)
        || !ensureFolder(platform::folderPart(other.Name()), status, StatusError))
        return;

    const bool move = m_settings.RadioButtonArcNew;
    addTimed((move ? sRemove : sCopy) + u' ' + today.Shown() + u' ' + sIn + u' ' + other.Shown());
    if (today.TransferTo(other.Name(), move, fileScope())) {
        AddRep(sRes.at(StatusOk));
    } else {
        AddRep(move ? sRemoveError : sCopyError);
        status = std::max<quint8>(status, StatusError);
    }
}

// Works on a copy of the status so ensureFolder can raise it. The job itself is raised to fatal
// only on failure, after a separator closes its report section.
bool TRunEngine::makeArchiveFolder(TBlock &block)
{
    quint8 status = block.GetFlag(Status);
    if (ensureFolder(platform::folderPart(block.GetStr(ArchiveName)), status, StatusFatal))
        return true;
    AddRep(report::Separator);
    raise(block, StatusFatal);
    return false;
}
