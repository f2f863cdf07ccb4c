/*
 * Builds the editor window (menus, toolbar, job selector, job pages, Ok/Cancel and status bar) and
 * keeps these in step with an EditorDocument that holds the jobs and the current index. Moving to
 * another job goes through selectJob. With check set, it refuses to leave a current job that
 * missingField finds incomplete and brings the missing field to the front instead. The job
 * commands change the document, then refresh the selector and reselect the current job. EnableForm
 * and DisableForm switch the commands on when the first job appears and off when the last one
 * goes. PageUp and PageDown on watched controls step between jobs.
 */
#include "Pelvo.h"

#include "editor/EditorAbout.h"
#include "editor/widgets/ArchivePage.h"
#include "editor/widgets/EditCmdCopy.h"
#include "editor/widgets/EditSource.h"
#include "editor/widgets/JobPages.h"
#include "editor/widgets/PelvoPrint.h"
#include "editor/widgets/UnitSelCmd.h"
#include "help/widgets/ProgramHelp.h"
#include "platform/Paths.h"
#include "platform/Prompter.h"
#include "platform/VersionBlock.h"
#include "shared/ConstStr.h"
#include "shared/ZetuUnit.h"
#include "shared/widgets/FormBuilders.h"
#include "shared/widgets/LocalizeForm.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPrinter>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

