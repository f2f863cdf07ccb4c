#pragma once

#include "engine/MainProgram.h"
#include "engine/MainProgramView.h"

#include <QMainWindow>

#include <memory>

class QAction;
class QGroupBox;
class QLabel;
class QListWidget;
class QMenu;
class QPrinter;
class QProgressBar;
class QPushButton;
class QTimer;

namespace zentavo {

class TFormRep;

// The main program's window: the job file in use, the job being run, the
// run's report, progress and the commands. It shows its program
// (MainProgram), which owns the jobs, the settings and the runs, and
// forwards the user's commands to it; the worker's calls reach it on the
// GUI thread through the program.
class TFormZentavo final : public QMainWindow, public MainProgramView {
    Q_OBJECT
public:
    // start is what start-up read before the window was made; loadSettings
    // reads the store afresh (at a settings-changed message).
    TFormZentavo(MainProgram::Start start, MainProgram::SettingsLoader loadSettings, const QString &productTitle);
    ~TFormZentavo() override;

    MainProgram &Program() { return *m_program; }
    TFormRep &FormRep() { return *m_formRep; }
    // The printer the job description is printed on.
    QPrinter &JobPrinter() { return *m_jobPrinter; }
    const QStringList &ReportLines() const { return m_program->ReportLines(); }

    // The show handler; start-up calls it once more after the job file was read.
    void FormShow();
    // Every second: the elapsed time of the run under way.
    void TimerTimer();
    // Exit button: stops a run after a question, else closes.
    void BitBtnCancelClick();
    void TBFRunClick();
    void TBFOpenClick();
    void TBFEditClick();
    void TBRLoadClick();
    void RPrintClick();

    QPushButton *BitBtnCancel = nullptr;
    QListWidget *ListBoxRep = nullptr;
    QLabel *LabelNameFile = nullptr;
    QLabel *LabelNameJob = nullptr;
    QLabel *LabelFiles = nullptr;
    QAction *FRun = nullptr;
    QAction *FPrint = nullptr;
    QAction *RPrint = nullptr;

    // MainProgramView, on the GUI thread.
    void showJobFile(const QString &path, bool read, int jobCount) override;
    bool chooseJobs(TBlocks &jobs, const ZentavoSettings &settings, const QDateTime &requestedAt) override;
    void clearReport() override;
    void showReport(const QStringList &lines) override;
    void showBreaking(bool trimming) override;
    void showRunEnded(int result) override;
    void showEditorRunning(bool running) override;
    bool printReport(const QStringList &lines) override;
    void closeWindow() override;
    void addReportLine(const QString &line) override;
    void runStarting() override;
    void showJob(const QString &title, int number, int count) override;
    void showArchiveProgress(int percent, const QString &title) override;
    void setFileGauge(int percent) override;
    void runEnded() override;
    void showText(const QString &text) override;
    void setGaugeMaximum(qint64 bytes) override;
    void setGaugePosition(qint64 bytes) override;

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void FormCreate();
    void createMenus();
    void createControls();
    void TBFPrintClick();
    // The settings dialog edits a copy of the stored settings; its save
    // goes through the program.
    void OptionsMenuClick();
    void HDocClick();
    // The product's web page in the desktop's browser.
    void HUpdateClick();
    void HAboutClick();
    void setCommandsEnabled(bool enabled);
    void showElapsed();

    std::unique_ptr<TFormRep> m_formRep;
    std::unique_ptr<QPrinter> m_jobPrinter;
    bool m_firstShowDone = false;

    QMenu *FileMenu = nullptr;
    QMenu *ReportMenu = nullptr;
    QAction *OptionsMenu = nullptr;
    QMenu *HelpMenu = nullptr;
    QList<QAction *> m_commands;
    QLabel *LabelFile = nullptr;
    QLabel *LabelJob = nullptr;
    QGroupBox *GroupBoxRep = nullptr;
    QProgressBar *GaugeFile = nullptr;
    QProgressBar *Gauge = nullptr;
    QLabel *StatusPanel[3] = {};
    QTimer *Timer = nullptr;
    qint64 m_gaugeMaximum = 100;
    // Last: the program's worker writes to the window's parts.
    std::unique_ptr<MainProgram> m_program;
};

} // namespace zentavo
