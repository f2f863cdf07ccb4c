/*
 * Tests of the job editor window, driven through its actions, buttons, keys and selection handler
 * the way a user drives it. Each test queues the answers that the window's questions will get in
 * prompts->texts, prompts->buttons or prompts->printAnswers before the step that asks, then checks
 * what was recorded in prompts->inputs, prompts->messages and prompts->files. Job files are
 * written as code page 1251 lines and read back as raw bytes, so comparing bytes before and after
 * tells whether the editor wrote anything. start() opens a window on the given files, or on none,
 * and form, archive() and the pages give the tests access to its controls and job list.
 */
#include "EditorFixture.h"

#include "PdfText.h"
#include "TestApplication.h"
#include "editor/EditorAbout.h"
#include "editor/JobFileFormat.h"
#include "editor/widgets/CopiesPage.h"
#include "editor/widgets/EditSource.h"
#include "platform/Paths.h"
#include "platform/VersionBlock.h"
#include "platform/WindowMessages.h"
#include "shared/ConstStr.h"
#include "shared/SuiteMessages.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QKeyEvent>
#include <QPrinter>
#include <QPushButton>
#include <QTableWidget>

using namespace pelvo;
using platform::PromptButton;

namespace {

// Helpers that fill in jobs through the same dialogs and prompts the window uses, so a test keeps
// the window's own order of questions.
class EditorWindowTest : public EditorFixture {
protected:
    // Adds a source through the source dialog, as the Add button does.
    void addSource(const QString &source)
    {
        // The handler has to be registered before the click that opens the dialog. It checks that
        // the dialog opens empty, enters the source and returns Accepted so the editor keeps the
        // source.
        dialogs->expect(QStringLiteral("FormSource"), [source](QDialog &dialog) {
            auto &sourceDialog = static_cast<TFormSource &>(dialog);
            EXPECT_TRUE(sourceDialog.EditWhat->text().isEmpty());
            sourceDialog.EditWhat->setText(source);
            return int(QDialog::Accepted);
        });
        archive().BitBtnAdd->click();
    }

    // A new job through the New job command, filled in completely.
    void newJob(const QString &name, const QString &archiveName, const QString &source)
    {
        // The name is queued first because ENew asks for it as soon as it is triggered. The
        // archive and source fill the two fields the window demands before it lets a job be left.
        prompts->texts.push_back(name);
        form->ENew->trigger();
        type(archive().EditArch, archiveName);
        addSource(source);
    }

    // Returns false while a question answered Cancel, or a cancelled save dialog, keeps the window
    // open.
    bool closes() { return form->close(); }