namespace pelvo {

using zentavo::DeleteAmpersand;
using zentavo::sEditorHeader;

namespace {

// Message box through the platform prompter with this window's chosen title. The buttons default
// to Ok alone, and the result is the button pressed. The last member is left empty here;
// askDefault fills it with a help action.
platform::PromptButton ask(const QString &title, const QString &text, platform::PromptIcon icon,
                           platform::PromptButtons buttons = platform::PromptButton::Ok)
{
    return platform::prompter().message({title, text, icon, buttons, {}});
}

} // namespace

// m_document is declared before m_context, so it is already built when the context takes its
// reference. The context's hook installs this window as event filter on each control handed to it,
// so PageUp and PageDown also work there.
TFormEditor::TFormEditor(bool haveDefaultDat)
    : m_haveDefaultDat(haveDefaultDat)
    , m_context{m_document, [this](QWidget *control) { control->installEventFilter(this); }}
    , m_formSource(std::make_unique<TFormSource>())
    , m_formSelCmd(std::make_unique<TFormSelCmd>())
    , m_formCopy(std::make_unique<TFormCopy>())
    , m_jobPrinter(std::make_unique<QPrinter>())
{
    // Everything is built in FormCreate, so the pages and actions exist before any caller reaches
    // ReadFDat or the click handlers.
    FormCreate();
}

TFormEditor::~TFormEditor() = default;

void TFormEditor::FormCreate()
{
    setObjectName(QStringLiteral("FormEditor"));
    setWindowTitle(QStringLiteral("Datafile editor"));
    createMenus();
    createControls();
    zentavo::LocalizeForm(this);
    // The three dialogs become children of this window but keep their own window flags, so they
    // stay separate top-level windows instead of being embedded in the form. This runs after
    // LocalizeForm.
    for (QWidget *dialog : std::initializer_list<QWidget *>{m_formSource.get(), m_formSelCmd.get(), m_formCopy.get()})
        dialog->setParent(this, dialog->windowFlags());

    // These steps run after localisation so that they copy or wrap the translated captions, not
    // the built-in ones.
    m_pages->TakeSharedCaptions();
    ArchivePage &archive = *m_pages->Archive;
    // Wraps the localised caption, e.g. "Separator" becomes "('|' - Separator)". FormCreate runs
    // once, from the constructor; running it again would wrap the caption twice.
    archive.LabelSeparator->setText(QStringLiteral("('|' - ") + archive.LabelSeparator->text() + u')');
    LabelJob->setText(zentavo::sJob);
    const std::pair<QAction *, QAction *> popupItems[] = {{PopupNameNew, ENew},
                                                          {PopupNameCopy, ECopy},
                                                          {PopupNamePaste, EPaste},
                                                          {PopupNameDel, EDel},
                                                          {PopupNameRen, ERen}};
    // The selector's popup items repeat the Edit menu captions without the & accelerator marks, so
    // they follow the language chosen.
    for (const auto &[item, command] : popupItems)
        item->setText(DeleteAmpersand(command->text()));
    for (QAction *command : {ENew, ECopy, EPaste, EDel, HDoc})
        command->setToolTip(DeleteAmpersand(command->text()));
    // Starts on the first page with the status line filled for whatever the document holds at this
    // point.
    m_pages->setCurrentIndex(0);
    showStatus();
    zentavo::forms::singleBorder(this);
}

void TFormEditor::createMenus()
{
    // Adds a named action with a shortcut to a menu. A null handler connects nothing, and FExit
    // and HPrompt rely on that.
    const auto command = [this](QMenu *menu, const char *name, const QString &text, const QKeySequence &key,
                                void (TFormEditor::*handler)()) {
        QAction *action = menu->addAction(text);
        action->setObjectName(QLatin1String(name));
        action->setShortcut(key);
        if (handler)
            connect(action, &QAction::triggered, this, handler);
        return action;
    };
    FileMenu = menuBar()->addMenu(QStringLiteral("&File"));
    FileMenu->setObjectName(QStringLiteral("FileMenu"));
    FNew = command(FileMenu, "FNew", QStringLiteral("&New"), QKeySequence(Qt::CTRL | Qt::Key_N),
                   &TFormEditor::FNewClick);
    FOpen = command(FileMenu, "FOpen", QStringLiteral("&Open"), QKeySequence(Qt::CTRL | Qt::Key_O),
                    &TFormEditor::OpenDatFile);
    FileMenu->addSeparator();
    FSave = command(FileMenu, "FSave", QStringLiteral("&Save"), QKeySequence(Qt::CTRL | Qt::Key_S),
                    &TFormEditor::FSaveClick);
    FSaveAss = command(FileMenu, "FSaveAss", QStringLiteral("Save &as..."), {}, &TFormEditor::FSaveAssClick);
    FileMenu->addSeparator();
    FPrint = command(FileMenu, "FPrint", QStringLiteral("&Print"), QKeySequence(Qt::CTRL | Qt::Key_P),
                     &TFormEditor::TBFPrintClick);
    FileMenu->addSeparator();
    FNew->setToolTip(QStringLiteral("New file"));
    FOpen->setToolTip(QStringLiteral("Open file"));
    FSave->setToolTip(QStringLiteral("Save file"));
    FPrint->setToolTip(QStringLiteral("Print file"));
    FExit = command(FileMenu, "FExit", QStringLiteral("E&xit"), {}, nullptr);
    // Exit goes through close(), so closeEvent and its save and default questions still run.
    connect(FExit, &QAction::triggered, this, &QWidget::close);

    EditMenu = menuBar()->addMenu(QStringLiteral("&Edit"));
    EditMenu->setObjectName(QStringLiteral("EditMenu"));
    ENew = command(EditMenu, "ENew", QStringLiteral("&New job"), {}, &TFormEditor::ENewClick);
    ECopy = command(EditMenu, "ECopy", QStringLiteral("&Copy job"), {}, &TFormEditor::ECopyClick);
    EPaste = command(EditMenu, "EPaste", QStringLiteral("&Paste job"), {}, &TFormEditor::EPasteClick);
    EDel = command(EditMenu, "EDel", QStringLiteral("&Delete job"), {}, &TFormEditor::EDelClick);
    EditMenu->addSeparator();
    ERen = command(EditMenu, "ERen", QStringLiteral("&Rename job"), {}, &TFormEditor::ERenClick);

    HelpMenu = menuBar()->addMenu(QStringLiteral("&Help"));
    HelpMenu->setObjectName(QStringLiteral("HelpMenu"));
    HDoc = command(HelpMenu, "HDoc", QStringLiteral("&The Zentavo Help"), {}, &TFormEditor::HDocClick);
    // What's-this mode; the help installed below makes it a check item with Shift+F1.
    HPrompt = command(HelpMenu, "HPrompt", QStringLiteral("&What this such?"), {}, nullptr);
    HAbout = command(HelpMenu, "HAbout", QStringLiteral("&About..."), {}, &TFormEditor::HAboutClick);
    // Paste stays disabled until ECopyClick has put a job into the document.
    EPaste->setEnabled(false);

    QStyle *look = style();
    FNew->setIcon(zentavo::forms::commandIcon(look, QStyle::SP_FileIcon));
    FOpen->setIcon(zentavo::forms::commandIcon(look, QStyle::SP_DialogOpenButton));
    FSave->setIcon(zentavo::forms::commandIcon(look, QStyle::SP_DialogSaveButton));
    FPrint->setIcon(zentavo::forms::commandIcon(look, QStyle::SP_FileDialogDetailedView));
    ENew->setIcon(zentavo::forms::commandIcon(look, QStyle::SP_FileDialogNewFolder));
    ECopy->setIcon(zentavo::forms::commandIcon(look, QStyle::SP_FileLinkIcon));
    EPaste->setIcon(zentavo::forms::commandIcon(look, QStyle::SP_ArrowDown));
    EDel->setIcon(zentavo::forms::commandIcon(look, QStyle::SP_TrashIcon));
    HDoc->setIcon(zentavo::forms::commandIcon(look, QStyle::SP_DialogHelpButton));
    HPrompt->setIcon(zentavo::forms::commandIcon(look, QStyle::SP_TitleBarContextHelpButton));
    // Previous and next exist only on the toolbar. Their enabled state comes from
    // updateNavigation, never from EnableForm.
    TBPrev = new QAction(zentavo::forms::commandIcon(look, QStyle::SP_ArrowBack), QStringLiteral("Previous job"), this);
    TBPrev->setObjectName(QStringLiteral("TBPrev"));
    connect(TBPrev, &QAction::triggered, this, &TFormEditor::PrevBlock);
    TBNext = new QAction(zentavo::forms::commandIcon(look, QStyle::SP_ArrowForward), QStringLiteral("Next job"), this);
    TBNext->setObjectName(QStringLiteral("TBNext"));
    connect(TBNext, &QAction::triggered, this, &TFormEditor::NextBlock);

    QToolBar *ToolBar = addToolBar(QStringLiteral("ToolBar"));
    ToolBar->setObjectName(QStringLiteral("ToolBar"));
    ToolBar->setMovable(false);
    ToolBar->addActions({FNew, FOpen, FSave, FPrint});
    ToolBar->addSeparator();
    ToolBar->addActions({ENew, ECopy, EPaste, EDel, TBPrev, TBNext});
    ToolBar->addSeparator();
    ToolBar->addActions({HPrompt, HDoc});
    // InstallHelp takes HPrompt as the what's-this command, which is why the menu entry had no
    // handler of its own.
    help::InstallHelp(this, 0, HPrompt);
}

void TFormEditor::createControls()
{
    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);
    auto *jobRow = new QHBoxLayout;
    LabelJob = new QLabel(central);
    LabelJob->setObjectName(QStringLiteral("LabelJob"));
    ComboBoxName = new QComboBox(central);
    ComboBoxName->setObjectName(QStringLiteral("ComboBoxName"));
    // The fixed minimum width keeps short names from shrinking the selector.
    ComboBoxName->setMinimumWidth(300);
    // The window has its own size: a long job name is cut in the box (the
    // list shows it whole), never widens the window past the screen.
    ComboBoxName->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    LabelJob->setBuddy(ComboBoxName);
    jobRow->addWidget(LabelJob);
    jobRow->addSpacing(10);
    jobRow->addWidget(ComboBoxName, 1);
    layout->addLayout(jobRow);
    // activated fires only on a user choice, never on the setCurrentIndex calls made by
    // showJobNames or selectJob, so refreshing the selector cannot re-enter here. If the job being
    // left is incomplete, showIncomplete resets the selector to the current job.
    connect(ComboBoxName, &QComboBox::activated, this, [this] { CBNameChange(true); });
    // Lets PageUp and PageDown in the selector step between jobs.
    ComboBoxName->installEventFilter(this);

