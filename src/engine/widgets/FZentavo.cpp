/*
 * Builds the main window and acts as the view of its MainProgram. Menu, tool bar and button
 * commands go to the program, and the program calls the view methods on the GUI thread to show the
 * job file, the report lines, the job under way and the gauges. The program is made only after
 * FormCreate, so any view call it makes finds every control built. A one-second timer reads the
 * program's phase to refresh the elapsed time. runStarting and showRunEnded switch the commands,
 * the cursor and the cancel button between running and idle.
 */
#include "FZentavo.h"

#include "engine/ComponentsAbout.h"
#include "engine/widgets/ZetuPause.h"
#include "help/HelpRouter.h"
#include "help/widgets/ProgramHelp.h"
#include "platform/Clock.h"
#include "platform/Paths.h"
#include "platform/Prompter.h"
#include "platform/VersionBlock.h"
#include "platform/widgets/WebPage.h"
#include "report/widgets/JobDescriptionPrinter.h"
#include "report/widgets/ReportLineDelegate.h"
#include "report/widgets/ReportLineHint.h"
#include "report/widgets/ViewRep.h"
#include "settings/widgets/OpenSettings.h"
#include "settings/widgets/VorrinUnit.h"
#include "shared/ConstStr.h"
#include "shared/DurationText.h"
#include "shared/SuiteMessages.h"
#include "shared/ZetuUnit.h"
#include "shared/widgets/FormBuilders.h"
#include "shared/widgets/LocalizeForm.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

