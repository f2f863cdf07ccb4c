/*
 * Checked reads, writes, seeks and cuts on a plain device, each raising neWriteFailed on a
 * refusal. The file also holds a block copy that reports progress and a forward search for a
 * 4-byte signature.
 */
#include "ZAStreamIO.h"

#include "platform/SafeSave.h"
#include "zip/ZAByteOrder.h"
#include "zip/ZAExcept.h"

#include <QBuffer>
#include <QDir>
#include <QFileDevice>

#include <algorithm>

namespace zastream {

namespace {
// Bytes read at each step of findForward.
constexpr qint64 SearchWindow = 65535;

// The file a device reads, for a message; empty for one in memory.
QString nameOf(const QIODevice &device)
{
    const auto *file = qobject_cast<const QFileDevice *>(&device);
    return file ? QDir::toNativeSeparators(file->fileName()) : QString();
}
} // namespace

void writeChecked(QIODevice &device, const char *data, qint64 size)
{
    qint64 done = 0;
    while (done < size) {
        const qint64 written = device.write(data + done, size - done);
        if (written <= 0)
            throw EZAException(zaconst::neWriteFailed);
        done += written;
    }
}

QByteArray readAt(QIODevice &device, qint64 pos, qint64 size)
{
    // A negative position or a failed seek gives an empty array; a negative size reads nothing.
    if (pos < 0 || !device.seek(pos))
        return {};
    return device.read(std::max<qint64>(size, 0));
}

void seekChecked(QIODevice &device, qint64 pos)
{
    if (!device.seek(pos))
        throw EZAException(zaconst::neWriteFailed);
}

bool resize(QIODevice &device, qint64 size)
{
    // Buffered bytes are written out before the file is cut.
    if (auto *file = qobject_cast<QFileDevice *>(&device))
        return file->flush() && file->resize(size);
    if (auto *buffer = qobject_cast<QBuffer *>(&device)) {
        // A memory buffer is resized directly and never fails; any device that is neither a file
        // nor a buffer cannot be cut.
        buffer->buffer().resize(size);
        return true;
    }
    return false;
}

void truncate(QIODevice &device, qint64 size)
{
    if (!resize(device, size))
        throw EZAException(zaconst::neWriteFailed);
    seekChecked(device, size);
}

bool syncToDisk(QIODevice &device)
{
    auto *file = qobject_cast<QFileDevice *>(&device);
    // A device that is not a file, such as a buffer in memory, counts as synced.
    return !file || platform::syncFile(*file);
}

qint64 CopyTempFileToDest(QIODevice &source, QIODevice &target, qint64 count,
                          const std::function<bool(qint64, qint64)> &progress)
{
    return copyBlocks(
        source, count, [&](const char *data, qint64 size) { writeChecked(target, data, size); }, progress);
}

qint64 copyBlocks(QIODevice &source, qint64 count, const std::function<void(const char *, qint64)> &write,
                  const std::function<bool(qint64, qint64)> &progress)
{
    // A negative count copies the rest of the source: size 100 at position 30 copies 70.
    const qint64 total = count < 0 ? std::max<qint64>(source.size() - source.pos(), 0) : count;
    // The block is as large as the whole copy when that is smaller than CopyBlockSize.
    QByteArray block(qsizetype(std::min(total, CopyBlockSize)), Qt::Uninitialized);
    qint64 done = 0;
    while (done < total) {
        const qint64 wanted = std::min(total - done, CopyBlockSize);
        const qint64 got = source.read(block.data(), wanted);
        // A source that ends before count bytes were read raises neSourceSizeChanged with the
        // file's name.
        if (got <= 0)
            throw EZAException(zaconst::neSourceSizeChanged, {}, {nameOf(source)});
        write(block.constData(), got);
        done += got;
        // A progress callback that returns true stops the copy; the return value is then smaller
        // than total.
        if (progress && progress(done, total))
            break;
    }
    return done;
}

qint64 findForward(QIODevice &device, qint64 from, uint32_t signature, qint64 minFollowing)
{
    const qint64 size = device.size();
    qint64 windowStart = std::max<qint64>(from, 0);
    while (windowStart + 4 <= size) {
        const QByteArray window = readAt(device, windowStart, SearchWindow);
        if (window.size() < 4)
            return -1;
        for (qsizetype i = 0; i + 4 <= window.size(); ++i) {
            // A match is accepted only when at least minFollowing bytes run from it to the end of
            // the device.
            if (zabytes::get<uint32_t>(window.constData() + i) == signature && size - (windowStart + i) >= minFollowing)
                return windowStart + i;
        }
        // Windows overlap so a signature across their border is not missed.
        windowStart += window.size() - 3;
    }
    return -1;
}

} // namespace zastream