    // Popup entries are actions on the combo box itself. ActionsContextMenu below shows them on
    // right-click, and FormCreate gives them their texts.
    const auto popupItem = [this](const char *name, void (TFormEditor::*handler)()) {
        auto *item = new QAction(ComboBoxName);
        item->setObjectName(QLatin1String(name));
        connect(item, &QAction::triggered, this, handler);
        ComboBoxName->addAction(item);
        return item;
    };
    PopupNameNew = popupItem("PopupNameNew", &TFormEditor::ENewClick);
    PopupNameCopy = popupItem("PopupNameCopy", &TFormEditor::ECopyClick);
    PopupNamePaste = popupItem("PopupNamePaste", &TFormEditor::EPasteClick);
    PopupNameDel = popupItem("PopupNameDel", &TFormEditor::EDelClick);
    PopupNameRen = popupItem("PopupNameRen", &TFormEditor::ERenClick);
    // The selector's Paste starts disabled like EPaste; ECopyClick enables both together.
    PopupNamePaste->setEnabled(false);
    ComboBoxName->setContextMenuPolicy(Qt::ActionsContextMenu);

    // The pages edit the document through the shared context and open the three dialogs owned by
    // this window.
    m_pages = new TJobPages(m_context, *m_formSource, *m_formSelCmd, *m_formCopy, central);
    m_pages->setMinimumSize(730, 360);
    layout->addWidget(m_pages, 1);