namespace zentavo {

namespace {

void showMessage(const QString &title, const QString &text, platform::PromptIcon icon)
{
    // The box has a single OK button and goes through the shared prompter rather than a dialog
    // built here.
    platform::prompter().message({title, text, icon, platform::PromptButton::Ok, {}});
}

QString elapsedText(const QDateTime &since)
{
    // Seconds from since to now, formatted by DurationText. runStarting passes now itself, so the
    // clock starts at 0 seconds.
    return DurationText(since.secsTo(platform::now()));
}

} // namespace

TFormZentavo::TFormZentavo(MainProgram::Start start, MainProgram::SettingsLoader loadSettings,
                           const QString &productTitle)
    : m_jobPrinter(std::make_unique<QPrinter>())
{
    FormCreate();
    // The program gets this window as its MainProgramView and takes over the start data and the
    // settings loader. As the last member it would also be destroyed first, but the destructor
    // resets it explicitly.
    m_program = std::make_unique<MainProgram>(*this, std::move(start), std::move(loadSettings), productTitle);
}

TFormZentavo::~TFormZentavo()
{
    // The worker writes to this window: it ends before the window's parts go.
    m_program.reset();
}

void TFormZentavo::FormCreate()
{
    setObjectName(QStringLiteral("FormZentavo"));
    setWindowTitle(CaptionZentavo);
    createMenus();
    createControls();
    LocalizeForm(this);

    // The labels take the menus' titles after LocalizeForm has translated them, so one translation
    // serves both places; DeleteAmpersand drops the mnemonic marks.
    LabelJob->setText(sJob);
    LabelFile->setText(DeleteAmpersand(FileMenu->title()));
    LabelNameFile->clear();
    GroupBoxRep->setTitle(DeleteAmpersand(ReportMenu->title()));
    BitBtnCancel->setText(sButClose);
    // m_commands.at(3) is FPrint, so the report's Print takes the file Print text. This index
    // depends on the order of m_commands in createMenus.
    RPrint->setText(m_commands.at(3)->text());
    // QMainWindow lays out its parts itself: its size is fixed on the whole.
    forms::singleBorder(this);

    // The clock shows the elapsed time; the end of a run comes from the
    // program itself.
    Timer = new QTimer(this);
    Timer->setObjectName(QStringLiteral("Timer"));
    // 1000 ms makes the elapsed time change once a second. The timer runs for the window's whole
    // life, and TimerTimer decides whether anything is shown.
    Timer->setInterval(1000);
    connect(Timer, &QTimer::timeout, this, &TFormZentavo::TimerTimer);
    Timer->start();
}

void TFormZentavo::createMenus()
{
    // Each command gets an object name, a shortcut and a handler. An empty key sequence {} leaves
    // the action without a shortcut.
    const auto command = [this](QMenu *menu, const QString &name, const QString &text, const QKeySequence &key,
                                void (TFormZentavo::*handler)()) {
        QAction *action = menu->addAction(text);
        action->setObjectName(name);
        action->setShortcut(key);
        connect(action, &QAction::triggered, this, handler);
        return action;
    };
    FileMenu = menuBar()->addMenu(QStringLiteral("&File"));
    FileMenu->setObjectName(QStringLiteral("FileMenu"));
    QAction *FOpen = command(FileMenu, QStringLiteral("FOpen"), QStringLiteral("&Open..."),
                             QKeySequence(Qt::CTRL | Qt::Key_O), &TFormZentavo::TBFOpenClick);
    QAction *FEdit = command(FileMenu, QStringLiteral("FEdit"), QStringLiteral("&Edit..."), QKeySequence(Qt::Key_F2),
                             &TFormZentavo::TBFEditClick);
    FRun = command(FileMenu, QStringLiteral("FRun"), QStringLiteral("&Run"), QKeySequence(Qt::Key_F9),
                   &TFormZentavo::TBFRunClick);
    FPrint = command(FileMenu, QStringLiteral("FPrint"), QStringLiteral("&Print..."), {}, &TFormZentavo::TBFPrintClick);
    FileMenu->addSeparator();
    // Exit goes through close(), so it passes closeEvent and the program's MayClose check just
    // like the window's own close button.
    QAction *FExit = FileMenu->addAction(QStringLiteral("E&xit"));
    FExit->setObjectName(QStringLiteral("FExit"));
    connect(FExit, &QAction::triggered, this, &QWidget::close);

    ReportMenu = menuBar()->addMenu(QStringLiteral("&Report"));
    ReportMenu->setObjectName(QStringLiteral("ReportMenu"));
    QAction *RLoad = command(ReportMenu, QStringLiteral("RLoad"), QStringLiteral("&Load"),
                             QKeySequence(Qt::CTRL | Qt::Key_L), &TFormZentavo::TBRLoadClick);
    RPrint = command(ReportMenu, QStringLiteral("RPrint"), QStringLiteral("&Print..."),
                     QKeySequence(Qt::CTRL | Qt::Key_P), &TFormZentavo::RPrintClick);

    // Options is a bare action on the menu bar, not a menu, so a click opens the settings dialog
    // at once; the same action sits on the tool bar.
    OptionsMenu = menuBar()->addAction(QStringLiteral("&Options"));
    OptionsMenu->setObjectName(QStringLiteral("OptionsMenu"));
    connect(OptionsMenu, &QAction::triggered, this, &TFormZentavo::OptionsMenuClick);

    HelpMenu = menuBar()->addMenu(QStringLiteral("&Help"));
    HelpMenu->setObjectName(QStringLiteral("HelpMenu"));
    QAction *HDoc
        = command(HelpMenu, QStringLiteral("HDoc"), QStringLiteral("&The Zentavo Help"), {}, &TFormZentavo::HDocClick);
    // HPrompt gets no handler here; it is handed to help::InstallHelp below.
    QAction *HPrompt = HelpMenu->addAction(QStringLiteral("&What this such?"));
    HPrompt->setObjectName(QStringLiteral("HPrompt"));
    // HUpdate is not kept in m_commands, so only its menu's enabling governs it.
    command(HelpMenu, QStringLiteral("HUpdate"), QStringLiteral("Check &Update"), {}, &TFormZentavo::HUpdateClick);
    HelpMenu->addSeparator();
    QAction *HAbout
        = command(HelpMenu, QStringLiteral("HAbout"), QStringLiteral("&About..."), {}, &TFormZentavo::HAboutClick);

    FOpen->setIcon(forms::commandIcon(style(), QStyle::SP_DialogOpenButton));
    FRun->setIcon(forms::commandIcon(style(), QStyle::SP_MediaPlay));
    RLoad->setIcon(forms::commandIcon(style(), QStyle::SP_FileDialogDetailedView));
    RPrint->setIcon(forms::commandIcon(style(), QStyle::SP_FileIcon));
    QToolBar *ToolBar = addToolBar(QStringLiteral("ToolBar"));
    ToolBar->setObjectName(QStringLiteral("ToolBar"));
    ToolBar->setMovable(false);
    ToolBar->addActions({FOpen, FEdit, FRun});
    ToolBar->addSeparator();
    ToolBar->addActions({RLoad, RPrint});
    ToolBar->addSeparator();
    ToolBar->addAction(OptionsMenu);
    ToolBar->addSeparator();
    ToolBar->addAction(HPrompt);
    QAction *TBHelp
        = ToolBar->addAction(forms::commandIcon(style(), QStyle::SP_DialogHelpButton), DeleteAmpersand(HDoc->text()));
    TBHelp->setObjectName(QStringLiteral("TBHelp"));
    connect(TBHelp, &QAction::triggered, this, &TFormZentavo::HDocClick);
    HPrompt->setIcon(forms::commandIcon(style(), QStyle::SP_TitleBarContextHelpButton));
    HPrompt->setToolTip(DeleteAmpersand(HPrompt->text()));
    help::InstallHelp(this, 0, HPrompt);

    // The order matters: FormCreate reads index 3 as FPrint and HAboutClick reads the last entry
    // as HAbout. HDoc, HPrompt, HUpdate and TBHelp are left out, so setCommandsEnabled does not
    // switch them one by one.
    m_commands = {FOpen, FEdit, FRun, FPrint, FExit, RLoad, RPrint, OptionsMenu, HAbout};
}

void TFormZentavo::createControls()
{
    auto *central = new QWidget(this);
    auto *grid = new QGridLayout(central);
    LabelFile = new QLabel(central);
    LabelFile->setObjectName(QStringLiteral("LabelFile"));
    LabelNameFile = new QLabel(central);
    LabelNameFile->setObjectName(QStringLiteral("LabelNameFile"));
    QFont bold = LabelNameFile->font();
    bold.setBold(true);
    LabelNameFile->setFont(bold);
    LabelJob = new QLabel(central);
    LabelJob->setObjectName(QStringLiteral("LabelJob"));
    LabelNameJob = new QLabel(central);
    LabelNameJob->setObjectName(QStringLiteral("LabelNameJob"));
    QFont larger = bold;
    // The job name is 1.2 times the bold size: a 10 pt font gives 12 pt.
    larger.setPointSizeF(bold.pointSizeF() * 1.2);
    LabelNameJob->setFont(larger);
    grid->addWidget(LabelFile, 0, 0);
    grid->addWidget(LabelNameFile, 0, 1);
    grid->addWidget(LabelJob, 1, 0);
    grid->addWidget(LabelNameJob, 1, 1);
    grid->setColumnStretch(1, 1);
    grid->setHorizontalSpacing(10);

    GroupBoxRep = new QGroupBox(central);
    GroupBoxRep->setObjectName(QStringLiteral("GroupBoxRep"));
    ListBoxRep = new QListWidget(GroupBoxRep);
    ListBoxRep->setObjectName(QStringLiteral("ListBoxRep"));
    ListBoxRep->setItemDelegate(new ReportLineDelegate(ListBoxRep));
    // Uniform item sizes let the view skip measuring each line, which helps with long reports.
    ListBoxRep->setUniformItemSizes(true);
    ListBoxRep->setMinimumSize(600, 300);
    ReportLineHint::install(ListBoxRep);
    auto *reportLayout = new QVBoxLayout(GroupBoxRep);
    reportLayout->addWidget(ListBoxRep);
    grid->addWidget(GroupBoxRep, 2, 0, 1, 2);

    LabelFiles = new QLabel(central);
    LabelFiles->setObjectName(QStringLiteral("LabelFiles"));
    GaugeFile = new QProgressBar(central);
    GaugeFile->setObjectName(QStringLiteral("GaugeFile"));
    Gauge = new QProgressBar(central);
    Gauge->setObjectName(QStringLiteral("Gauge"));
    BitBtnCancel = new QPushButton(central);
    BitBtnCancel->setObjectName(QStringLiteral("BitBtnCancel"));
    connect(BitBtnCancel, &QPushButton::clicked, this, &TFormZentavo::BitBtnCancelClick);
    grid->addWidget(LabelFiles, 3, 0, 1, 2);
    grid->addWidget(GaugeFile, 4, 0, 1, 2);
    grid->addWidget(Gauge, 5, 0, 1, 2);
    grid->addWidget(BitBtnCancel, 6, 1, Qt::AlignRight);
    setCentralWidget(central);

    // Panel 0 holds the elapsed time, panel 1 the job count or "number/count", and panel 2 the
    // version. Only the last has stretch factor 1, so it takes the rest of the bar.
    const int widths[3] = {100, 100, 50};
    for (int i = 0; i < 3; ++i) {
        StatusPanel[i] = new QLabel(this);
        StatusPanel[i]->setMinimumWidth(widths[i]);
        statusBar()->addWidget(StatusPanel[i], i == 2 ? 1 : 0);
    }
    // Shows "0" until a job file is read. showJobFile then puts the job count here, and showJob
    // puts "number/count" during a run.
    StatusPanel[1]->setText(QStringLiteral("0"));
    statusBar()->setToolTip(QStringLiteral("Process time; number of current job /  jobs quantity"));
    statusBar()->setSizeGripEnabled(false);

    // The report window has no parent, so it is a window of its own, and closeEvent has to close
    // it explicitly.
    m_formRep = std::make_unique<TFormRep>(nullptr);
}

void TFormZentavo::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // Only the first showing: start-up calls the handler once more itself.
    if (!m_firstShowDone) {
        m_firstShowDone = true;
        FormShow();
    }
}

