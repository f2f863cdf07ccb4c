#pragma once

#include "engine/widgets/FZentavo.h"

#include <QStringList>

#include <memory>

namespace platform {
class EndSignals;
}

namespace zentavo {

// The main program's start: the switches over the settings, the main
// window, the job file (offering the editor when none is set) and, for an
// automatic run, its start dialog and worker (see MainProgram). nullptr
// when the program is to end at once: an unknown switch (after the usage
// message), "/?" where nobody can see its help window (after the help on
// standard output), an automatic run that was to close without jobs, or a
// start dialog that was cancelled. exitCode tells the program's result then
// (see MainProgram::ExitStatus).
// endSignals, when given, end the program as MainProgram::EndOnRequest does.
std::unique_ptr<TFormZentavo> StartZentavo(const QStringList &arguments, MainProgram::SettingsLoader loadSettings,
                                           int &exitCode, platform::EndSignals *endSignals = nullptr);

} // namespace zentavo
