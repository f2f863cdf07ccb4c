/*
 * Starts the program in order: read the switches, build the window and show it minimized or
 * centred, connect outside end requests, read the job file, call FormShow again and begin the run.
 * A nullptr return with exitCode set means the program ends, and the window goes with its unique
 * pointer.
 */
#include "ZentavoStart.h"

#include "platform/EndSignals.h"
#include "platform/Paths.h"
#include "platform/widgets/WindowPlacement.h"
#include "settings/widgets/JobFileOffer.h"
#include "shared/SuiteMessages.h"
#include "shared/ZetuUnit.h"

namespace zentavo {

std::unique_ptr<TFormZentavo> StartZentavo(const QStringList &arguments, MainProgram::SettingsLoader loadSettings,
                                           int &exitCode, platform::EndSignals *endSignals)
{
    std::optional<MainProgram::Start> start = MainProgram::ReadStart(arguments, loadSettings, exitCode);
    if (!start)
        return nullptr;
    const QString productTitle = GetProductTitle();
    auto form = std::make_unique<TFormZentavo>(std::move(*start), std::move(loadSettings),
                                               productTitle.isEmpty() ? CaptionZentavo : productTitle);
    if (TakeRunMinimizedRequest())
        form->showMinimized();
    else
        platform::ShowCentredOnScreen(*form);
    MainProgram &program = form->Program();
    if (endSignals)
        QObject::connect(endSignals, &platform::EndSignals::endRequested, &program, &MainProgram::EndOnRequest);
    // This callback shows and raises the window before the editor offer, so the offer has a
    // visible owner.
    const bool jobsRead = program.ReadJobFileAtStart([&form] {
        form->show();
        form->raise();
        OfferJobFileEditor(form->windowTitle(), [] {
            return RunProgram(u'"' + platform::siblingProgram(QStringLiteral("Pelvaro")) + u'"', true);
        });
    });
    const auto startEnds = [&] {
        // The exit code is the larger of the program's status and, when an end was requested,
        // ExitJobFailed.
        exitCode = std::max(program.ExitStatus(), program.EndRequested() ? MainProgram::ExitJobFailed : 0);
        return nullptr;
    };
    if (!jobsRead || program.EndRequested())
        return startEnds();
    form->FormShow();
    // The start dialog of an automatic run was cancelled: no backup ran.
    if (!program.Begin() || program.EndRequested())
        return startEnds();
    return form;
}

} // namespace zentavo