void TFormZentavo::FormShow()
{
    // With no report lines there is nothing to print; showReport enables RPrint again.
    if (ListBoxRep->count() == 0)
        RPrint->setEnabled(false);
    // When the command line asked for help, the CommandLine topic opens together with the window.
    if (m_program && m_program->Request().HelpAsked)
        help::ShowHelpTopic(QStringLiteral("CommandLine"));
    const platform::VersionBlock version = platform::VersionBlock::ofRunningProgram();
    QString versionText;
    // Without a version block the panel is emptied. Otherwise it reads: product name, version,
    // three spaces and the file version in brackets.
    if (!version.isEmpty()) {
        versionText = version.productName() + u' ' + version.productVersion() + QStringLiteral("   [")
            + version.fileVersion() + u']';
    }
    StatusPanel[2]->setText(versionText);
}

void TFormZentavo::TimerTimer()
{
    // The clock moves only while the worker runs or is stopping. In Finishing and Idle the last
    // time stays, after showRunEnded has written the final one.
    const RunState::Phase phase = m_program->Phase();
    if (phase == RunState::Phase::Running || phase == RunState::Phase::Stopping)
        showElapsed();
}

void TFormZentavo::showElapsed()
{
    // RunTime() is the moment the run started, and the panel shows the time since then.
    StatusPanel[0]->setText(elapsedText(m_program->Session().RunTime()));
}

