/*
 * Drives the Vorrin settings form through the VorrinFormTest fixture. Each test builds a form with
 * newForm(), clicks or types into it, and checks four things: enabled states, the ButtonUse
 * (apply) button, what a fresh newForm() loads back from storage, and what the fake prompter
 * recorded. Nested dialogs are answered by steps queued with m_dialogs.expect, in the order the
 * code opens them; each step gets the shown QDialog and returns its result. The m_prompter buttons
 * and texts queues must be filled before the click that asks, while its messages, files and
 * folders lists record each request.
 */
#include "VorrinFormTest.h"

#include "TestFiles.h"
#include "platform/FileNames.h"
#include "platform/WindowMessages.h"
#include "settings/widgets/OpenSettings.h"
#include "settings/widgets/SetTime.h"
#include "shared/ConstStr.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>

#include <functional>

#include <sys/stat.h>
#include <unistd.h>

using namespace zentavo;
using platform::PromptButton;
using platform::PromptIcon;

namespace {

using VorrinDialogTest = VorrinFormTest;

// Collects each row's text in row order, so a whole QListWidget can be compared with one
// QStringList; an empty list gives an empty QStringList.
QStringList entries(const QListWidget *list)
{
    QStringList texts;
    for (int row = 0; row < list->count(); ++row)
        texts << list->item(row)->text();
    return texts;
}

// A step of the time dialog that enters a time and presses Ok, or only
// checks what the dialog shows and cancels.
ScriptedDialogs::Step enterTime(int hour, int minute, const QString &shown = {})
{
    // Captures by value because the step runs later, when a click opens the time dialog, long
    // after enterTime has returned.
    return [=](QDialog &dialog) {
        // The cast holds only because this step is queued solely for "FormSetTime" dialogs.
        auto &time = static_cast<TFormSetTime &>(dialog);
        // An empty shown skips the check, for steps where the dialog's starting time does not
        // matter.
        if (!shown.isEmpty()) {
            EXPECT_EQ(time.TimeText(), shown);
        }
        time.SpinEditHour->setValue(hour);
        time.SpinEditMin->setValue(minute);
        time.ButtonOk->click();
        // Returns whatever result the Ok click left, as the dialog's exec() would have returned
        // it.
        return time.result();
    };
}

} // namespace

