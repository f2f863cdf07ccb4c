/*
 * Finds and prepares the per-user folder for sockets and locks. runtimeFolder takes its path from
 * runtimeFolderPath and creates it. It then checks with lstat that the path is a real folder owned
 * by the effective user, and narrows group or other access to 0700. Each refusal goes through
 * refused, which fills why when given.
 */
#include "RuntimeFolder.h"

#include <QDir>
#include <QFile>

#ifndef Q_OS_WIN
#include <cerrno>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>
#endif

namespace platform {

namespace {

// Always returns nothing, so callers can return its result directly.
std::optional<QString> refused(QString *why, const QString &folder, const QString &reason)
{
    if (why)
        *why = QStringLiteral("The folder %1 cannot be used: %2").arg(QDir::toNativeSeparators(folder), reason);
    return std::nullopt;
}

} // namespace

#ifdef Q_OS_WIN
std::optional<QString> runtimeFolder(QString *why)
{
    // The argument is unused on Windows.
    const QString folder = runtimeFolderPath({});
    if (!QDir().mkpath(folder))
        return refused(why, folder, QStringLiteral("it cannot be made"));
    return folder;
}
QString runtimeFolderPath(const QString &)
{
    return QDir::tempPath() + QStringLiteral("/zentavo");
}
#else
QString runtimeFolderPath(const QString &systemFolder)
{
    const QString base = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!base.isEmpty())
        return base + QStringLiteral("/zentavo");
    struct stat info {};
    // lstat does not follow links, so a link to a folder fails S_ISDIR and the home cache is used
    // instead.
    if (lstat(QFile::encodeName(systemFolder).constData(), &info) == 0 && S_ISDIR(info.st_mode)
        && info.st_uid == geteuid())
        return systemFolder + QStringLiteral("/zentavo");
    const QString cache = QDir::homePath() + QStringLiteral("/.cache");
    // A failure here goes unchecked; the mkdir in runtimeFolder then reports it.
    QDir().mkpath(cache);
    return cache + QStringLiteral("/zentavo-runtime");
}

std::optional<QString> runtimeFolder(QString *why)
{
    const QString folder = runtimeFolderPath(QStringLiteral("/run/user/") + QString::number(geteuid()));
    const QByteArray path = QFile::encodeName(folder);
    const auto systemReason = [] { return QString::fromLocal8Bit(std::strerror(errno)); };
    // EEXIST is accepted because the folder normally remains from earlier runs; the checks below
    // decide whether it may be used.
    if (mkdir(path.constData(), S_IRWXU) != 0 && errno != EEXIST)
        return refused(why, folder, systemReason());
    struct stat info {};
    if (lstat(path.constData(), &info) != 0)
        return refused(why, folder, systemReason());
    if (!S_ISDIR(info.st_mode))
        return refused(why, folder, QStringLiteral("it is not a folder"));
    if (info.st_uid != geteuid())
        return refused(why, folder, QStringLiteral("it belongs to another user"));
    // Extra access is removed rather than refused, e.g. mode 0755 becomes 0700; only a failing
    // chmod refuses the folder.
    if ((info.st_mode & (S_IRWXG | S_IRWXO)) != 0 && chmod(path.constData(), S_IRWXU) != 0)
        return refused(why, folder, systemReason());
    return folder;
}
#endif

} // namespace platform