    auto *buttons = new QHBoxLayout;
    ButtonOk = new QPushButton(QStringLiteral("Ok"), central);
    ButtonOk->setObjectName(QStringLiteral("ButtonOk"));
    ButtonCancel = new QPushButton(QStringLiteral("Cancel"), central);
    ButtonCancel->setObjectName(QStringLiteral("ButtonCancel"));
    buttons->addStretch();
    buttons->addWidget(ButtonOk);
    buttons->addWidget(ButtonCancel);
    layout->addLayout(buttons);
    connect(ButtonOk, &QPushButton::clicked, this, &TFormEditor::ButtonOkClick);
    // Cancel is a plain close, so unsaved changes are still caught by FormCloseQuery.
    connect(ButtonCancel, &QPushButton::clicked, this, &QWidget::close);
    ButtonOk->installEventFilter(this);
    ButtonCancel->installEventFilter(this);
    setCentralWidget(central);

    m_status = new QLabel(this);
    statusBar()->setObjectName(QStringLiteral("StatusBar"));
    statusBar()->addWidget(m_status, 1);
    statusBar()->setSizeGripEnabled(false);
}

bool TFormEditor::JobsModified() const
{
    return m_document.modified();
}

QString TFormEditor::StatusText() const
{
    return m_status->text();
}

// Shows the current job as one-based against the total, e.g. current index 2 of 5 jobs gives "3 /
// 5".
void TFormEditor::showStatus()
{
    m_status->setText(QString::number(m_document.current() + 1) + QStringLiteral(" / ")
                      + QString::number(m_document.count()));
}

void TFormEditor::showJobNames()
{
    // Clear and refill so that renamed, added or removed jobs all show. The index set afterwards
    // does not emit activated.
    ComboBoxName->clear();
    ComboBoxName->addItems(m_document.names());
    ComboBoxName->setCurrentIndex(m_document.current());
}

void TFormEditor::updateNavigation()
{
    // The selector's enabled state stands for "the form is enabled", so after DisableForm both
    // arrows stay off whatever the document says.
    const bool enabled = ComboBoxName->isEnabled();
    TBPrev->setEnabled(enabled && m_document.hasPrevious());
    TBNext->setEnabled(enabled && m_document.hasNext());
}

void TFormEditor::setCaptionFromFile()
{
    // The title holds only the file-name part, e.g. a path ending in "jobs.dat" shows "<header> -
    // jobs.dat".
    setWindowTitle(sEditorHeader + QStringLiteral(" - ") + platform::fileNamePart(m_document.fileName()));
}

void TFormEditor::ClearJobs()
{
    ComboBoxName->clear();
    // With the selector empty, ShowJob shows the context's job or empties the pages when there is
    // none.
    m_pages->ShowJob();
    m_status->clear();
}

bool TFormEditor::ReadFDat()
{
    // The controls are emptied and the title is set whether or not the read succeeded, so a failed
    // read leaves an empty form named after the file.
    const bool read = m_document.read();
    ClearJobs();
    setCaptionFromFile();
    if (!read)
        return false;
    showJobNames();
    // Shows the document's own current job without a completeness check, since there is no job
    // being left.
    selectJob(m_document.current(), false);
    // Cleared after the job is shown, so the freshly read jobs count as matching the file.
    m_document.setModified(false);
    return true;
}