// The rules of the enabled states, each from the loaded defaults: what the
// user clicks, the controls whose state the rule sets, and whether the
// clicks count as a change.
TEST_F(VorrinDialogTest, EnableRules)
{
    using Form = TFormVorrin;
    // A rule is a name for failure output, clicks applied to a fresh form, and
    // widget/expected-enabled pairs read after those clicks.
    struct Rule {
        const char *name;
        std::function<void(Form &)> clicks;
        // A function rather than a list, because the widget pointers exist only once the rule's
        // own form is built.
        std::function<std::vector<std::pair<QWidget *, bool>>(Form &)> enabled;
        // Defaults to true, meaning ButtonUse must be on after the clicks; only the authentication
        // rule passes false.
        bool countsAsChange = true;
    };
    const std::vector<Rule> rules = {
        {"pause enables the time limit", [](Form &f) { f.CheckBoxPause->click(); },
         [](Form &f) {
             // Pause enables CheckBoxTime, but EditTime stays off until CheckBoxTime itself is
             // checked, as the next rule shows.
             return std::vector<std::pair<QWidget *, bool>>{{f.CheckBoxTime, true}, {f.EditTime, false}};
         }},
        {"menu disables pause; time enables its edit",
         [](Form &f) {
             // Both clicks hit one form, so the checks see the state after both: pause off from
             // the menu box, the time edit and its label on from the time box.
             f.CheckBoxMenu->click();
             f.CheckBoxTime->click();
         },
         [](Form &f) {
             return std::vector<std::pair<QWidget *, bool>>{
                 {f.CheckBoxPause, false}, {f.EditTime, true}, {f.LabelMinutes, true}};
         }},
        {"close enables print, send and power off, not the filters", [](Form &f) { f.CheckBoxAClose->click(); },
         [](Form &f) {
             // Close enables the three actions, but the two filters stay off until send itself is
             // checked.
             return std::vector<std::pair<QWidget *, bool>>{{f.CheckBoxAPrint, true},
                                                            {f.CheckBoxASend, true},
                                                            {f.CheckBoxAPower, true},
                                                            {f.CheckBoxAOnlyErrors, false},
                                                            {f.CheckBoxASumRep, false}};
         }},
        {"send enables the filters",
         [](Form &f) {
             // Close must come first: send is disabled until then, and QAbstractButton::click does
             // nothing on a disabled button.
             f.CheckBoxAClose->click();
             f.CheckBoxASend->click();
         },
         [](Form &f) {
             return std::vector<std::pair<QWidget *, bool>>{{f.CheckBoxAOnlyErrors, true}, {f.CheckBoxASumRep, true}};
         }},
        {"unchecking close disables all after-run options",
         [](Form &f) {
             // Print is checked while enabled and close is then unchecked, so the rule shows that
             // unchecking close disables even an option left checked.
             f.CheckBoxAClose->click();
             f.CheckBoxAPrint->click();
             f.CheckBoxAClose->click();
         },
         [](Form &f) {
             return std::vector<std::pair<QWidget *, bool>>{{f.CheckBoxAPrint, false},
                                                            {f.CheckBoxASend, false},
                                                            {f.CheckBoxAOnlyErrors, false},
                                                            {f.CheckBoxASumRep, false},
                                                            {f.CheckBoxAPower, false}};
         }},
        {"report off disables its options",
         [](Form &f) {
             // The size limit is turned on before the report is turned off, so EditRepSize would
             // stay enabled unless turning the report off disables it as well.
             f.CheckBoxRepSize->click();
             f.CheckBoxRep->click();
         },
         [](Form &f) {
             // ButtonRep and ButtonRepDir go off with the report too, not only the check boxes.
             return std::vector<std::pair<QWidget *, bool>>{{f.CheckBoxRepAdd, false},
                                                            {f.CheckBoxRepSize, false},
                                                            {f.ButtonRep, false},
                                                            {f.ButtonRepDir, false},
                                                            {f.EditRepSize, false}};
         }},
        {"report limit enables its size", [](Form &f) { f.CheckBoxRepSize->click(); },
         [](Form &f) {
             return std::vector<std::pair<QWidget *, bool>>{{f.EditRepSize, true}, {f.LabelRepKb, true}};
         }},
        {"journal off disables its options", [](Form &f) { f.CheckBoxRun->click(); },
         [](Form &f) {
             // CheckBoxRun is checked in the loaded defaults (see the cancel test), so this click
             // turns the journal off.
             return std::vector<std::pair<QWidget *, bool>>{
                 {f.CheckBoxRunAdd, false}, {f.CheckBoxRunSize, false}, {f.ButtonRun, false}, {f.ButtonRunDir, false}};
         }},
        {"journal limit enables its size", [](Form &f) { f.CheckBoxRunSize->click(); },
         [](Form &f) {
             return std::vector<std::pair<QWidget *, bool>>{{f.EditRunSize, true}, {f.LabelRunKb, true}};
         }},
        {"update disables volumes and SFX", [](Form &f) { f.RadioButtonArcAdd->click(); },
         [](Form &f) {
             return std::vector<std::pair<QWidget *, bool>>{
                 {f.CheckBoxSFX, false}, {f.ComboBoxVol, false}, {f.LabelVol, false}};
         }},
        {"no path information disables the path choices",
         [](Form &f) {
             // Full path is picked first so CheckBoxWithDrive is on; the rule then checks that it
             // goes off along with both path choices.
             f.RadioButtonFPath->click();
             f.CheckBoxInfoPath->click();
         },
         [](Form &f) {
             return std::vector<std::pair<QWidget *, bool>>{
                 {f.RadioButtonRPath, false}, {f.RadioButtonFPath, false}, {f.CheckBoxWithDrive, false}};
         }},
        {"full path enables the drive letter", [](Form &f) { f.RadioButtonFPath->click(); },
         [](Form &f) {
             return std::vector<std::pair<QWidget *, bool>>{{f.CheckBoxWithDrive, true}};
         }},
        {"authentication enables its fields and is no change", [](Form &f) { f.CheckBoxAuth->click(); },
         [](Form &f) {
             // The third field passes false: these clicks enable the login fields, yet ButtonUse
             // must stay off.
             return std::vector<std::pair<QWidget *, bool>>{
                 {f.EditUserName, true}, {f.EditPassword, true}, {f.LabelPassword, true}};
         },
         false},
        {"on startup disables the times and daily's box", [](Form &f) { f.RadioButtonRunPC->click(); },
         [](Form &f) {
             // On startup leaves CheckBoxOnce enabled while the times list, Add and
             // CheckBoxNotWeek go off.
             return std::vector<std::pair<QWidget *, bool>>{
                 {f.ListBoxTimes, false}, {f.BitBtnAdd, false}, {f.CheckBoxNotWeek, false}, {f.CheckBoxOnce, true}};
         }},
        {"weekly disables the boxes of daily and on startup", [](Form &f) { f.RadioButtonEWeek->click(); },
         [](Form &f) {
             return std::vector<std::pair<QWidget *, bool>>{
                 {f.BitBtnAdd, true}, {f.CheckBoxNotWeek, false}, {f.CheckBoxOnce, false}};
         }},
    };
    // Each rule gets its own form, so every rule starts from the loaded defaults and never sees
    // another rule's clicks.
    for (const Rule &rule : rules) {
        const auto form = newForm();
        rule.clicks(*form);
        for (const auto &[widget, enabled] : rule.enabled(*form))
            EXPECT_EQ(widget->isEnabled(), enabled) << rule.name << ": " << widget->objectName().toStdString();
        // ButtonUse being enabled is how the test tells that the clicks counted as a change.
        EXPECT_EQ(form->ButtonUse->isEnabled(), rule.countsAsChange) << rule.name;
    }

    // The day panels show with their modes.
    const auto form = newForm();
    // isHidden is used rather than isVisible because the form is never shown, so isVisible would
    // be false for both panels.
    form->RadioButtonEWeek->click();
    EXPECT_TRUE(!form->PanelWeekDays->isHidden() && form->PanelMonthDays->isHidden());
    form->RadioButtonEMonth->click();
    EXPECT_TRUE(form->PanelWeekDays->isHidden() && !form->PanelMonthDays->isHidden());
    // Update sets the volumes back to none.
    form->ComboBoxVol->setCurrentIndex(4);
    // Index 4 is chosen first so the reset to index 0 is visible.
    form->RadioButtonArcAdd->click();
    EXPECT_EQ(form->ComboBoxVol->currentIndex(), 0);
}