void TFormZentavo::setCommandsEnabled(bool enabled)
{
    // First every command and every top-level menu follow enabled. Then Run and Print are narrowed
    // to a loaded job file, so enabling after a run never offers them without one.
    for (QAction *action : std::as_const(m_commands))
        action->setEnabled(enabled);
    for (QAction *menu : menuBar()->actions())
        menu->setEnabled(enabled);
    // Without a job file there is nothing to run or print.
    FRun->setEnabled(enabled && m_program->JobFileLoaded());
    FPrint->setEnabled(enabled && m_program->JobFileLoaded());
}

void TFormZentavo::BitBtnCancelClick()
{
    m_program->BreakOrClose();
}

void TFormZentavo::closeEvent(QCloseEvent *event)
{
    // When the program refuses, the event is ignored: the window stays open, and neither Closed()
    // nor the report window's close happens.
    if (!m_program->MayClose()) {
        event->ignore();
        return;
    }
    m_program->Closed();
    // The report window has no parent, so it is closed here together with the main window.
    m_formRep->close();
    event->accept();
}

void TFormZentavo::TBFRunClick()
{
    m_program->Run();
}

void TFormZentavo::TBFOpenClick()
{
    const QString current = m_program->Document().path;
    platform::FileRequest request;
    // The dialog opens in the current job file's folder, or in the program's folder when no file
    // is set, with dat as the default suffix.
    request.folder = current.isEmpty() ? platform::programFolder() : platform::folderPart(current);
    request.filter = JobFileFilter();
    request.defaultSuffix = QStringLiteral("dat");
    const std::optional<QString> chosen = platform::prompter().fileName(request);
    // A cancelled dialog gives no value, and nothing changes.
    if (chosen)
        m_program->OpenJobFile(*chosen, sRes.at(1));
}

