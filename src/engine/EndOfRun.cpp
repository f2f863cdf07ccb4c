#include "EndOfRun.h"

#include "report/ReportFilters.h"

#include <exception>

bool FilterReport(QStringList &lines, const FinishedRun &run)
{
    QStringList summary = lines;
    if (run.settings.CheckBoxASumRep)
        report::SumRep(summary, run.enabledStatuses.size());
    if (!run.settings.CheckBoxAOnlyErrors) {
        lines = summary;
        return true;
    }
    if (!report::OnlyErrorsRep(lines, run.enabledStatuses, run.overallResult))
        return false;
    // Both cuts: the failed sections, then the summary of the whole run
    // (the errors-only cut has removed the summary the other cut looks for).
    if (run.settings.CheckBoxASumRep)
        lines += summary;
    return true;
}

void FinishAutomaticRun(const FinishedRun &run, EndOfRunActions &actions)
{
    const RunSettings &settings = run.settings;
    if (!run.autoRun || !settings.CheckBoxAClose)
        return;
    if (settings.CheckBoxAPrint) {
        QStringList lines = run.reportLines;
        if (FilterReport(lines, run)) {
            const QString notPrinted = QStringLiteral("The report of the run was not printed");
            try {
                if (!actions.printReport(lines))
                    actions.tellFailure(notPrinted);
            } catch (const std::exception &failure) {
                actions.tellFailure(notPrinted + QStringLiteral(": ") + QString::fromLocal8Bit(failure.what()));
            }
        }
    }
    if (settings.CheckBoxASend) {
        QStringList lines = run.reportLines;
        if (FilterReport(lines, run))
            actions.mailReport(lines, run.overallResult);
    }
    // The machine stays on, rightly, but whoever expected it off must learn why.
    if (settings.CheckBoxAPower && !actions.powerOff())
        actions.tellFailure(QStringLiteral("The computer was not switched off: the system refused it"));
    actions.closeWindow();
}