TEST_F(VorrinDialogTest, ApplyFollowsTheUsersChangesOnly)
{
    const auto form = newForm();
    // Changes made in code, as by the load, are not the user's.
    form->CheckBoxMin->setChecked(true);
    form->EditHost->setText(QStringLiteral("mail.example.org"));
    form->ComboBoxComp->setCurrentIndex(0);
    EXPECT_FALSE(form->ButtonUse->isEnabled());

    QTest::keyClicks(form->EditSubject, QStringLiteral("Nightly"));
    EXPECT_TRUE(form->ButtonUse->isEnabled());
    // Applying saves the settings and turns ButtonUse off; a second newForm() loads from storage,
    // so its subject proves the write happened.
    form->ButtonUse->click();
    EXPECT_FALSE(form->ButtonUse->isEnabled());
    EXPECT_EQ(newForm()->EditSubject->text(), QStringLiteral("Nightly"));

    // Pressing ButtonUse again afterwards makes the combo check below start with ButtonUse off.
    form->BitBtn[14]->click();
    EXPECT_TRUE(form->ButtonUse->isEnabled());
    form->ButtonUse->click();

    // A typed volume size is the combo's text, never one more item.
    QTest::keyClicks(form->ComboBoxVol->lineEdit(), QStringLiteral("1440"));
    // An editable QComboBox inserts the entered text as a new item by default; the count staying
    // at VolumeItems shows the form prevents that.
    QTest::keyClick(form->ComboBoxVol->lineEdit(), Qt::Key_Return);
    EXPECT_TRUE(form->ButtonUse->isEnabled());
    EXPECT_EQ(form->ComboBoxVol->count(), VolumeItems);
}