void TFormZentavo::TBFEditClick()
{
    m_program->EditJobFile();
}

void TFormZentavo::TBFPrintClick()
{
    // The description shows the file as it is now, not as it was last read.
    if (m_program->RereadJobFile())
        PrintJob(*m_jobPrinter, m_program->Document().path, m_program->Document().jobs);
}

void TFormZentavo::TBRLoadClick()
{
    m_program->LoadReport();
}

void TFormZentavo::RPrintClick()
{
    // Prints the program's current lines as a print the user asked for, unlike printReport, which
    // uses the Timer sender.
    m_formRep->setWindowTitle(sReport);
    m_formRep->SetLines(ReportLines());
    m_formRep->BitBtnPrnClick(TFormRep::PrintSender::User);
}

void TFormZentavo::OptionsMenuClick()
{
    // opened is captured by value, so the saver always passes the program the settings the dialog
    // started from along with the edited ones.
    const VorrinSettings opened = m_program->StoredSettings();
    TFormVorrin dialog(opened, this);
    dialog.setSaver([this, opened](VorrinSettings &edited, QString *why) {
        return m_program->SaveSettingsDialog(opened, edited, why);
    });
    dialog.PageControl->setCurrentIndex(1);
    OpenSettingsDialog(dialog, SettingsProgram::Zentavo);
}

void TFormZentavo::HDocClick()
{
    help::ShowHelpContents();
}

void TFormZentavo::HUpdateClick()
{
    platform::OpenProductWebPage(m_program->ProductTitle());
}

void TFormZentavo::HAboutClick()
{
    // m_commands.last() is HAbout, so the box is titled with the About command's text without its
    // ampersand.
    const QString title = DeleteAmpersand(m_commands.last()->text());
    const platform::VersionBlock version = platform::VersionBlock::ofRunningProgram();
    // Without a version block the box still opens, with its title but no text.
    if (version.isEmpty()) {
        showMessage(title, QString(), platform::PromptIcon::Information);
        return;
    }
    QString text = AboutLines(
        version, {AboutPiece::Product, AboutPiece::Description, AboutPiece::FileVersion, AboutPiece::Copyright});
    text += ComponentsAbout();
    showMessage(title, text, platform::PromptIcon::Information);
}

void TFormZentavo::showJobFile(const QString &path, bool read, int jobCount)
{
    m_formRep->SetJobFileName(path);
    // A file that failed to read still gives its path to the report window, but the label shows
    // sNotLoad and Run and Print stay off.
    LabelNameFile->setText(read ? path : sNotLoad);
    StatusPanel[1]->setText(QString::number(jobCount));
    FRun->setEnabled(read);
    FPrint->setEnabled(read);
}

bool TFormZentavo::chooseJobs(TBlocks &jobs, const ZentavoSettings &settings, const QDateTime &requestedAt)
{
    // The job choice dialog has this window as its parent and takes its title.
    return ChooseJobs(this, windowTitle(), jobs, settings, requestedAt);
}

void TFormZentavo::clearReport()
{
    // Also blanks the elapsed-time panel, which stays empty until runStarting writes it.
    StatusPanel[0]->clear();
    ListBoxRep->clear();
}

void TFormZentavo::showReport(const QStringList &lines)
{
    // Replaces the whole list, then enables Report and its Print again, which setCommandsEnabled
    // or FormShow may have turned off.
    ListBoxRep->clear();
    ListBoxRep->addItems(lines);
    ReportMenu->setEnabled(true);
    RPrint->setEnabled(true);
    // The last line becomes current. An empty report skips this, since row count - 1 would be -1.
    if (ListBoxRep->count() > 0)
        ListBoxRep->setCurrentRow(ListBoxRep->count() - 1);
}