void TFormEditor::showJobAt(int index)
{
    // For a different job, switches without checking the one left. For the same job, only the
    // selector is reset, which undoes a user's pick that selectJob refused.
    if (index != m_document.current())
        selectJob(index, false);
    else
        ComboBoxName->setCurrentIndex(index);
}

void TFormEditor::showIncomplete(int index, MissingField field)
{
    showJobAt(index);
    // The page with the missing control is brought to the front before the warning, so the user
    // sees where to type.
    const QString caption = m_pages->ShowMissing(field);
    ask(sEditorHeader, zentavo::sField1 + caption + zentavo::sField2, platform::PromptIcon::Warning);
}

void TFormEditor::showRefusal(const SaveRefusal &refusal)
{
    showJobAt(refusal.job);
    const QString place = m_pages->ShowPlace(refusal.place, refusal.line);
    QString where = QStringLiteral("Job \"%1\"").arg(m_document.names().at(refusal.job));
    if (!place.isEmpty())
        where += QStringLiteral(", ") + place;
    ask(QStringLiteral("The job cannot be saved"), where + QStringLiteral(":\n") + refusal.reason + u'.',
        platform::PromptIcon::Warning);
}

bool TFormEditor::CBNameChange(bool check)
{
    // The selector's index is the target, which after a user's pick is the job chosen. Otherwise
    // it equals the current job, so only the check and refresh happen.
    return selectJob(ComboBoxName->currentIndex(), check);
}

bool TFormEditor::selectJob(int index, bool check)
{
    // Only the job being left is checked, not the target, and only when a current job exists. An
    // empty document never blocks.
    if (check) {
        if (const TBlock *left = m_document.currentBlock()) {
            const MissingField missing = missingField(*left);
            if (missing != MissingField::None) {
                showIncomplete(m_document.current(), missing);
                return false;
            }
        }
    }
    // The index is read back from the document rather than taken from the argument, so the
    // selector, status line and pages all follow whatever the document settled on.
    m_document.setCurrent(index);
    ComboBoxName->setCurrentIndex(m_document.current());
    showStatus();
    m_pages->ShowJob();
    updateNavigation();
    return true;
}

bool TFormEditor::allJobsComplete()
{
    // The current job is checked first so its message wins. The loop then scans every job in order
    // and jumps to the first incomplete one.
    if (!CBNameChange(true))
        return false;
    for (int i = 0; i < m_document.count(); ++i) {
        const MissingField missing = missingField(m_document.blocks()[std::size_t(i)]);
        if (missing != MissingField::None) {
            showIncomplete(i, missing);
            return false;
        }
    }
    return true;
}

void TFormEditor::EnableForm()
{
    // FNew, FOpen, ENew and the paste items are not touched. Paste depends only on an earlier
    // copy, and the arrows are left to updateNavigation.
    for (QAction *command : {FSave, FSaveAss, FPrint, ECopy, EDel, ERen, PopupNameCopy, PopupNameDel, PopupNameRen})
        command->setEnabled(true);
    ComboBoxName->setEnabled(true);
    m_pages->SetJobEnabled(true);
    updateNavigation();
}

void TFormEditor::DisableForm()
{
    for (QAction *command :
         {FSave, FSaveAss, FPrint, ECopy, EDel, ERen, PopupNameCopy, PopupNameDel, PopupNameRen, TBPrev, TBNext})
        command->setEnabled(false);
    // Disabling the selector also keeps updateNavigation from re-enabling the arrows until
    // EnableForm.
    ComboBoxName->setEnabled(false);
    m_pages->SetJobEnabled(false);
}

QString TFormEditor::askJobName(QAction *command, const QString &current)
{
    // The dialog title is the command's caption without its & marks. current pre-fills the input,
    // e.g. the old name for rename.
    const std::optional<QString> answer
        = platform::prompter().input({DeleteAmpersand(command->text()), zentavo::sJob + u':', current});
    // An empty result means cancelled, left blank, or refused by jobNameProblem after a warning.
    // Callers treat every empty result as "do nothing".
    if (!answer || answer->isEmpty())
        return {};
    const QString problem = jobNameProblem(*answer);
    if (!problem.isEmpty()) {
        ask(DeleteAmpersand(command->text()), problem, platform::PromptIcon::Warning);
        return {};
    }
    return *answer;
}