TEST_F(VorrinDialogTest, CancelDropsTheEditsAndOkSavesOnlyValidInput)
{
    const auto form = newForm();
    bool finished = false;
    // The flag records whether the dialog closed by any route, accept or reject.
    QObject::connect(form.get(), &QDialog::finished, [&finished] { finished = true; });

    // The step runs while OpenSettingsDialog shows the form, edits several pages, then cancels.
    m_dialogs.expect(QStringLiteral("FormVorrin"), [](QDialog &dialog) {
        auto &f = static_cast<TFormVorrin &>(dialog);
        f.CheckBoxRun->click();
        f.RadioButtonEMonth->click();
        f.BitBtn[0]->click();
        QTest::keyClicks(f.EditFrom, QStringLiteral("x"));
        f.ButtonCancel->click();
        return f.result();
    });
    // The step acts on this same form object, so its widgets can be checked once
    // OpenSettingsDialog returns.
    EXPECT_TRUE(OpenSettingsDialog(*form, SettingsProgram::Zentavo));
    EXPECT_TRUE(finished);
    // Reopened: what is stored, not what was edited.
    EXPECT_TRUE(form->CheckBoxRun->isChecked());
    EXPECT_TRUE(form->RadioButtonEDay->isChecked());
    EXPECT_FALSE(form->BitBtn[0]->isChecked());
    EXPECT_EQ(form->EditFrom->text(), newForm()->EditFrom->text());
    EXPECT_FALSE(form->ButtonUse->isEnabled());

    // Ok with a faulty field: the message, and the dialog stays open.
    finished = false;
    // One Ok is queued to answer the error box this save is expected to raise.
    m_prompter->buttons = {PromptButton::Ok};
    form->CheckBoxRunSize->click();
    form->EditRunSize->setText(QStringLiteral("big"));
    // "big" is no number, so Ok shows a box titled sSizeJournal, leaves the dialog open and turns
    // PageControl to page 4, where the field is.
    form->ButtonOk->click();
    EXPECT_FALSE(finished);
    ASSERT_EQ(m_prompter->messages.size(), 1u);
    EXPECT_EQ(m_prompter->messages[0].title, sSizeJournal);
    EXPECT_EQ(form->PageControl->currentIndex(), 4);

    // With a valid size Ok accepts; Settings() then carries 64 and the size box stays checked.
    form->EditRunSize->setText(QStringLiteral("64"));
    form->ButtonOk->click();
    EXPECT_TRUE(finished);
    EXPECT_EQ(form->result(), QDialog::Accepted);
    EXPECT_EQ(form->Settings().Copies.EditRunSizeTag, 64);
    EXPECT_TRUE(form->CheckBoxRunSize->isChecked());
}

TEST_F(VorrinDialogTest, TabTurnsThePagesEnterIsOkEscIsCancel)
{
    const auto form = newForm();
    // The window must be shown and active before key clicks reach focused widgets;
    // qWaitForWindowActive waits for that.
    form->show();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    // Starting from EditTemp on page 0, each Tab must turn to the next page (1, 2, 3, 4, then back
    // to 0) and put focus inside it, not just change the index.
    form->EditTemp->setFocus();
    form->PageControl->setCurrentIndex(0);
    for (int page : {1, 2, 3, 4, 0}) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(form->PageControl->currentIndex(), page);
        EXPECT_TRUE(form->PageControl->currentWidget()->isAncestorOf(QApplication::focusWidget()));
    }

    // Escape sent inside the combo's line edit still rejects and hides the whole dialog.
    QTest::keyClick(form->ComboBoxVol->lineEdit(), Qt::Key_Escape);
    EXPECT_EQ(form->result(), QDialog::Rejected);
    EXPECT_FALSE(form->isVisible());

    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    form->PageControl->setCurrentIndex(3);
    QTest::keyClicks(form->EditSubject, QStringLiteral("Weekly"));
    // Return in a line edit accepts the dialog, and the typed subject is saved, as a fresh form
    // shows.
    QTest::keyClick(form->EditSubject, Qt::Key_Return);
    EXPECT_EQ(form->result(), QDialog::Accepted);
    EXPECT_EQ(newForm()->EditSubject->text(), QStringLiteral("Weekly"));
}

