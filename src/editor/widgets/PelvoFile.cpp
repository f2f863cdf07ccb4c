// The editor window's file commands: new, open, save, save as, Ok and close
// with its save and default questions.
#include "editor/widgets/Pelvo.h"

#include "editor/PageTexts.h"
#include "editor/widgets/JobPages.h"
#include "help/widgets/ProgramHelp.h"
#include "platform/Paths.h"
#include "platform/Prompter.h"
#include "settings/VorrinStore.h"
#include "shared/ConstStr.h"
#include "shared/SuiteMessages.h"

#include <QCloseEvent>
#include <QFileInfo>

namespace pelvo {

using zentavo::sEditorHeader;
using platform::PromptButton;
using platform::PromptIcon;

namespace {

PromptButton ask(const QString &text, PromptIcon icon, platform::PromptButtons buttons = PromptButton::Ok)
{
    // Every message from the file commands carries the editor header as its title.
    return platform::prompter().message({sEditorHeader, text, icon, buttons, {}});
}

platform::FileRequest jobFileRequest(platform::FileRequest::Mode mode, const QString &current)
{
    platform::FileRequest request;
    request.mode = mode;
    // The picker opens where PickerStart places it for the current file. An unsaved file proposes
    // no name rather than NoNameDat.
    request.folder = PickerStart(current);
    request.fileName = current == NoNameDat ? QString() : platform::fileNamePart(current);
    request.filter = zentavo::JobFileFilter();
    request.defaultSuffix = QStringLiteral("dat");
    return request;
}

} // namespace

TFormEditor::SaveResult TFormEditor::SaveFDat()
{
    // An empty document counts as saved without being written, so emptying a file on disk has to
    // go through writeJobs directly, as ButtonOkClick does.
    if (m_document.empty())
        return SaveResult::Saved;
    if (!allJobsComplete())
        return SaveResult::Refused;
    return writeJobs();
}

TFormEditor::SaveResult TFormEditor::writeJobs()
{
    // Checked in order: a text the format refuses, then a file changed on disk since reading
    // (written only on Yes), then the write itself.
    if (const std::optional<SaveRefusal> refusal = m_document.saveRefusal()) {
        showRefusal(*refusal);
        return SaveResult::Refused;
    }
    if (m_document.changedOnDisk()
        && ask(zentavo::sChangedOnDisk + u'\n' + m_document.fileName(), PromptIcon::Question,
               PromptButton::Yes | PromptButton::No)
            != PromptButton::Yes)
        return SaveResult::Cancelled;
    const QString error = m_document.save();
    if (!error.isEmpty()) {
        ask(zentavo::sWriteError + u' ' + m_document.fileName() + u'\n' + error, PromptIcon::Error);
        return SaveResult::Failed;
    }
    return SaveResult::Saved;
}

TFormEditor::SaveResult TFormEditor::saveUnderNewName()
{
    // Repeats until a name is written or the user gives up. No to the overwrite question reopens
    // the file dialog, while Cancel or closing it ends with Cancelled.
    for (;;) {
        const std::optional<QString> chosen
            = platform::prompter().fileName(jobFileRequest(platform::FileRequest::Mode::Save, m_document.fileName()));
        if (!chosen)
            return SaveResult::Cancelled;
        if (QFileInfo::exists(*chosen)) {
            const PromptButton answer = ask(
                zentavo::sJobFile + u' ' + *chosen + u' ' + zentavo::sAlreadyExists + u'\n' + zentavo::sQuestionRewrite,
                PromptIcon::Question, PromptButton::Yes | PromptButton::No | PromptButton::Cancel);
            if (answer == PromptButton::No)
                continue;
            if (answer != PromptButton::Yes)
                return SaveResult::Cancelled;
        }
        // The new name and title are set before saving and stay even when the save that follows is
        // refused or fails.
        m_document.setFileName(*chosen);
        setCaptionFromFile();
        return SaveFDat();
    }
}

bool TFormEditor::saveChangesFirst()
{
    // True means the caller may replace the jobs: nothing changed, no jobs to lose, No, or a
    // successful save. Cancel or a failed save returns false.
    if (!JobsModified() || m_document.empty())
        return true;
    const PromptButton answer = ask(zentavo::sQuestionSave + u'\n' + m_document.fileName(), PromptIcon::Question,
                                    PromptButton::Yes | PromptButton::No | PromptButton::Cancel);
    if (answer == PromptButton::No)
        return true;
    if (answer != PromptButton::Yes)
        return false;
    // A new file gets its name from the user, not "NoName.dat" in whatever folder is current.
    if (m_document.unnamed())
        return allJobsComplete() && saveUnderNewName() == SaveResult::Saved;
    return SaveFDat() == SaveResult::Saved;
}

void TFormEditor::FNewClick()
{
    if (!saveChangesFirst())
        return;
    // The document is reset under NoNameDat and the form disabled. ENewClick then asks for the
    // first job, and cancelling it leaves an empty, disabled form.
    m_document.reset(NoNameDat);
    ClearJobs();
    DisableForm();
    setCaptionFromFile();
    showStatus();
    ENewClick();
}

void TFormEditor::OpenDatFile()
{
    if (!saveChangesFirst())
        return;
    // An empty document disables the form before the dialog, so a cancelled pick leaves no
    // half-enabled form.
    if (m_document.empty())
        DisableForm();
    const std::optional<QString> chosen
        = platform::prompter().fileName(jobFileRequest(platform::FileRequest::Mode::Open, m_document.fileName()));
    if (!chosen)
        return;
    // The chosen name is set before reading, so after a failed read the title and document carry
    // that name and the form stays disabled.
    m_document.setFileName(*chosen);
    if (!ReadFDat()) {
        ask(zentavo::sReadError + u' ' + *chosen, PromptIcon::Error);
        DisableForm();
        return;
    }
    EnableForm();
}

void TFormEditor::FSaveClick()
{
    // A file never named goes through the save dialog first.
    if (m_document.unnamed())
        FSaveAssClick();
    else
        SaveFDat();
}

void TFormEditor::FSaveAssClick()
{
    // Save as needs at least one job, all of them complete, before the dialog opens.
    if (!m_document.currentBlock() || !allJobsComplete())
        return;
    saveUnderNewName();
}

void TFormEditor::ButtonOkClick()
{
    const QString &fileName = m_document.fileName();
    // An unnamed file is never saved here; it closes straight away and leaves the save question to
    // FormCloseQuery.
    const bool named = !fileName.isEmpty() && !m_document.unnamed();
    if (named && m_document.empty() && JobsModified()) {
        // Every job was deleted: saving that empties the file, which the user confirms first.
        const PromptButton answer
            = ask(QStringLiteral("No job is left in %1.\nSave the file without jobs?").arg(fileName),
                  PromptIcon::Question, PromptButton::Yes | PromptButton::No | PromptButton::Cancel);
        // Cancel keeps the window open, and so does Yes when the empty write fails. With No the
        // window closes without writing, and FormCloseQuery asks nothing about saving because the
        // document is empty.
        if (answer == PromptButton::Cancel || (answer == PromptButton::Yes && writeJobs() != SaveResult::Saved))
            return;
    } else if (named && SaveFDat() != SaveResult::Saved) {
        return;
    }
    close();
}

void TFormEditor::closeEvent(QCloseEvent *event)
{
    if (FormCloseQuery())
        event->accept();
    else
        event->ignore();
}

bool TFormEditor::FormCloseQuery()
{
    // answer stays Yes when there is nothing to save, so an unchanged saved file still reaches the
    // default question. Only an explicit No skips it.
    PromptButton answer = PromptButton::Yes;
    const QString &fileName = m_document.fileName();
    if (JobsModified() && !m_document.empty()) {
        answer = ask(zentavo::sQuestionSave + u'\n' + fileName, PromptIcon::Question,
                     PromptButton::Yes | PromptButton::No | PromptButton::Cancel);
        if (answer == PromptButton::Cancel)
            return false;
        if (answer == PromptButton::Yes) {
            const SaveResult saved
                = m_document.unnamed() ? (allJobsComplete() ? saveUnderNewName() : SaveResult::Refused) : SaveFDat();
            if (saved != SaveResult::Saved)
                return false;
        }
    }
    // The default question comes only when no default file is configured and the file has a name
    // and exists on disk.
    if (answer != PromptButton::No && !m_haveDefaultDat && !m_document.unnamed() && QFileInfo::exists(fileName))
        return askDefault();
    return true;
}

bool TFormEditor::askDefault()
{
    const PromptButton answer = platform::prompter().message(
        {sEditorHeader, zentavo::sQuestionSetDef, PromptIcon::Question, PromptButton::Yes | PromptButton::No,
         [] { help::ShowHelpTopic(QStringLiteral("CreateJob")); }});
    // Declining still lets the window close. Only a failed write of the default keeps it open.
    if (answer != PromptButton::Yes)
        return true;
    const QString path = QFileInfo(m_document.fileName()).absoluteFilePath();
    if (!zentavo::WriteDefaultDat(path)) {
        ask(zentavo::sWriteError + QStringLiteral(" DefaultDat: ") + zentavo::MainKeyPath(), PromptIcon::Error);
        return false;
    }
    // The update is posted only after the absolute path has been written as the default.
    zentavo::PostVorrinUpdate(1);
    return true;
}

} // namespace pelvo
