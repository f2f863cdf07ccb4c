#include "ZentavoStart.h"

#include "platform/Paths.h"
#include "platform/widgets/WindowPlacement.h"
#include "settings/widgets/JobFileOffer.h"
#include "shared/SuiteMessages.h"
#include "shared/ZetuUnit.h"

namespace zentavo {

std::unique_ptr<TFormZentavo> StartZentavo(const QStringList &arguments, MainProgram::SettingsLoader loadSettings,
                                           int &exitCode)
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
    const bool jobsRead = program.ReadJobFileAtStart([&form] {
        form->show();
        form->raise();
        OfferJobFileEditor(form->windowTitle(), [] {
            return RunProgram(u'"' + platform::siblingProgram(QStringLiteral("Pelvaro")) + u'"', true);
        });
    });
    if (!jobsRead) {
        exitCode = program.ExitStatus();
        return nullptr;
    }
    form->FormShow();
    if (!program.Begin()) {
        // The start dialog of an automatic run was cancelled: no backup ran.
        exitCode = program.ExitStatus();
        return nullptr;
    }
    return form;
}

} // namespace zentavo