TEST_F(VorrinDialogTest, StartTimes)
{
    const auto form = newForm();
    // Four steps for four Add clicks, played in order; only the first checks the dialog's starting
    // text.
    m_dialogs.expect(QStringLiteral("FormSetTime"), enterTime(6, 0, QStringLiteral("00:00")));
    m_dialogs.expect(QStringLiteral("FormSetTime"), enterTime(22, 0));
    m_dialogs.expect(QStringLiteral("FormSetTime"), enterTime(7, 5));
    m_dialogs.expect(QStringLiteral("FormSetTime"), enterTime(22, 0));
    for (int add = 0; add < 4; ++add)
        form->BitBtnAdd->click();
    // Entered as 6:00, 22:00, 7:05 and 22:00, the times appear sorted with the duplicate kept.
    EXPECT_EQ(entries(form->ListBoxTimes),
              QStringList({QStringLiteral("06:00"), QStringLiteral("07:05"), QStringLiteral("22:00"),
                           QStringLiteral("22:00")}));
    // Adding leaves no row selected, so Edit and Delete stay off.
    EXPECT_FALSE(form->BitBtnEdit->isEnabled() || form->BitBtnDel->isEnabled());

    // Edited in place, even out of order; a cancelled dialog changes nothing.
    form->ListBoxTimes->setCurrentRow(1);
    EXPECT_TRUE(form->BitBtnEdit->isEnabled() && form->BitBtnDel->isEnabled());
    // Row 1 holds 07:05, which the dialog must show; 23:59 then replaces it at row 1 without
    // re-sorting.
    m_dialogs.expect(QStringLiteral("FormSetTime"), enterTime(23, 59, QStringLiteral("07:05")));
    form->BitBtnEdit->click();
    // A cancelled edit returns the dialog's own rejected result, and the list stays as it was.
    m_dialogs.expect(QStringLiteral("FormSetTime"), [](QDialog &dialog) {
        static_cast<TFormSetTime &>(dialog).ButtonCancel->click();
        return dialog.result();
    });
    form->BitBtnEdit->click();
    EXPECT_EQ(entries(form->ListBoxTimes),
              QStringList({QStringLiteral("06:00"), QStringLiteral("23:59"), QStringLiteral("22:00"),
                           QStringLiteral("22:00")}));

    // Deleting the last entry selects the new last one; the list emptied,
    // Edit and Delete are off.
    form->ListBoxTimes->setCurrentRow(3);
    // Deleting row 3, the last one, selects the new last row 2.
    form->BitBtnDel->click();
    EXPECT_EQ(form->ListBoxTimes->currentRow(), 2);
    form->ListBoxTimes->setCurrentRow(0);
    // After deleting row 0 the rows are 23:59, 22:00, 22:00, and 23:59 is selected; two more
    // deletes empty the list.
    form->BitBtnDel->click();
    EXPECT_EQ(form->ListBoxTimes->selectedItems().value(0)->text(), QStringLiteral("23:59"));
    form->BitBtnDel->click();
    form->BitBtnDel->click();
    EXPECT_EQ(form->ListBoxTimes->count(), 0);
    EXPECT_FALSE(form->BitBtnEdit->isEnabled() || form->BitBtnDel->isEnabled());
    // The list edits are the user's, so ButtonUse is on.
    EXPECT_TRUE(form->ButtonUse->isEnabled());
    // All six queued steps must have been used by the dialogs that opened.
    EXPECT_TRUE(m_dialogs.allPlayed());
}

TEST_F(VorrinDialogTest, TimeDialogOkOnlyForATime)
{
    // The time dialog is built on its own here; no scripted steps are involved.
    TFormSetTime dialog;
    dialog.SetTime(7, 5);
    EXPECT_EQ(dialog.TimeText(), QStringLiteral("07:05"));
    EXPECT_TRUE(dialog.ButtonOk->isEnabled());
    // Clearing the hour leaves no valid value, so Ok turns off; typing 9 restores it, and TimeText
    // pads the hour to 09:05.
    dialog.SpinEditHour->selectAll();
    QTest::keyClick(dialog.SpinEditHour, Qt::Key_Backspace);
    EXPECT_FALSE(dialog.ButtonOk->isEnabled());
    QTest::keyClicks(dialog.SpinEditHour, QStringLiteral("9"));
    EXPECT_TRUE(dialog.ButtonOk->isEnabled());
    EXPECT_EQ(dialog.TimeText(), QStringLiteral("09:05"));
}

