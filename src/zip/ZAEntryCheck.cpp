/*
 * Checks a zip entry against its directory record. LocalHeaderMatches compares the local header
 * with the record. CheckData checks the entry's data. For an encrypted entry, CheckData first
 * decrypts the 12-byte header with a cipher built from the password and tests its check byte. The
 * same cipher object then decrypts the data, so the header must be decrypted first. DataReader
 * passes the data block by block to storedIsWhole, which takes the CRC of the bytes as they are,
 * or to deflatedIsWhole, which takes the CRC of the inflated output.
 */
#include "ZAEntryCheck.h"

#include "zip/DirItem.h"
#include "zip/ZACentralHeader.h"
#include "zip/ZACrypt.h"
#include "zip/ZARecords.h"
#include "zip/ZAStreamIO.h"

#include <zlib.h>

#include <algorithm>
#include <optional>

using namespace zarecords;

namespace {

// Negative window bits make zlib inflate raw deflate data, with no zlib header or trailer, as zip
// entries hold it.
constexpr int RawDeflateWindowBits = -15;
constexpr qsizetype OutputBlock = qsizetype(256) * 1024;
constexpr int EncryptionHeaderSize = 12;

// Owns one z_stream; ready is false when inflateInit2 failed, and only a ready stream is ended,
// once, since copying is deleted.
struct InflateStream {
    z_stream stream{};
    bool ready = false;
    InflateStream() { ready = inflateInit2(&stream, RawDeflateWindowBits) == Z_OK; }
    ~InflateStream()
    {
        if (ready)
            inflateEnd(&stream);
    }
    InflateStream(const InflateStream &) = delete;
    InflateStream &operator=(const InflateStream &) = delete;
};

// The compressed bytes of an entry, block by block, decrypted when the
// entry is encrypted.
class DataReader {
public:
    DataReader(QIODevice &stream, qint64 dataStart, uint64_t size, TZACipher *cipher)
        : m_stream(stream)
        , m_pos(dataStart)
        , m_size(size)
        , m_cipher(cipher)
    {
    }

    // Hands each block to take, which answers false to stop; false when the
    // data ends early or take stopped.
    template <typename Take>
    bool readAll(Take &&take)
    {
        uint64_t done = 0;
        while (done < m_size) {
            // Reads at most CopyBlockSize bytes at a time; only the last block can be shorter than
            // that.
            const qint64 n = qint64(std::min<uint64_t>(m_size - done, uint64_t(zastream::CopyBlockSize)));
            QByteArray block = zastream::readAt(m_stream, m_pos + qint64(done), n);
            // A short read means the file ends before the entry's recorded compressed size.
            if (block.size() != n)
                return false;
            done += uint64_t(n);
            // Blocks are decrypted in file order, one after another, through the one cipher.
            if (m_cipher)
                m_cipher->DecryptBuffer(block.data(), block.size());
            if (!take(block))
                return false;
        }
        return true;
    }

private:
    QIODevice &m_stream;
    qint64 m_pos;
    uint64_t m_size;
    TZACipher *m_cipher;
};

bool storedIsWhole(DataReader &data, uint64_t size, const TDirItem &item)
{
    // Stored data is copied as it is, so its compressed and uncompressed sizes must agree before
    // the CRC is worth computing.
    if (size != item.UncompressedSize)
        return false;
    uLong crc = crc32(0, nullptr, 0);
    const bool read = data.readAll([&](const QByteArray &block) {
        crc = crc32(crc, reinterpret_cast<const Bytef *>(block.constData()), uInt(block.size()));
        return true;
    });
    return read && uint32_t(crc) == item.Crc32;
}

bool deflatedIsWhole(DataReader &data, uint64_t size, const TDirItem &item)
{
    InflateStream inflater;
    // An entry with no compressed bytes cannot hold the end of a deflate stream, so it never
    // passes.
    if (!inflater.ready || size == 0)
        return false;
    z_stream &z = inflater.stream;
    QByteArray output(OutputBlock, Qt::Uninitialized);
    uLong crc = crc32(0, nullptr, 0);
    uint64_t produced = 0;
    bool ended = false;
    const bool read = data.readAll([&](const QByteArray &block) {
        // Bytes after the end of the deflate stream are not the entry's.
        if (ended)
            return true;
        z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(block.constData()));
        z.avail_in = uInt(block.size());
        do {
            z.next_out = reinterpret_cast<Bytef *>(output.data());
            z.avail_out = uInt(output.size());
            const int result = inflate(&z, Z_NO_FLUSH);
            // The output buffer is emptied before each call, so no progress means the input block
            // is used up.
            if (result == Z_BUF_ERROR)
                break; // it needs the next block
            if (result != Z_OK && result != Z_STREAM_END)
                return false;
            const qsizetype made = output.size() - qsizetype(z.avail_out);
            crc = crc32(crc, reinterpret_cast<const Bytef *>(output.constData()), uInt(made));
            produced += uint64_t(made);
            // Stops as soon as the output passes the recorded size, rather than inflating all of
            // an overlong stream.
            if (produced > item.UncompressedSize)
                return false;
            ended = result == Z_STREAM_END;
        } while (!ended && (z.avail_in > 0 || z.avail_out == 0));
        return true;
    });
    // The stream must have reached its end, and both the length and the CRC of the output must
    // match the record.
    return read && ended && produced == item.UncompressedSize && uint32_t(crc) == item.Crc32;
}