void TFormZentavo::showBreaking(bool trimming)
{
    BitBtnCancel->setText(sButBreaking);
    // When the report file is being trimmed, that text appears, and repaint() paints it at once
    // rather than at the event loop's next pass.
    if (trimming) {
        LabelFiles->setText(sResizeReport);
        repaint();
    } else {
        LabelFiles->clear();
    }
}

void TFormZentavo::showRunEnded(int result)
{
    showElapsed();
    unsetCursor();
    setCommandsEnabled(true);
    GaugeFile->setValue(0);
    Gauge->setValue(0);
    BitBtnCancel->setText(sButClose);
    // result picks the button's glyph: 0 apply, 1 warning, 2 critical. Values outside are clamped,
    // so -1 shows apply and 5 shows critical.
    const QStyle::StandardPixmap glyphs[3]
        = {QStyle::SP_DialogApplyButton, QStyle::SP_MessageBoxWarning, QStyle::SP_MessageBoxCritical};
    BitBtnCancel->setIcon(style()->standardIcon(glyphs[std::clamp(result, 0, 2)]));
    // The archive progress in the title is over: the printing and mailing
    // after the run must not show the last job as still under way.
    setWindowTitle(CaptionZentavo);
}

void TFormZentavo::showEditorRunning(bool running)
{
    // The window is painted but drops a click or key meant for it.
    setEnabled(!running);
}

bool TFormZentavo::printReport(const QStringList &lines)
{
    m_formRep->setWindowTitle(sReport);
    m_formRep->SetLines(lines);
    // The same report window prints as in RPrintClick, but with the Timer sender, and its bool
    // result goes back to the program.
    return m_formRep->BitBtnPrnClick(TFormRep::PrintSender::Timer);
}

void TFormZentavo::closeWindow()
{
    close();
}

void TFormZentavo::addReportLine(const QString &line)
{
    ListBoxRep->addItem(line);
    // Each new line scrolls to the bottom, so the newest entry stays in view during a run.
    ListBoxRep->scrollToBottom();
}

void TFormZentavo::runStarting()
{
    // Commands stay off and the button is the break button until showRunEnded restores them. The
    // elapsed panel starts from now, so it shows 0 seconds.
    setCursor(Qt::BusyCursor);
    setCommandsEnabled(false);
    BitBtnCancel->setText(sButBreak);
    BitBtnCancel->setIcon({});
    StatusPanel[0]->setText(elapsedText(platform::now()));
}

void TFormZentavo::showJob(const QString &title, int number, int count)
{
    LabelNameJob->setText(title);
    StatusPanel[1]->setText(QString::number(number) + u'/' + QString::number(count));
}

void TFormZentavo::showArchiveProgress(int percent, const QString &title)
{
    // The title is what task bars show: it carries the progress during the
    // run. The other programs find the window by its message socket, not
    // by its title.
    setWindowTitle(QString::number(percent) + QStringLiteral("% ") + title);
    // The archive progress and the byte progress share Gauge, and both use a 0 to 100 scale.
    Gauge->setMaximum(100);
    Gauge->setValue(percent);
}

void TFormZentavo::setFileGauge(int percent)
{
    GaugeFile->setValue(percent);
}

void TFormZentavo::runEnded()
{
    // Only clears the job name; showRunEnded resets the commands and gauges.
    LabelNameJob->clear();
}

void TFormZentavo::showText(const QString &text)
{
    LabelFiles->setText(text);
}

void TFormZentavo::setGaugeMaximum(qint64 bytes)
{
    // At least 1, so setGaugePosition never divides by zero. The gauge itself stays at 0 to 100,
    // and positions are turned into percent.
    m_gaugeMaximum = std::max<qint64>(1, bytes);
    Gauge->setMaximum(100);
    Gauge->setValue(0);
}

void TFormZentavo::setGaugePosition(qint64 bytes)
{
    // Percent of the byte total, clamped to 0..100: with a maximum of 4000 bytes, 1000 bytes gives
    // 25, and 5000 bytes gives 125, which shows as 100. bytes * 100 is computed in qint64.
    Gauge->setValue(int(std::clamp<qint64>(bytes * 100 / m_gaugeMaximum, 0, 100)));
}

} // namespace zentavo
