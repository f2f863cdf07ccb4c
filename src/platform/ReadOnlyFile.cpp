/*
 * Implements the offset reader in two ways. On Unix it uses a raw descriptor, opened once with
 * close-on-exec, checked with fstat and read with pread. Elsewhere it uses an unbuffered QFile
 * that seeks before each read. m_size, set only by a successful constructor, is what makes the
 * file count as open.
 */
#include "ReadOnlyFile.h"

#include <QFile>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace platform {

#ifdef Q_OS_UNIX

ReadOnlyFile::ReadOnlyFile(const QString &path)
{
    // Retries an open that a signal interrupted; any other failure leaves m_fd and m_size at -1.
    do {
        m_fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    } while (m_fd < 0 && errno == EINTR);
    if (m_fd < 0)
        return;
    struct stat info {};
    // A folder opens for reading on Unix, so it is refused here, and m_fd is reset so the
    // destructor does not close it twice.
    if (::fstat(m_fd, &info) != 0 || S_ISDIR(info.st_mode)) {
        ::close(m_fd);
        m_fd = -1;
        return;
    }
    m_size = qint64(info.st_size);
}

ReadOnlyFile::~ReadOnlyFile()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

qint64 ReadOnlyFile::currentSize() const
{
    struct stat info {};
    return m_fd >= 0 && ::fstat(m_fd, &info) == 0 ? qint64(info.st_size) : -1;
}

qint64 ReadOnlyFile::readAt(qint64 offset, char *data, qint64 length)
{
    qint64 done = 0;
    while (m_fd >= 0 && done < length) {
        // pread moves no shared position, and done advances both buffer and offset: for 100 bytes
        // at offset 40, a first read of 60 asks next for 40 at offset 100.
        const ssize_t got = ::pread(m_fd, data + done, size_t(length - done), off_t(offset + done));
        if (got < 0 && errno == EINTR)
            continue;
        // Zero means end of file; any other failure also stops, and the caller sees the short
        // count.
        if (got <= 0)
            break;
        done += got;
    }
    return done;
}

#else

ReadOnlyFile::ReadOnlyFile(const QString &path) : m_file(std::make_unique<QFile>(path))
{
    if (m_file->open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        m_size = m_file->size();
}

ReadOnlyFile::~ReadOnlyFile() = default;

qint64 ReadOnlyFile::currentSize() const
{
    return isOpen() ? m_file->size() : -1;
}

qint64 ReadOnlyFile::readAt(qint64 offset, char *data, qint64 length)
{
    // A failed seek counts as nothing read.
    if (!isOpen() || !m_file->seek(offset))
        return 0;
    qint64 done = 0;
    while (done < length) {
        const qint64 got = m_file->read(data + done, length - done);
        if (got <= 0)
            break;
        done += got;
    }
    return done;
}

#endif

} // namespace platform
