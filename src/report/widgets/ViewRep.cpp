/*
 * A dialog that shows a report or journal file as a list of lines, with toolbar actions to print,
 * clear, find, search again and close. LoadFile reads the file into the list, and Lines reads the
 * list back for printing, searching and saving. Clear only empties the view and marks it cleared.
 * The Close tool, the window's close button and Esc all go through BitBtnExitClick. For a cleared
 * list it asks whether to save, and SaveClearedFile then rewrites the file only through
 * ReportShare::changeAlone. done empties the list, so each LoadFile starts from the file.
 */
#include "ViewRep.h"

#include "platform/VersionBlock.h"
#include "report/ReportFind.h"
#include "report/ReportPrintHeader.h"
#include "report/ReportShare.h"
#include "report/ReportText.h"
#include "report/widgets/ReportLineDelegate.h"
#include "report/widgets/ReportLineHint.h"
#include "report/widgets/ReportPrinter.h"
#include "shared/ConstStr.h"
#include "shared/ZentavoExt.h"
#include "shared/ZetuUnit.h"
#include "shared/widgets/LocalizeForm.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QListWidget>
#include <QPrinter>
#include <QStyle>
#include <QSysInfo>
#include <QToolBar>
#include <QVBoxLayout>

namespace zentavo {

namespace {

// Gives the action the desktop theme's icon, or the style's standard pixmap where the theme has
// none, and names it so it can be found by object name.
QAction *AddTool(QToolBar *bar, const QString &name, const QString &caption, const QString &themeIcon,
                 QStyle::StandardPixmap fallback)
{
    QAction *action = bar->addAction(QIcon::fromTheme(themeIcon, bar->style()->standardIcon(fallback)), caption);
    action->setObjectName(name);
    return action;
}

} // namespace

// The flags give a title bar, system menu and close button, and nothing else in the frame.
TFormRep::TFormRep(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
    , m_printer(std::make_unique<QPrinter>())
{
    setObjectName(QStringLiteral("FormRep"));
    setMinimumSize(400, 290);
    resize(640, 440);

    ToolBar = new QToolBar(this);
    ToolBar->setObjectName(QStringLiteral("ToolBar"));
    ToolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    TBPrint = AddTool(ToolBar, QStringLiteral("TBPrint"), QStringLiteral("Print"), QStringLiteral("document-print"),
                      QStyle::SP_FileDialogDetailedView);
    TBClear = AddTool(ToolBar, QStringLiteral("TBClear"), QStringLiteral("Clear"), QStringLiteral("edit-clear"),
                      QStyle::SP_TrashIcon);
    ToolBar->addSeparator();
    TBSearch = AddTool(ToolBar, QStringLiteral("TBSearch"), QStringLiteral("Find"), QStringLiteral("edit-find"),
                       QStyle::SP_FileDialogContentsView);
    TBSearchA = AddTool(ToolBar, QStringLiteral("TBSearchA"), QStringLiteral("Search again"), QStringLiteral("go-next"),
                        QStyle::SP_ArrowForward);
    ToolBar->addSeparator();
    TBClose = AddTool(ToolBar, QStringLiteral("TBClose"), QStringLiteral("Close"), QStringLiteral("window-close"),
                      QStyle::SP_DialogCloseButton);

    ListBoxRep = new QListWidget(this);
    ListBoxRep->setObjectName(QStringLiteral("ListBoxRep"));
    // With every row the same height, the list does not have to measure each line of a long
    // report.
    ListBoxRep->setUniformItemSizes(true);
    ListBoxRep->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ListBoxRep->setItemDelegate(new ReportLineDelegate(ListBoxRep));
    ReportLineHint::install(ListBoxRep);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->addWidget(ToolBar);
    layout->addWidget(ListBoxRep);

    // The call goes through a lambda so that triggered's checked flag is not passed as the
    // PrintSender. BitBtnPrnClick then runs with its default sender.
    connect(TBPrint, &QAction::triggered, this, [this] { BitBtnPrnClick(); });
    connect(TBClear, &QAction::triggered, this, &TFormRep::BitBtnClearClick);
    connect(TBSearch, &QAction::triggered, this, &TFormRep::BitBtnFindClick);
    // Repeats the stored request m_find from the current row without opening the find box.
    connect(TBSearchA, &QAction::triggered, this, &TFormRep::FindDialogFind);
    connect(TBClose, &QAction::triggered, this, &TFormRep::BitBtnExitClick);

    // The line tools start disabled and stay so until LoadFile brings lines.
    FormCreate();
}

TFormRep::~TFormRep() = default;

void TFormRep::FormCreate()
{
    LocalizeForm(this);
    EnableLineTools(false);
    TBSearchA->setEnabled(false);
}

// Returns false after an error box when the file cannot be read. The title and m_fileName are set
// even then, and the list keeps what it held.
bool TFormRep::LoadFile(const QString &caption, const QString &fileName)
{
    setWindowTitle(caption);
    m_fileName = fileName;
    const std::optional<QStringList> lines = report::ReadReportText(fileName);
    if (!lines) {
        platform::prompter().message(
            {caption, sReadError + u' ' + fileName, platform::PromptIcon::Error, platform::PromptButton::Ok, {}});
        return false;
    }
    SetLines(*lines);
    // A new file neither repeats the previous search nor carries a pending save question.
    TBSearchA->setEnabled(false);
    m_find = {};
    m_cleared = false;
    return true;
}

// The rows as the list holds them now, so after Clear this is empty.
QStringList TFormRep::Lines() const
{
    QStringList lines;
    lines.reserve(ListBoxRep->count());
    for (int row = 0; row < ListBoxRep->count(); ++row)
        lines << ListBoxRep->item(row)->text();
    return lines;
}

void TFormRep::SetLines(const QStringList &lines)
{
    ListBoxRep->clear();
    ListBoxRep->addItems(lines);
    EnableLineTools(!lines.isEmpty());
}

void TFormRep::EnableLineTools(bool hasLines)
{
    TBClear->setEnabled(hasLines);
    TBPrint->setEnabled(hasLines);
    TBSearch->setEnabled(hasLines);
}

// The header is built before the setup box so that it names this window's title, the job file and
// this machine.
bool TFormRep::BitBtnPrnClick(PrintSender sender)
{
    const QString header = report::ReportPrintHeader(platform::VersionBlock::ofRunningProgram(), windowTitle(),
                                                     m_jobFileName, QSysInfo::machineHostName());
    // Reset on every print: the setup box starts from one copy, and an unattended print never
    // repeats a count chosen earlier.
    m_printer->setCopyCount(1);
    // Only a print the user asks for shows the setup box. Cancelling it returns false with nothing
    // printed.
    if (sender == PrintSender::User && !platform::prompter().printSetup(*m_printer))
        return false;
    m_printer->setDocName(GetProductName() + QStringLiteral(": ") + windowTitle());
    if (PrintReport(*m_printer, header, Lines()))
        return true;
    // Unattended printing must not stop the end of a run with a box; its
    // caller reports the failure.
    if (sender == PrintSender::User) {
        // When printing to a file, the error names that file; otherwise it names the printer.
        const QString target
            = m_printer->outputFileName().isEmpty() ? m_printer->printerName() : m_printer->outputFileName();
        platform::prompter().message(
            {windowTitle(), sWriteError + u' ' + target, platform::PromptIcon::Error, platform::PromptButton::Ok, {}});
    }
    return false;
}

// The box opens with the previous text, direction and case. Cancelling it leaves m_find unchanged.
void TFormRep::BitBtnFindClick()
{
    platform::FindRequest request = m_find;
    request.title = DeleteAmpersand(TBSearch->text());
    const std::optional<platform::FindRequest> answer = platform::prompter().find(request);
    if (!answer)
        return;
    m_find = *answer;
    FindDialogFind();
}

// Search again stays enabled even when nothing is found. That case shows a box and leaves the
// current row where it was.
void TFormRep::FindDialogFind()
{
    TBSearchA->setEnabled(true);
    // Searches from the current row in the direction stored in m_find.
    const int found
        = report::FindReportLine(Lines(), ListBoxRep->currentRow(), {m_find.text, m_find.down, m_find.matchCase});
    if (found < 0) {
        const QString text = sString1 + QStringLiteral(" \"") + m_find.text + QStringLiteral("\" ") + sString2;
        platform::prompter().message(
            {QApplication::applicationDisplayName(), text, platform::PromptIcon::None, platform::PromptButton::Ok, {}});
        return;
    }
    ListBoxRep->setCurrentRow(found);
    ListBoxRep->setFocus();
}

// Only the view is emptied. The file changes when the window closes and the user answers Yes.
void TFormRep::BitBtnClearClick()
{
    ListBoxRep->clear();
    m_cleared = true;
    EnableLineTools(false);
    TBSearchA->setEnabled(false);
}

// Cancel keeps the window open, No closes without saving, and Yes saves before closing. The
// dialog's result is Rejected in every case.
void TFormRep::BitBtnExitClick()
{
    if (m_cleared) {
        const platform::PromptButton answer = platform::prompter().message(
            {windowTitle(),
             sQuestionSave,
             platform::PromptIcon::Question,
             platform::PromptButton::Yes | platform::PromptButton::No | platform::PromptButton::Cancel,
             {}});
        if (answer == platform::PromptButton::Cancel)
            return;
        if (answer == platform::PromptButton::Yes)
            SaveClearedFile();
    }
    done(QDialog::Rejected);
}

// written stays false when changeAlone declines, so only a write that ran and failed reports a
// write error. A decline shows the shared-report warning instead, and the file is left untouched.
void TFormRep::SaveClearedFile()
{
    // Written through a temporary file: the old lines stay unless the empty
    // file is complete. A run that writes the report meanwhile would lose
    // every line it adds from then on: the file is kept while one does.
    bool written = false;
    if (!ReportShare::changeAlone(m_fileName, [&] { written = report::WriteReportText(m_fileName, Lines()); })) {
        platform::prompter().message({windowTitle(),
                                      sReportShared + u' ' + m_fileName,
                                      platform::PromptIcon::Warning,
                                      platform::PromptButton::Ok,
                                      {}});
        return;
    }
    if (!written) {
        platform::prompter().message({windowTitle(),
                                      sWriteError + u' ' + m_fileName,
                                      platform::PromptIcon::Error,
                                      platform::PromptButton::Ok,
                                      {}});
    }
}

// Also reached from ExitItemClick's forced close, which skips the save question.
void TFormRep::done(int result)
{
    // Each opening starts from the file again.
    ListBoxRep->clear();
    QDialog::done(result);
}

// Esc asks the same save question as the Close tool instead of closing at once.
void TFormRep::reject()
{
    BitBtnExitClick();
}

// Selecting the last row scrolls the view to the end of the report.
void TFormRep::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (ListBoxRep->count() > 0)
        ListBoxRep->setCurrentRow(ListBoxRep->count() - 1);
    ListBoxRep->setFocus();
}

// Ignoring the event first lets a Cancel answer keep the window open; otherwise done closes it.
void TFormRep::closeEvent(QCloseEvent *event)
{
    // The window's close button asks like the Close tool, so a cleared
    // list is never dropped without the question.
    event->ignore();
    BitBtnExitClick();
}

} // namespace zentavo
