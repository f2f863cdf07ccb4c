#pragma once

#include "platform/FileHandle.h"

#include <QString>

#include <optional>

namespace platform {

// The name of the local socket that shows a caption, as bind and connect
// take it. A socket name holds little more than a hundred bytes; where the
// runtime folder's path is longer, the folder is reached through a
// descriptor of it ("/proc/self/fd/N/..."), held for as long as the name
// lives, so a long XDG_RUNTIME_DIR does not leave the programs deaf.
class SocketName {
public:
    // Nothing when the runtime folder is not usable (why, when given, says
    // so) or the caption is empty.
    static std::optional<SocketName> forCaption(const QString &caption, QString *why = nullptr);

    const QString &path() const { return m_path; }

private:
    SocketName(QString path, FileHandle folder) : m_path(std::move(path)), m_folder(std::move(folder)) {}

    QString m_path;
    FileHandle m_folder;
};

} // namespace platform