// The 12-byte header in front of encrypted data ends with a check byte: the
// CRC's high byte, or the time's when a data descriptor carries the CRC.
bool encryptionHeaderChecks(QIODevice &stream, qint64 dataStart, const TDirItem &item, TZACipher &cipher)
{
    QByteArray header = zastream::readAt(stream, dataStart, EncryptionHeaderSize);
    if (header.size() != EncryptionHeaderSize)
        return false;
    cipher.DecryptBuffer(header.data(), header.size());
    // The check byte is taken from the decrypted header's last byte.
    const uint8_t expected = (item.Flags & FlagDataDescriptor) ? uint8_t(item.ModTime >> 8) : uint8_t(item.Crc32 >> 24);
    return uint8_t(header.at(EncryptionHeaderSize - 1)) == expected;
}

} // namespace

namespace zaentry {

bool LocalHeaderMatches(QIODevice &stream, qint64 pos, uint32_t signature, const TDirItem &item, LocalHeader *header)
{
    const qint64 nameLength = item.EncodedName.size();
    const QByteArray bytes = zastream::readAt(stream, pos, LocalHeaderSize + nameLength);
    LocalHeader read;
    // Fails on a header that does not decode or on a read cut short before the name ends.
    if (!read.decode(bytes.left(LocalHeaderSize)) || bytes.size() != LocalHeaderSize + nameLength)
        return false;
    if (header)
        *header = read;
    if (read.signature != signature || read.nameLength != nameLength || bytes.mid(LocalHeaderSize) != item.EncodedName
        || read.method != item.Method)
        return false;
    // The CRC and sizes then come after the data, so they are not compared here.
    if (read.flags & FlagDataDescriptor)
        return true;
    if (read.crc32 != item.Crc32)
        return false;
    // A size marked as overflowing must be there in the header's Zip64 extra.
    TDirItem sizes;
    // The extra field follows the name; readLocalSizes takes the compressed size from its Zip64
    // record when the header marks it as overflowing.
    const QByteArray extra = zastream::readAt(stream, pos + LocalHeaderSize + nameLength, read.extraLength);
    return extra.size() == read.extraLength && zacentral::readLocalSizes(read, extra, sizes)
        && sizes.CompressedSize == item.CompressedSize;
}

DataCheck CheckData(QIODevice &stream, qint64 dataStart, const TDirItem &item, const QByteArray &password)
{
    // Only stored and deflated data can be inflated and summed here.
    if (item.Method != MethodStored && item.Method != MethodDeflated)
        return DataCheck::Unchecked;
    std::optional<TZACipher> cipher;
    uint64_t size = item.CompressedSize;
    if (item.Flags & FlagEncrypted) {
        // Data too short to hold even the encryption header cannot be whole.
        if (item.CompressedSize < uint64_t(EncryptionHeaderSize))
            return DataCheck::Damaged;
        // A check byte that does not match tells a wrong password as well
        // as damage.
        if (password.isEmpty())
            return DataCheck::Unchecked;
        cipher.emplace(password);
        if (!encryptionHeaderChecks(stream, dataStart, item, *cipher))
            return DataCheck::Unchecked;
        // The header is not part of the data: with CompressedSize 112, the 100 bytes from
        // dataStart + 12 are checked.
        dataStart += EncryptionHeaderSize;
        size -= EncryptionHeaderSize;
    }
    DataReader data(stream, dataStart, size, cipher ? &*cipher : nullptr);
    const bool whole
        = item.Method == MethodStored ? storedIsWhole(data, size, item) : deflatedIsWhole(data, size, item);
    return whole ? DataCheck::Whole : DataCheck::Damaged;
}

} // namespace zaentry