TEST_F(VorrinDialogTest, PickersSetTheirFieldsUnlessCancelled)
{
    const auto form = newForm();
    const QString folder = m_dir.path();
    // The picks are answered in click order: the first file pick is cancelled, then daily.dat,
    // then the journal folder, a cancelled temp pick, then folder/tmp.
    m_prompter->texts
        = {std::nullopt, folder + QStringLiteral("/daily.dat"), folder, std::nullopt, folder + QStringLiteral("/tmp")};
    form->ButtonBrowse->click();
    // A cancelled pick leaves the field empty and counts as no change.
    EXPECT_TRUE(form->EditFJob->text().isEmpty());
    EXPECT_FALSE(form->ButtonUse->isEnabled());
    form->ButtonBrowse->click();
    EXPECT_EQ(form->EditFJob->text(), folder + QStringLiteral("/daily.dat"));
    // The file picker was offered a filter that includes *.dat.
    EXPECT_TRUE(m_prompter->files.at(0).filter.contains(QStringLiteral("*.dat")));

    form->ButtonRunDir->click();
    // A picked folder gains a trailing '/', in both the stored hint and the tooltip.
    EXPECT_EQ(form->Settings().Copies.ButtonRunDirHint, folder + u'/');
    EXPECT_EQ(form->ButtonRunDir->toolTip(), folder + u'/');
    // The folder picker's title is sReport, a line break, then the button's text.
    EXPECT_EQ(m_prompter->folders.at(0).title, sReport + u'\n' + form->ButtonRunDir->text());
    form->ButtonTemp->click();
    // Cancelled, EditTemp keeps its loaded /var/tmp/, and the next pick starts there
    // (folders.at(2) is the second temp pick).
    EXPECT_EQ(form->EditTemp->text(), QStringLiteral("/var/tmp/"));
    form->ButtonTemp->click();
    EXPECT_EQ(form->EditTemp->text(), folder + QStringLiteral("/tmp/"));
    EXPECT_EQ(m_prompter->folders.at(2).start, QStringLiteral("/var/tmp/"));

    // Ok stores the settings; the reopened form shows what was written.
    form->ButtonOk->click();
    const auto reopened = newForm();
    EXPECT_EQ(reopened->EditFJob->text(), folder + QStringLiteral("/daily.dat"));
    EXPECT_EQ(reopened->Settings().Copies.ButtonRunDirHint, folder + u'/');
}

// A report folder on an old disk, named in code page 1251, chosen in the
// dialog: Ok stores its bytes as they are, and it comes back as that folder.
TEST_F(VorrinDialogTest, AFolderChosenWithANameInAnotherCodePageIsStoredAsItsBytes)
{
    // Raw bytes are appended to the encoded temp path so the folder name never passes through
    // QString.
    const QByteArray bytes = QFile::encodeName(m_dir.path()) + "/\xCE\xF2\xF7\xE5\xF2\xFB"; // "Отчеты"
    // mkdir takes the bytes as they are; ASSERT stops the test if the folder does not exist.
    ASSERT_EQ(::mkdir(bytes.constData(), 0700), 0);
    // fileNameFromBytes gives a QString that the form can use and that maps back to the same
    // bytes.
    const QString folder = platform::fileNameFromBytes(bytes);
    const auto form = newForm();
    // The first folder pick returns that folder; the second is cancelled.
    m_prompter->texts = {folder, std::nullopt};
    form->ButtonRepDir->click();
    // The tooltip shows each of those bytes as a literal \x escape, followed by the trailing '/'.
    EXPECT_EQ(form->ButtonRepDir->toolTip(), m_dir.path() + QStringLiteral("/\\xCE\\xF2\\xF7\\xE5\\xF2\\xFB/"));
    form->ButtonRepDir->click();
    // A cancelled second pick still starts from the folder chosen before.
    EXPECT_EQ(m_prompter->folders.at(1).start, folder + u'/') << "the next pick starts there";
    form->ButtonOk->click();

    // The raw registry file must hold the bytes unchanged after "ReportDir=s:".
    EXPECT_TRUE(testfiles::readBytes(platform::registryFileName()).contains("ReportDir=s:" + bytes + "/\n"));
    const auto reopened = newForm();
    // Turning the reloaded hint back into bytes must give the original bytes plus '/'.
    EXPECT_EQ(platform::fileNameBytes(reopened->Settings().Copies.ButtonRepDirHint), bytes + '/');
    ::rmdir(bytes.constData()); // Qt cannot see such a name to remove it
}