void TFormEditor::ENewClick()
{
    // With jobs present, the one shown must be complete before a new one is added. A refusal shows
    // its missing field and adds nothing.
    if (!m_document.empty() && !CBNameChange(true))
        return;
    const QString name = askJobName(ENew, QString());
    if (name.isEmpty())
        return;
    const bool wasEmpty = m_document.empty();
    m_document.addJob(name);
    // The form is enabled only for the first job; later additions find it enabled already.
    if (wasEmpty)
        EnableForm();
    showJobNames();
    selectJob(m_document.current(), false);
    // A new job starts on the archive page with its name focused, as that field comes first.
    m_pages->FocusArchiveName();
}

void TFormEditor::ECopyClick()
{
    // Only a complete current job can be copied. Once copied, the paste items stay enabled, since
    // nothing in this window disables them again.
    if (!m_document.currentBlock() || !CBNameChange(true))
        return;
    m_document.copyCurrent();
    for (QAction *paste : {EPaste, PopupNamePaste})
        paste->setEnabled(true);
}

void TFormEditor::EPasteClick()
{
    if (!m_document.canPaste())
        return;
    // The job left must be complete too, or it could be saved without its archive or sources.
    if (m_document.currentBlock() && !CBNameChange(true))
        return;
    // Tested before paste changes the count, so the form is enabled exactly when the pasted job is
    // the first one.
    if (m_document.empty())
        EnableForm();
    m_document.paste();
    showJobNames();
    selectJob(m_document.current(), false);
}

void TFormEditor::EDelClick()
{
    if (!m_document.currentBlock())
        return;
    const platform::PromptButton answer
        = ask(zentavo::DeleteAmpersand(EDel->text()), zentavo::sQuestionDelArch + u'\n' + m_document.currentName(),
              platform::PromptIcon::Question, platform::PromptButton::Yes | platform::PromptButton::No);
    if (answer != platform::PromptButton::Yes)
        return;
    m_document.removeCurrent();
    // After removing the last job, the form is emptied and disabled, and the status line is
    // refreshed.
    if (m_document.empty()) {
        ClearJobs();
        DisableForm();
        showStatus();
        return;
    }
    showJobNames();
    selectJob(m_document.current(), false);
}

void TFormEditor::ERenClick()
{
    if (!m_document.currentBlock())
        return;
    const QString name = askJobName(ERen, m_document.currentName());
    // The list is refreshed only when a name was given and the document accepted it. The selector
    // is reset to the current job either way.
    if (!name.isEmpty() && m_document.renameCurrent(name))
        showJobNames();
    ComboBoxName->setCurrentIndex(m_document.current());
}

void TFormEditor::PrevBlock()
{
    // The check means a user cannot step away from an incomplete job.
    if (m_document.hasPrevious())
        selectJob(m_document.current() - 1, true);
}

void TFormEditor::NextBlock()
{
    if (m_document.hasNext())
        selectJob(m_document.current() + 1, true);
}

bool TFormEditor::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // A key is consumed only when there is a job to move to; otherwise the control gets it as
        // usual. It is still consumed when selectJob refuses to leave an incomplete job.
        if (key == Qt::Key_PageUp && m_document.hasPrevious()) {
            PrevBlock();
            return true;
        }
        if (key == Qt::Key_PageDown && m_document.hasNext()) {
            NextBlock();
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void TFormEditor::TBFPrintClick()
{
    // Prints from the document as it stands in the window, including unsaved edits, using the
    // printer this window keeps between calls.
    PrintJobs(*m_jobPrinter, m_document.names(), m_document.blocks(), m_document.fileName());
}

void TFormEditor::HDocClick()
{
    help::ShowHelpTopic(QStringLiteral("EdMainWindow"));
}

void TFormEditor::HAboutClick()
{
    const QString text
        = EditorAboutText(platform::VersionBlock::ofFile(platform::siblingProgram(QStringLiteral("Zentavo"))),
                          platform::VersionBlock::ofRunningProgram());
    ask(DeleteAmpersand(HAbout->text()), text, platform::PromptIcon::Information);
}

} // namespace pelvo