    // The event goes straight to the given control, so focus plays no part and each control's own
    // key handling is what gets tested.
    static void pressKey(QWidget *control, int key)
    {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(control, &press);
    }
};

// Wherever the window manager would put it (openbox: in the bottom-right
// corner, with Ok and Cancel against the panel), the window starts in the
// middle of the screen.
TEST_F(EditorWindowTest, TheWindowStartsCentredOnTheScreen)
{
    // The one-job file is enough to give the window its ordinary contents.
    start({writeJobs(1)});
    expectCentredOnTheScreen(*form);
}

// A long job name, archive name, source or command is cut or scrolls in its
// control; the window keeps its size, with Ok, Cancel and the pages' buttons
// on the screen.
TEST_F(EditorWindowTest, LongNamesLeaveTheWindowItsSize)
{
    start({writeJobs(1)});
    // Pending layout events are handled before the size is read, and the first window is destroyed
    // so that the second start measures a fresh one.
    QCoreApplication::processEvents();
    const QSize given = form->size();
    const QSize asked = form->sizeHint();
    form.reset();

    // 192 characters, which is far wider than any field. The same text fills every line of the
    // job: its name, archive, source, exclusion, command and comment.
    const QString longName = QString(96, u'L') + QString(96, u'M');
    const QString file = path(QStringLiteral("Long.dat"));
    testfiles::writeBytes(
        file,
        testfiles::cp1251Lines({QStringLiteral("header"), QStringLiteral(">"), longName,
                                u'/' + longName + QStringLiteral(".zip"), QStringLiteral("D=/") + longName,
                                QStringLiteral("E=") + longName, QStringLiteral("CMD1>") + longName + u'=',
                                QStringLiteral("C=") + longName}));
    start({file});
    ASSERT_EQ(jobNames(), QStringList{longName});
    QCoreApplication::processEvents();
    // The size hint and the actual size match the short-name window exactly, so no long text has
    // widened any layout.
    EXPECT_EQ(form->sizeHint(), asked);
    EXPECT_EQ(form->size(), given);
    expectCentredOnTheScreen(*form);
}

TEST_F(EditorWindowTest, StartWithoutAJobFileAsksForTheFirstJobOnce)
{
    // The answer to the one job-name question that a start without files asks.
    prompts->texts.push_back(QStringLiteral("Home"));
    start();
    ASSERT_EQ(prompts->inputs.size(), 1u);
    EXPECT_EQ(prompts->inputs[0].prompt, zentavo::sJob + u':');
    EXPECT_EQ(form->StatusText(), QStringLiteral("1 / 1"));
    EXPECT_EQ(jobNames(), QStringList{QStringLiteral("Home")});
    EXPECT_TRUE(archive().EditArch->isEnabled());
    // Until the file is saved under a name of its own, the window uses this fixed name.
    EXPECT_EQ(form->DatFileName(), NoNameDat);

    // Coming back from the editor's own dialogs asks no second time.
    addSource(QStringLiteral("/home/anna"));
    // Bringing the window back to the front after the source dialog must not repeat the first-job
    // question, so the count of inputs stays 1.
    form->activateWindow();
    QCoreApplication::processEvents();
    EXPECT_EQ(prompts->inputs.size(), 1u);
}

TEST_F(EditorWindowTest, OpensAHandMadeCodePage1251File)
{
    // Both the file name and the contents are Cyrillic in code page 1251, and the title must show
    // the name as written.
    const QString file = path(QStringLiteral("Дом.dat"));
    testfiles::writeBytes(
        file,
        testfiles::cp1251Lines({QStringLiteral("any header"), QStringLiteral(">"), QStringLiteral("Документы"),
                                QStringLiteral("/arc/Документы.zip"), QStringLiteral("d=/home/anna/Документы"),
                                QStringLiteral("// note"), QStringLiteral("D=/home/anna/Почта"),
                                QStringLiteral("c=Архив"), QStringLiteral("E=*.tmp"), QStringLiteral("E=")}));
    start({file});
    EXPECT_EQ(form->windowTitle(), zentavo::sEditorHeader + QStringLiteral(" - Дом.dat"));
    EXPECT_EQ(jobNames(), QStringList{QStringLiteral("Документы")});
    EXPECT_EQ(archive().EditArch->text(), QStringLiteral("/arc/Документы.zip"));
    EXPECT_EQ(archive().EditZ->text(), QStringLiteral("Архив"));
    ASSERT_EQ(archive().StringGridArch->rowCount(), 2);
    EXPECT_EQ(archive().StringGridArch->item(1, 0)->text(), QStringLiteral("/home/anna/Почта"));
    EXPECT_EQ(archive().EditX->text(), QStringLiteral("*.tmp"));
    EXPECT_FALSE(archive().CheckBoxExclude->isChecked());
    // A freshly read file counts as unchanged, whatever its header says.
    EXPECT_FALSE(form->JobsModified());
    EXPECT_EQ(form->StatusText(), QStringLiteral("1 / 1"));
    EXPECT_TRUE(form->HPrompt->isCheckable());
    EXPECT_TRUE(form->FSave->isEnabled());
}

TEST_F(EditorWindowTest, UnreadableStartFileDisablesTheForm)
{
    // The Ok that closes the read error message.
    prompts->buttons.push_back(PromptButton::Ok);
    start({path(QStringLiteral("missing.dat"))});
    ASSERT_EQ(prompts->messages.size(), 1u);
    EXPECT_TRUE(prompts->messages[0].text.startsWith(zentavo::sReadError));
    // Every control that needs a job is disabled, New still works, and no job name is asked for as
    // it would be on a start without files.
    EXPECT_FALSE(form->ComboBoxName->isEnabled());
    EXPECT_FALSE(form->FSave->isEnabled());
    EXPECT_TRUE(form->ENew->isEnabled());
    EXPECT_TRUE(prompts->inputs.empty());
}

TEST_F(EditorWindowTest, PasteGoesBeforeTheJobShownAndKeepsNamesAndJobsAligned)
{
    // writeJobs(n) writes jobs named "Job 1" to "Job n", each with archive /arc/i.zip.
    start({writeJobs(5)});
    form->ComboBoxName->setCurrentIndex(4);
    // Changing the index alone does not switch jobs, so the selection handler is called as the
    // combo box's signal would call it.
    form->CBNameChange(true);
    form->ECopy->trigger();
    form->ComboBoxName->setCurrentIndex(2);
    form->CBNameChange(true);

    // The copy of job 5 goes in at index 2, before the shown Job 3, and becomes the job shown, at
    // position 3 of 6.
    form->EPaste->trigger();
    EXPECT_EQ(form->StatusText(), QStringLiteral("3 / 6"));
    EXPECT_EQ(
        jobNames(),
        (QStringList{QStringLiteral("Job 1"), QStringLiteral("Job 2"), zentavo::sCopyOfJob + QStringLiteral(" Job 5"),
                     QStringLiteral("Job 3"), QStringLiteral("Job 4"), QStringLiteral("Job 5")}));
    const QString archives[]
        = {QStringLiteral("/arc/1.zip"), QStringLiteral("/arc/2.zip"), QStringLiteral("/arc/5.zip"),
           QStringLiteral("/arc/3.zip"), QStringLiteral("/arc/4.zip"), QStringLiteral("/arc/5.zip")};
    // The job list is checked next to the names so that the names and the jobs cannot drift apart
    // by one after the insert.
    ASSERT_EQ(form->Blocks().size(), 6u);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(form->Blocks()[std::size_t(i)].GetStr(ArchiveName), archives[i]) << i;
    EXPECT_EQ(archive().EditArch->text(), QStringLiteral("/arc/5.zip"));
    EXPECT_TRUE(form->JobsModified());
}

TEST_F(EditorWindowTest, PasteLeavesNoIncompleteJobBehind)
{
    start({writeJobs(1)});
    // Job 1 is copied, then an empty job named Empty is made and shown. The paste is refused
    // because the shown job has no archive, and the message names the archive group box.
    form->ECopy->trigger();
    prompts->texts.push_back(QStringLiteral("Empty"));
    form->ENew->trigger();
    prompts->buttons.push_back(PromptButton::Ok);
    form->EPaste->trigger();
    ASSERT_EQ(prompts->messages.size(), 1u);
    EXPECT_TRUE(prompts->messages[0].text.contains(archive().GroupBoxArch->title()));
    // The refused paste inserts no copy, and the empty job stays where it was.
    EXPECT_EQ(jobNames(), (QStringList{QStringLiteral("Job 1"), QStringLiteral("Empty")}));
}

TEST_F(EditorWindowTest, DeletingTheLastAndTheOnlyJob)
{
    start({writeJobs(3)});
    // Deleting the third and last job shows the one before it, which is now last, so Next is
    // disabled.
    form->ComboBoxName->setCurrentIndex(2);
    form->CBNameChange(true);
    prompts->buttons.push_back(PromptButton::Yes);
    form->EDel->trigger();
    ASSERT_FALSE(prompts->messages.empty());
    // The delete question's title comes from the action's text, with its mnemonic ampersand taken
    // out.
    EXPECT_FALSE(prompts->messages.back().title.contains(u'&')) << "a title shows no mnemonic";
    EXPECT_EQ(jobNames(), (QStringList{QStringLiteral("Job 1"), QStringLiteral("Job 2")}));
    EXPECT_EQ(form->StatusText(), QStringLiteral("2 / 2"));
    EXPECT_EQ(archive().EditArch->text(), QStringLiteral("/arc/2.zip"));
    EXPECT_FALSE(form->TBNext->isEnabled());

    // No leaves both jobs in place.
    prompts->buttons.push_back(PromptButton::No);
    form->EDel->trigger();
    EXPECT_EQ(form->Blocks().size(), 2u);

    // The two remaining deletions empty the list.
    for (int i = 0; i < 2; ++i) {
        prompts->buttons.push_back(PromptButton::Yes);
        form->EDel->trigger();
    }
    EXPECT_EQ(form->StatusText(), QStringLiteral("0 / 0"));
    // With no jobs, CurBlock is -1 and every job control is disabled and blank.
    EXPECT_EQ(form->CurBlock(), -1);
    EXPECT_FALSE(form->ComboBoxName->isEnabled());
    EXPECT_FALSE(archive().EditArch->isEnabled());
    EXPECT_TRUE(archive().EditArch->text().isEmpty());

    // Nothing to save, check or show without jobs.
    form->FSave->trigger();
    form->ECopy->trigger();
    form->TBNext->trigger();
    // The four delete questions are the only messages, so saving, copying and moving on an empty
    // list each do nothing and say nothing.
    EXPECT_TRUE(prompts->messages.size() == 4u);
}

TEST_F(EditorWindowTest, OkAfterDeletingEveryJobAsksBeforeEmptyingTheFile)
{
    // With another file already the default, closing asks no default question, so the queued
    // answers meet only the questions this test expects.
    setDefaultDat(path(QStringLiteral("other.dat")));
    const QString file = writeJobs(2);
    const QByteArray before = testfiles::readBytes(file);
    const auto deleteEveryJob = [this] {
        for (int i = 0; i < 2; ++i) {
            prompts->buttons.push_back(PromptButton::Yes);
            form->EDel->trigger();
        }
        ASSERT_TRUE(form->Blocks().empty());
    };
    start({file});
    deleteEveryJob();
    // Cancel to the question about writing an empty file keeps the window open. The question names
    // the file and carries the question icon.
    prompts->buttons.push_back(PromptButton::Cancel);
    form->ButtonOk->click();
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(prompts->messages.back().text.contains(file));
    EXPECT_EQ(prompts->messages.back().icon, platform::PromptIcon::Question);

    // No closes the window and leaves the file's bytes as they were.
    prompts->buttons.push_back(PromptButton::No);
    form->ButtonOk->click();
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(testfiles::readBytes(file), before);

    start({file});
    deleteEveryJob();
    prompts->buttons.push_back(PromptButton::Yes);
    form->ButtonOk->click();
    EXPECT_FALSE(form->isVisible());
    // Yes writes the file with no job in it, so it has no ">" job start line.
    EXPECT_FALSE(testfiles::linesOfCp1251(testfiles::readBytes(file)).contains(QStringLiteral(">")));
}

TEST_F(EditorWindowTest, AnIncompleteJobCannotBeLeft)
{
    start({writeJobs(2)});
    // The new job is added as the third and shown, with its archive and sources still empty.
    prompts->texts.push_back(QStringLiteral("New"));
    form->ENew->trigger();
    EXPECT_EQ(form->StatusText(), QStringLiteral("3 / 3"));

    // Leaving the incomplete job is refused with a message naming the first empty field, and the
    // combo box goes back to index 2.
    prompts->buttons.push_back(PromptButton::Ok);
    form->ComboBoxName->setCurrentIndex(0);
    form->CBNameChange(true);
    ASSERT_EQ(prompts->messages.size(), 1u);
    EXPECT_EQ(prompts->messages[0].text, zentavo::sField1 + QStringLiteral("Archive filename") + zentavo::sField2);
    EXPECT_EQ(form->ComboBoxName->currentIndex(), 2);
    EXPECT_EQ(form->CurBlock(), 2);

    type(archive().EditArch, QStringLiteral("/arc/new.zip"));
    prompts->buttons.push_back(PromptButton::Ok);
    // Once the archive is filled, the sources are the missing field, and moving back is still
    // refused.
    form->PrevBlock();
    ASSERT_EQ(prompts->messages.size(), 2u);
    EXPECT_TRUE(prompts->messages[1].text.contains(QStringLiteral("Filelist to archiving")));
    EXPECT_EQ(form->CurBlock(), 2);

    // Saving refuses too, and writes nothing.
    const QByteArray before = testfiles::readBytes(form->DatFileName());
    prompts->buttons.push_back(PromptButton::Ok);
    form->FSave->trigger();
    EXPECT_EQ(testfiles::readBytes(form->DatFileName()), before);

    addSource(QStringLiteral("/home/new"));
    form->PrevBlock();
    EXPECT_EQ(form->CurBlock(), 1);
    // With a source added, moving back works and asks nothing, so the count stays at the three
    // refusals.
    EXPECT_EQ(prompts->messages.size(), 3u);
}

TEST_F(EditorWindowTest, JobNamesThatReadAsSomethingElseAreRefused)
{
    start({writeJobs(1)});
    // A name beginning with ">" would read back as a job start line, so it is refused with a
    // message and no job is added.
    prompts->texts.push_back(QStringLiteral(">x"));
    prompts->buttons.push_back(PromptButton::Ok);
    form->ENew->trigger();
    EXPECT_EQ(form->Blocks().size(), 1u);

    // A name beginning with "//" would read back as a comment line, so the rename is refused and
    // the file stays unchanged.
    prompts->texts.push_back(QStringLiteral("//x"));
    prompts->buttons.push_back(PromptButton::Ok);
    form->ERen->trigger();
    EXPECT_EQ(jobNames(), QStringList{QStringLiteral("Job 1")});
    EXPECT_FALSE(form->JobsModified());

    prompts->texts.push_back(QStringLiteral("Renamed"));
    form->ERen->trigger();
    EXPECT_EQ(jobNames(), QStringList{QStringLiteral("Renamed")});
    EXPECT_TRUE(form->JobsModified());
}

TEST_F(EditorWindowTest, CloseWithChangesAnsweredNoYesCancel)
{
    setDefaultDat(path(QStringLiteral("other.dat")));
    const QString file = writeJobs(1);
    const QByteArray before = testfiles::readBytes(file);

    // Each case gives the answer to the save question, whether the window then closes and whether
    // the file changes. The file is reset to its original bytes before each case.
    struct Case {
        PromptButton answer;
        bool closed;
        bool written;
    };
    for (const Case c : {Case{PromptButton::Cancel, false, false}, Case{PromptButton::No, true, false},
                         Case{PromptButton::Yes, true, true}}) {
        testfiles::writeBytes(file, before);
        start({file});
        type(archive().EditZ, QStringLiteral("changed"));
        prompts->buttons.push_back(c.answer);
        EXPECT_EQ(closes(), c.closed);
        EXPECT_EQ(testfiles::readBytes(file) != before, c.written);
        EXPECT_EQ(prompts->messages.back().text, zentavo::sQuestionSave + u'\n' + file);
        // After Cancel the window is still open, so it is closed with No to leave nothing open for
        // the next start.
        if (!c.closed) {
            prompts->buttons.push_back(PromptButton::No);
            EXPECT_TRUE(closes());
        }
    }
    // Only the Yes case wrote the change, and the old file was kept as Jobs.BAK beside it.
    EXPECT_TRUE(testfiles::linesOfCp1251(testfiles::readBytes(file)).contains(QStringLiteral("C=changed")));
    EXPECT_TRUE(QFileInfo::exists(path(QStringLiteral("Jobs.BAK"))));
}

// Two editors on one job file: the one that saves last asks before it
// writes over what the other saved; its own earlier save asks nothing.
TEST_F(EditorWindowTest, ASaveOverAFileChangedMeanwhileAsksFirst)
{
    setDefaultDat(path(QStringLiteral("other.dat")));
    const QString file = writeJobs(1);
    start({file});
    type(archive().EditZ, QStringLiteral("mine"));
    // The file has not changed since it was opened, so this first save writes without asking.
    form->FSave->trigger();
    ASSERT_TRUE(testfiles::linesOfCp1251(testfiles::readBytes(file)).contains(QStringLiteral("C=mine")));

    // writeJobs without a name rewrites the same Jobs.dat that the window has open.
    writeJobs(2); // the other editor's save
    const QByteArray theirs = testfiles::readBytes(file);
    type(archive().EditZ, QStringLiteral("mine again"));
    // No leaves the other editor's contents on disk and keeps the window's changes unsaved.
    prompts->buttons.push_back(PromptButton::No);
    form->FSave->trigger();
    ASSERT_EQ(prompts->messages.size(), 1u);
    EXPECT_EQ(prompts->messages.back().text, zentavo::sChangedOnDisk + u'\n' + file);
    EXPECT_EQ(testfiles::readBytes(file), theirs);
    EXPECT_TRUE(form->Document().modified());

    // Yes writes over the file after that one question, with no second one.
    prompts->buttons.push_back(PromptButton::Yes);
    form->FSave->trigger();
    EXPECT_EQ(prompts->messages.size(), 2u);
    EXPECT_TRUE(testfiles::linesOfCp1251(testfiles::readBytes(file)).contains(QStringLiteral("C=mine again")));
    EXPECT_FALSE(form->Document().modified());
}

TEST_F(EditorWindowTest, ClosingANewFileAsksForItsName)
{
    prompts->texts.push_back(QStringLiteral("Home"));
    start();
    type(archive().EditArch, QStringLiteral("/arc/home.zip"));
    addSource(QStringLiteral("/home/anna"));

    // Yes, then the save dialog cancelled: the window stays.
    prompts->buttons.push_back(PromptButton::Yes);
    prompts->texts.push_back(std::nullopt);
    EXPECT_FALSE(closes());
    EXPECT_FALSE(QFileInfo::exists(NoNameDat));

    const QString file = path(QStringLiteral("home.dat"));
    // Yes to saving, the name from the save dialog, then No to the question about making it the
    // default file.
    prompts->buttons.push_back(PromptButton::Yes);
    prompts->texts.push_back(file);
    prompts->buttons.push_back(PromptButton::No); // not the default file
    EXPECT_TRUE(closes());
    EXPECT_EQ(prompts->files.back().mode, platform::FileRequest::Mode::Save);
    EXPECT_EQ(prompts->files.back().folder, QDir::homePath()) << "a new file has no folder of its own";
    EXPECT_TRUE(testfiles::linesOfCp1251(testfiles::readBytes(file)).contains(QStringLiteral("D=/home/anna")));
}

TEST_F(EditorWindowTest, SaveAsOntoAnExistingFileAnsweredNoThenCancel)
{
    // Saving under a new name is checked against an existing second file.
    setDefaultDat(path(QStringLiteral("other.dat")));
    start({writeJobs(1)});
    const QString existing = writeJobs(2, QStringLiteral("Existing.dat"));
    const QByteArray before = testfiles::readBytes(existing);

    // The first pick of the existing file is answered No, which opens the save dialog again. The
    // second pick is answered Cancel, which ends Save As with two dialogs shown, the file
    // untouched and the old name kept.
    prompts->texts.push_back(existing);
    prompts->buttons.push_back(PromptButton::No);
    prompts->texts.push_back(existing);
    prompts->buttons.push_back(PromptButton::Cancel);
    form->FSaveAss->trigger();
    EXPECT_EQ(prompts->files.size(), 2u);
    ASSERT_EQ(prompts->messages.size(), 2u);
    EXPECT_EQ(prompts->messages[0].text,
              zentavo::sJobFile + u' ' + existing + u' ' + zentavo::sAlreadyExists + u'\n' + zentavo::sQuestionRewrite);
    EXPECT_EQ(testfiles::readBytes(existing), before);
    EXPECT_EQ(form->DatFileName(), path(QStringLiteral("Jobs.dat")));

    // Yes writes over the existing file with this window's single job, and the title switches to
    // the new name.
    prompts->texts.push_back(existing);
    prompts->buttons.push_back(PromptButton::Yes);
    form->FSaveAss->trigger();
    EXPECT_EQ(form->windowTitle(), zentavo::sEditorHeader + QStringLiteral(" - Existing.dat"));
    EXPECT_EQ(testfiles::linesOfCp1251(testfiles::readBytes(existing)).count(QStringLiteral(">")), 1);
}

TEST_F(EditorWindowTest, ARefusedSaveIsToldAsARefusalAtItsPageAndLine)
{
    setDefaultDat(path(QStringLiteral("other.dat")));
    // A hand-made second comment line reads as a destination that cannot be written back.
    const QStringList lines{
        QStringLiteral("header"),     QStringLiteral(">"),           QStringLiteral("One"),
        QStringLiteral("/arc/1.zip"), QStringLiteral("D=/home/a"),   QStringLiteral("C="),
        QStringLiteral("E="),         QStringLiteral(">"),           QStringLiteral("Two"),
        QStringLiteral("/arc/2.zip"), QStringLiteral("D=/home/b"),   QStringLiteral("C=first"),
        QStringLiteral("E="),         QStringLiteral("/mnt/copy/="), QStringLiteral("C=second comment")};
    const QString file = path(QStringLiteral("Jobs.dat"));
    testfiles::writeBytes(file, testfiles::cp1251Lines(lines));
    const QByteArray before = testfiles::readBytes(file);
    start({file});
    type(archive().EditZ, QStringLiteral("changed"));

    prompts->buttons.push_back(PromptButton::Ok);
    form->ButtonOk->click();
    ASSERT_EQ(prompts->messages.size(), 1u);
    const platform::MessageRequest &told = prompts->messages[0];
    EXPECT_NE(told.title, zentavo::sEditorHeader);
    EXPECT_FALSE(told.text.contains(zentavo::sWriteError)) << told.text.toStdString();
    EXPECT_TRUE(told.text.contains(QStringLiteral("\"Two\""))) << told.text.toStdString();
    EXPECT_TRUE(told.text.contains(QStringLiteral("page \"Copies\", line 2"))) << told.text.toStdString();
    EXPECT_EQ(told.icon, platform::PromptIcon::Warning);
    EXPECT_EQ(form->CurBlock(), 1);
    EXPECT_EQ(form->Pages().currentWidget(), form->Pages().Copies);
    EXPECT_EQ(form->Pages().Copies->StringGridCopies->currentRow(), 1);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(testfiles::readBytes(file), before);
}

TEST_F(EditorWindowTest, AFailedSaveKeepsTheOldFileTheEditsAndTheWindow)
{
    setDefaultDat(path(QStringLiteral("other.dat")));
    const QString file = writeJobs(1);
    const QByteArray before = testfiles::readBytes(file);
    start({file});
    type(archive().EditArch, QStringLiteral("/arc/changed.zip"));
    // The old file cannot be kept as the backup: a folder is in the way.
    const QString backup = pelvo::backupFileName(file);
    ASSERT_TRUE(QDir().mkpath(backup));

    // The Ok for the write error. The window stays open with the edit kept and still counted as
    // unsaved.
    prompts->buttons.push_back(PromptButton::Ok);
    form->ButtonOk->click();
    ASSERT_EQ(prompts->messages.size(), 1u);
    EXPECT_TRUE(prompts->messages[0].text.startsWith(zentavo::sWriteError + u' ' + file));
    EXPECT_EQ(prompts->messages[0].icon, platform::PromptIcon::Error);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(testfiles::readBytes(file), before);
    EXPECT_EQ(form->Blocks()[0].GetStr(ArchiveName), QStringLiteral("/arc/changed.zip"));
    EXPECT_TRUE(form->JobsModified());

    // New asks to save, the save fails again: the jobs stay.
    prompts->buttons.push_back(PromptButton::Yes);
    prompts->buttons.push_back(PromptButton::Ok);
    form->FNew->trigger();
    EXPECT_EQ(form->Blocks().size(), 1u);
    EXPECT_EQ(form->DatFileName(), file);

    // Once the folder is gone, a plain save succeeds and clears the modified state.
    QDir(backup).removeRecursively();
    form->FSave->trigger();
    EXPECT_FALSE(form->JobsModified());
    EXPECT_TRUE(testfiles::linesOfCp1251(testfiles::readBytes(file)).contains(QStringLiteral("/arc/changed.zip")));
}

TEST_F(EditorWindowTest, NewFileWithUnsavedNewJobsAsksForAName)
{
    prompts->texts.push_back(QStringLiteral("Home"));
    start();
    type(archive().EditArch, QStringLiteral("/arc/home.zip"));
    addSource(QStringLiteral("/home/anna"));

    const QString file = path(QStringLiteral("first.dat"));
    // Yes to saving, then the save dialog's name for the new file. After it is written, the next
    // file's first-job question gets no answer.
    prompts->buttons.push_back(PromptButton::Yes);
    prompts->texts.push_back(file);
    prompts->texts.push_back(std::nullopt); // the next file's first job is not named
    form->FNew->trigger();
    EXPECT_TRUE(QFileInfo::exists(file));
    EXPECT_FALSE(QFileInfo::exists(NoNameDat));
    // The new file starts with no jobs and takes the fixed unnamed file name again.
    EXPECT_EQ(form->StatusText(), QStringLiteral("0 / 0"));
    EXPECT_EQ(form->DatFileName(), NoNameDat);
}

TEST_F(EditorWindowTest, TheDefaultQuestionStoresTheFileAndTellsTheOtherPrograms)
{
    // No default is stored, so closing asks whether this file should become the default.
    setDefaultDat(QString());
    // The two windows stand under the captions the editor sends its update message to, and they
    // record each message's name and wParam.
    platform::MessageWindow tray;
    platform::MessageWindow mainProgram;
    ASSERT_TRUE(tray.setCaption(zentavo::CaptionTrayVorrin));
    ASSERT_TRUE(mainProgram.setCaption(zentavo::CaptionZentavo));
    QList<std::pair<QString, quint64>> trayGot;
    QList<std::pair<QString, quint64>> mainGot;
    QObject::connect(&tray, &platform::MessageWindow::messageReceived, [&](const QString &name, quint64 wParam) {
        trayGot.append({name, wParam});
    });
    QObject::connect(&mainProgram, &platform::MessageWindow::messageReceived, [&](const QString &name, quint64 wParam) {
        mainGot.append({name, wParam});
    });

    // The file is passed as "/" plus its absolute path, yet the stored default equals
    // path("Jobs.dat"), as the check below shows.
    QDir::setCurrent(dir.path());
    start({QStringLiteral("/") + QFileInfo(writeJobs(1)).absoluteFilePath()});
    prompts->buttons.push_back(PromptButton::Yes);
    EXPECT_TRUE(closes());
    EXPECT_EQ(prompts->messages.back().text, zentavo::sQuestionSetDef);
    EXPECT_TRUE(prompts->messages.back().help) << "the question offers its help topic";
    EXPECT_EQ(zentavo::ReadDefaultDat(), path(QStringLiteral("Jobs.dat")));
    // The messages arrive through the event loop, so the test waits for both. The tray gets wParam
    // 0 and the main program gets 1.
    ASSERT_TRUE(testapp::waitUntil([&] { return !trayGot.isEmpty() && !mainGot.isEmpty(); }));
    EXPECT_EQ(trayGot, (QList<std::pair<QString, quint64>>{{zentavo::MsgUpdateVorrin, 0}}));
    EXPECT_EQ(mainGot, (QList<std::pair<QString, quint64>>{{zentavo::MsgUpdateVorrin, 1}}));
}

TEST_F(EditorWindowTest, UseByDefaultOnAFreshInstallCreatesTheSettings)
{
    // No settings folder exists yet, so answering Yes must create the settings, and only the
    // default question is shown.
    ASSERT_FALSE(QFileInfo::exists(path(QStringLiteral("config"))));
    const QString file = writeJobs(1);
    start({file});
    prompts->buttons.push_back(PromptButton::Yes);
    EXPECT_TRUE(closes());
    ASSERT_EQ(prompts->messages.size(), 1u) << messageTexts().join(u'|').toStdString();
    EXPECT_EQ(zentavo::ReadDefaultDat(), file);
}

TEST_F(EditorWindowTest, NoDefaultQuestionForANewFileOrAfterNo)
{
    setDefaultDat(QString());
    // Leaving the first-job name unanswered starts an unnamed file with no job, and closing it
    // asks nothing.
    prompts->texts.push_back(std::nullopt);
    start();
    EXPECT_TRUE(closes()) << "an unsaved new file is never offered as the default";

    start({writeJobs(1)});
    type(archive().EditZ, QStringLiteral("x"));
    // No to the save question, and no default question follows it, so the stored default stays
    // empty.
    prompts->buttons.push_back(PromptButton::No);
    EXPECT_TRUE(closes());
    EXPECT_EQ(prompts->messages.back().text, zentavo::sQuestionSave + u'\n' + form->DatFileName());
    EXPECT_TRUE(zentavo::ReadDefaultDat().isEmpty());
}

TEST_F(EditorWindowTest, PageKeysWalkThroughTheJobs)
{
    start({writeJobs(3)});
    // Page Down moves to the next job from the combo box and from an edit field alike. At the last
    // job Next is disabled, and Page Up from the grid moves back.
    pressKey(form->ComboBoxName, Qt::Key_PageDown);
    pressKey(archive().EditZ, Qt::Key_PageDown);
    EXPECT_EQ(form->StatusText(), QStringLiteral("3 / 3"));
    EXPECT_FALSE(form->TBNext->isEnabled());
    pressKey(archive().StringGridArch, Qt::Key_PageUp);
    EXPECT_EQ(form->StatusText(), QStringLiteral("2 / 3"));
    EXPECT_EQ(archive().EditArch->text(), QStringLiteral("/arc/2.zip"));
    EXPECT_TRUE(form->TBPrev->isEnabled());
}

} // namespace