TEST_F(VorrinDialogTest, ViewersShowTheReportAndTheJournal)
{
    const auto form = newForm();
    // Two CRLF lines give two rows in the viewer; TBClear is enabled and TBSearchA is off.
    testfiles::writeBytes(m_dir.filePath(QStringLiteral("Report.txt")), "first\r\nsecond\r\n");
    m_dialogs.expect(QStringLiteral("FormRep"), [](QDialog &dialog) {
        EXPECT_EQ(dialog.windowTitle(), sReport);
        EXPECT_EQ(dialog.findChild<QListWidget *>(QStringLiteral("ListBoxRep"))->count(), 2);
        EXPECT_TRUE(dialog.findChild<QAction *>(QStringLiteral("TBClear"))->isEnabled());
        EXPECT_FALSE(dialog.findChild<QAction *>(QStringLiteral("TBSearchA"))->isEnabled());
        // Returning Rejected closes the viewer without any action.
        return int(QDialog::Rejected);
    });
    form->ButtonRep->click();

    // An empty journal file opens the viewer with TBPrint off.
    testfiles::writeBytes(m_dir.filePath(QStringLiteral("Vorrin.rep")), "");
    m_dialogs.expect(QStringLiteral("FormRep"), [](QDialog &dialog) {
        EXPECT_EQ(dialog.windowTitle(), sJournal);
        EXPECT_FALSE(dialog.findChild<QAction *>(QStringLiteral("TBPrint"))->isEnabled());
        return int(QDialog::Rejected);
    });
    form->ButtonRun->click();
    EXPECT_TRUE(m_dialogs.allPlayed());

    // A file that cannot be read: a message naming it, no viewer.
    QFile::remove(m_dir.filePath(QStringLiteral("Report.txt")));
    m_prompter->buttons = {PromptButton::Ok};
    // With Report.txt removed, ButtonRep shows a message naming the file; shown() stays at 2, so
    // no third viewer opened.
    form->ButtonRep->click();
    ASSERT_EQ(m_prompter->messages.size(), 1u);
    EXPECT_TRUE(m_prompter->messages[0].text.contains(QStringLiteral("Report.txt")));
    EXPECT_EQ(m_dialogs.shown().size(), 2u);
}

TEST_F(VorrinDialogTest, OneSettingsDialogAcrossTheSuite)
{
    const auto form = newForm();
    m_dialogs.expect(QStringLiteral("FormVorrin"), [](QDialog &dialog) {
        // The title the other program looks for is shown while the dialog is.
        EXPECT_EQ(dialog.windowTitle(), sVorrinHeader);
        // While the dialog is open, a window with that title can be found and the application
        // display name matches it; after it closes, none is found.
        EXPECT_TRUE(platform::findWindow(sVorrinHeader));
        EXPECT_EQ(QApplication::applicationDisplayName(), sVorrinHeader);
        return int(QDialog::Rejected);
    });
    EXPECT_TRUE(OpenSettingsDialog(*form, SettingsProgram::Vorrin));
    EXPECT_FALSE(platform::findWindow(sVorrinHeader));

    // While a window captioned sVorrinHeader exists, opening the settings for Zentavo returns
    // false with a sCloseVorrin message quoting the header.
    platform::MessageWindow schedulersDialog;
    ASSERT_TRUE(schedulersDialog.setCaption(sVorrinHeader));
    m_prompter->buttons = {PromptButton::Ok};
    EXPECT_FALSE(OpenSettingsDialog(*form, SettingsProgram::Zentavo));
    ASSERT_EQ(m_prompter->messages.size(), 1u);
    EXPECT_EQ(m_prompter->messages[0].text,
              sCloseVorrin + QStringLiteral(" \"") + sVorrinHeader + QStringLiteral("\"!"));
    // Only the first dialog was ever shown; the refused call did not open the form.
    EXPECT_EQ(m_dialogs.shown().size(), 1u);
}

// The dialog has the system menu, minimise and close, and the size of its
// contents: no maximise, which window managers offer for any window whose
// size may change. It keeps that size whatever schedule mode shows which
// day panel.
TEST_F(VorrinDialogTest, TheDialogKeepsTheSizeOfItsContentsWithoutMaximise)
{
    const auto form = newForm();
    // Maximise must be absent, while minimise and the system menu stay.
    const Qt::WindowFlags flags = form->windowFlags();
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_TRUE(flags & Qt::WindowSystemMenuHint);
    form->show();
    // Lets the show and layout finish before the size is read.
    QCoreApplication::processEvents();
    const QSize shown = form->size();
    // Equal minimum and maximum sizes fix the window at the size of its contents.
    EXPECT_EQ(form->minimumSize(), shown);
    EXPECT_EQ(form->maximumSize(), shown);
    // Each mode shows a different day panel, or none; the window size must not change with any of
    // them.
    for (QRadioButton *mode : {form->RadioButtonEWeek, form->RadioButtonEMonth, form->RadioButtonRunPC}) {
        mode->click();
        QCoreApplication::processEvents();
        EXPECT_EQ(form->size(), shown) << mode->objectName().toStdString();
    }
    form->hide();
}
