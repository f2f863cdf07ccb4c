/*
 * Answers questions about the drive that holds a path: how many bytes are free, whether it is a
 * floppy or removable drive, and how the system words a full disk. FreeSpace climbs from the path
 * to the nearest entry that exists and asks the file system holding that folder, through
 * QStorageInfo on Windows and statvfs elsewhere. Removable drives are answered by the installed
 * DriveTypes. By default that is the system one, which asks IsFloppyDrive, and setDriveTypes can
 * swap it.
 */
#include "DriveInfo.h"

#include "platform/InstalledService.h"

#include <QDir>
#include <QFileInfo>

#ifdef Q_OS_WIN
#include <QStorageInfo>

#include <windows.h>
#else
#include "platform/FileNames.h"

#include <cerrno>
#include <sys/statvfs.h>
#endif

namespace platform {

namespace {

class SystemDriveTypes final : public DriveTypes {
public:
    // Qt does not tell removable media apart; only the floppy letters count.
    bool isRemovable(const QString &path) const override { return IsFloppyDrive(path); }
};

using Installed = InstalledService<DriveTypes, SystemDriveTypes>;

} // namespace

std::optional<qint64> FreeSpace(const QString &path)
{
    QFileInfo info(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
    // Climbs one level per pass. For /data/new/x.zip where only /data exists, it goes x.zip, then
    // /data/new, then /data. Reaching a root whose parent is itself, with nothing found, gives
    // nothing.
    while (!info.exists()) {
        const QString parent = info.absolutePath();
        if (parent == info.absoluteFilePath())
            return std::nullopt;
        info = QFileInfo(parent);
    }
    // A file is measured through the folder it lies in.
    const QString folder = info.isDir() ? info.absoluteFilePath() : info.absolutePath();
#ifdef Q_OS_WIN
    const QStorageInfo storage(folder);
    if (!storage.isValid())
        return std::nullopt;
    return storage.bytesAvailable();
#else
    struct statvfs figures {};
    if (::statvfs(fileNameBytes(folder).constData(), &figures) != 0)
        return std::nullopt;
    // f_bavail counts blocks free to unprivileged callers, in f_frsize units, so 1000 blocks of
    // 4096 give 4096000 bytes. Both are widened before multiplying.
    return qint64(figures.f_bavail) * qint64(figures.f_frsize);
#endif
}

bool IsFloppyDrive([[maybe_unused]] const QString &path)
{
#ifdef Q_OS_WIN
    // Only the first two characters count, upper-cased, so "a:\x" is a floppy path.
    const QString drive = path.left(2).toUpper();
    return drive == u"A:" || drive == u"B:";
#else
    return false;
#endif
}

bool IsRemovableDrive(const QString &path)
{
    return Installed::current().isRemovable(path);
}

QString DiskFullReason()
{
#ifdef Q_OS_WIN
    return qt_error_string(ERROR_DISK_FULL);
#else
    return qt_error_string(ENOSPC);
#endif
}

void setDriveTypes(std::unique_ptr<DriveTypes> types)
{
    Installed::install(std::move(types));
}

} // namespace platform
