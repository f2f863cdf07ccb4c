#include "SocketName.h"

#include "platform/RuntimeFolder.h"

#include <QCryptographicHash>
#include <QFile>

#ifndef Q_OS_WIN
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#endif

namespace platform {

namespace {

// sun_path holds 108 bytes with its end; Qt's access options bind a name
// a few bytes longer first.
constexpr qsizetype MaxSocketPath = 100;
// A longer name in the folder (a translated caption) becomes its hash.
constexpr qsizetype MaxNameInFolder = 60;

// The socket's name in the runtime folder, the same whichever way the
// folder is reached. Percent-encoding keeps it readable and free of "/"; a
// hash cannot be mistaken for it, since "#" is encoded.
QString nameInFolder(const QString &caption)
{
    const QByteArray encoded = caption.toUtf8().toPercentEncoding();
    if (encoded.size() <= MaxNameInFolder)
        return QString::fromLatin1(encoded);
    return u'#' + QString::fromLatin1(QCryptographicHash::hash(caption.toUtf8(), QCryptographicHash::Sha1).toHex());
}

} // namespace

std::optional<SocketName> SocketName::forCaption(const QString &caption, QString *why)
{
    const std::optional<QString> folder = runtimeFolder(why);
    if (!folder || caption.isEmpty())
        return std::nullopt;
    const QString name = nameInFolder(caption);
#ifdef Q_OS_WIN
    // Local servers are named pipes here; the folder only holds the locks.
    return SocketName(QStringLiteral("zentavo-") + qEnvironmentVariable("USERNAME") + u'-' + name, FileHandle());
#else
    const QString direct = *folder + u'/' + name;
    if (QFile::encodeName(direct).size() <= MaxSocketPath)
        return SocketName(direct, FileHandle());
    FileHandle handle(::open(QFile::encodeName(*folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!handle.isOpen()) {
        if (why)
            *why = QStringLiteral("The folder %1 cannot be opened: %2")
                       .arg(*folder, QString::fromLocal8Bit(std::strerror(errno)));
        return std::nullopt;
    }
    const QString viaHandle = QStringLiteral("/proc/self/fd/%1/").arg(handle.native()) + name;
    return SocketName(viaHandle, std::move(handle));
#endif
}

} // namespace platform
