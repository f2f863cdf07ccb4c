#pragma once

#include <QString>

#include <optional>

namespace platform {

// The per-user folder of the programs' sockets and locks. It is created
// with mode 0700 and refused (nothing) when it is a link or another user's,
// since whoever can write in it could stand in for a program of the suite;
// why, when given, then names the folder and the reason.
std::optional<QString> runtimeFolder(QString *why = nullptr);

// Where that folder lies: $XDG_RUNTIME_DIR/zentavo; without that variable
// "zentavo" in the system's runtime folder of the user (systemFolder,
// /run/user/<uid>) when it is there and the user's, else
// .cache/zentavo-runtime in the home folder. Never a name in the shared
// temporary folder: another user could make it first and keep the
// programs from meeting.
QString runtimeFolderPath(const QString &systemFolder);

} // namespace platform
