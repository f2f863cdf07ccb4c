/*
 * Default behaviour for a stream that is one file: one volume, no stub and no layout to restore.
 * It also holds the layer that passes reads, writes and seeks straight to a lower device, and the
 * checked operations that turn a refused write, seek or cut into neDiskFull. A failure a layer
 * kept during a write is raised first, so it keeps its own code.
 */
#include "ZAStream.h"

#include "zip/ZAExcept.h"
#include "zip/ZAStreamIO.h"

void TZAStream::KeepTogether(qint64)
{
}

void TZAStream::KeepTogetherWhereTheyFit(qint64)
{
}

bool TZAStream::IsMultiVolume() const
{
    return false;
}

std::pair<uint32_t, qint64> TZAStream::VolumePosition(qint64 pos) const
{
    return {0, pos};
}

qint64 TZAStream::StreamPosition(uint32_t disk, qint64 offset) const
{
    // Only volume 0 exists, so StreamPosition(1, 10) gives -1 and StreamPosition(0, 10) gives 10.
    return disk == 0 ? offset : -1;
}

void TZAStream::Finish()
{
}

qint64 TZAStream::PrefixSize() const
{
    return 0;
}

QStringList TZAStream::VolumeFiles() const
{
    return {};
}

void TZAStream::MarkLayout()
{
}

void TZAStream::RestoreFrom(qint64 position, QIODevice &saved)
{
    // truncate also seeks to position, so the copy below lands right after the cut; saved is
    // rewound and copied whole.
    zastream::truncate(*this, position);
    zastream::seekChecked(saved, 0);
    zastream::CopyTempFileToDest(saved, *this, saved.size());
}

std::exception_ptr TZAStream::TakeFailure()
{
    // The kept failure is cleared as it is taken, so it is raised at most once.
    return std::exchange(m_failure, nullptr);
}

void TZAStream::PassFailureUp(TZAStream &below)
{
    // A layer's own kept failure is replaced only when the layer below has one.
    if (std::exception_ptr failure = below.TakeFailure())
        m_failure = failure;
}

TZAStreamLayer::TZAStreamLayer(std::unique_ptr<QIODevice> below) : m_below(std::move(below))
{
    // Only the read and write bits are taken from below; Unbuffered keeps QIODevice from buffering
    // on top of the lower device.
    QIODevice::open((m_below->openMode() & QIODevice::ReadWrite) | QIODevice::Unbuffered);
}

TZAStreamLayer::~TZAStreamLayer()
{
    // Qualified, so the destructor calls this class's close and not an override.
    TZAStreamLayer::close();
}

void TZAStreamLayer::close()
{
    if (m_below)
        m_below->close();
    QIODevice::close();
}

qint64 TZAStreamLayer::size() const
{
    return m_below->size();
}

bool TZAStreamLayer::seek(qint64 pos)
{
    // A file's seek writes out what it buffered, and may fail as a write.
    if (!m_below->seek(pos)) {
        KeepReason(*m_below);
        return false;
    }
    return QIODevice::seek(pos);
}

// Moving the lower device only when it is elsewhere keeps a file's write
// buffer from being flushed before every write.
bool TZAStreamLayer::placeBelow()
{
    // The lower device is moved only when its position differs from this layer's.
    return m_below->pos() == pos() || m_below->seek(pos());
}

qint64 TZAStreamLayer::readData(char *data, qint64 maxSize)
{
    return placeBelow() ? m_below->read(data, maxSize) : -1;
}

qint64 TZAStreamLayer::writeData(const char *data, qint64 maxSize)
{
    const qint64 written = placeBelow() ? m_below->write(data, maxSize) : -1;
    // A short write, or -1 after a failed seek, copies the lower device's reason so that
    // archiveRefused can report it.
    if (written < maxSize)
        KeepReason(*m_below);
    return written;
}

bool TZADeviceStream::Resize(qint64 size)
{
    if (zastream::resize(Below(), size))
        return true;
    KeepReason(Below());
    return false;
}

bool TZADeviceStream::SyncToDisk()
{
    return zastream::syncToDisk(Below());
}

namespace zastream {

namespace {

// Not one file's failure but the archive's: the run gives up on the first.
[[noreturn]] void archiveRefused(const TZAStream &stream)
{
    throw EZAException(zaconst::neDiskFull, {}, {stream.ShownName(), stream.errorString()});
}

} // namespace

void writeChecked(TZAStream &stream, const char *data, qint64 size)
{
    qint64 done = 0;
    while (done < size) {
        const qint64 written = stream.write(data + done, size - done);
        // The kept failure is checked on every short write; a write that stopped partway with none
        // kept just goes round the loop again.
        if (written < size - done) {
            if (const std::exception_ptr failure = stream.TakeFailure())
                std::rethrow_exception(failure);
        }
        // Zero or -1 with no kept failure is the system's refusal.
        if (written <= 0)
            archiveRefused(stream);
        done += written;
    }
}

void seekChecked(TZAStream &stream, qint64 pos)
{
    if (!stream.seek(pos))
        archiveRefused(stream);
}

void truncate(TZAStream &stream, qint64 size)
{
    if (!stream.Resize(size))
        archiveRefused(stream);
    // The stream is left positioned at the new end.
    seekChecked(stream, size);
}

qint64 CopyTempFileToDest(QIODevice &source, TZAStream &target, qint64 count,
                          const std::function<bool(qint64, qint64)> &progress)
{
    return copyBlocks(
        source, count, [&](const char *data, qint64 size) { writeChecked(target, data, size); }, progress);
}

} // namespace zastream