namespace {

TEST_F(EditorWindowTest, PrintShowsTheJobsAsTheyStandInTheWindow)
{
    start({writeJobs(2)});
    // The archive is edited but not saved, so the printout has to come from the window, not from
    // the file.
    type(archive().EditArch, QStringLiteral("/arc/unsaved.zip"));
    const QString pdf = path(QStringLiteral("jobs.pdf"));
    form->JobPrinter().setOutputFormat(QPrinter::PdfFormat);
    form->JobPrinter().setOutputFileName(pdf);

    // A refused print dialog writes no PDF.
    prompts->printAnswers.push_back(false);
    form->FPrint->trigger();
    EXPECT_FALSE(QFileInfo::exists(pdf));

    prompts->printAnswers.push_back(true);
    form->FPrint->trigger();
    // The PDF text holds the unsaved archive and the second job's name, so every job is printed.
    const QString printed = testfiles::pdfText(pdf);
    EXPECT_TRUE(printed.contains(QStringLiteral("/arc/unsaved.zip"))) << printed.toStdString();
    EXPECT_TRUE(printed.contains(QStringLiteral("Job 2")));

    // Nothing to print without jobs.
    for (int i = 0; i < 2; ++i) {
        prompts->buttons.push_back(PromptButton::Yes);
        form->EDel->trigger();
    }
    EXPECT_FALSE(form->FPrint->isEnabled());
}

TEST_F(EditorWindowTest, AboutShowsBothProgramsVersions)
{
    start({writeJobs(1)});
    // The Ok for the About box. Its title and information icon are checked after its text.
    prompts->buttons.push_back(PromptButton::Ok);
    form->HAbout->trigger();
    ASSERT_EQ(prompts->messages.size(), 1u);
    // The lines themselves are the editor library's; here: the main program
    // beside the editor and the editor's own file are the ones read.
    EXPECT_EQ(prompts->messages[0].text,
              EditorAboutText(platform::VersionBlock::ofFile(platform::siblingProgram(QStringLiteral("Zentavo"))),
                              platform::VersionBlock::ofRunningProgram()));
    EXPECT_EQ(prompts->messages[0].title, QStringLiteral("About..."));
    EXPECT_EQ(prompts->messages[0].icon, platform::PromptIcon::Information);
}

} // namespace
