#include "sources/ziparchive.h"

#include "sources/bookpieces.h"

#include <QHash>
#include <QIODevice>

#include <libdeflate.h>
#include <quazip/quazip.h>
#include <quazip/unzip.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstring>

namespace sources::zip {

namespace {

// An archive's file read in blocks kept in memory. The archive's reader reads the directory
// and each file's header a few bytes at a time, seeking before each read, and a device
// such as QFile calls the system for every seek and every read after one.
class BlockDevice final : public QIODevice
{
public:
    explicit BlockDevice(QIODevice &device) : m_device(device), m_size(device.size())
    {
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }

    bool isSequential() const override { return false; }
    qint64 size() const override { return m_size; }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        qint64 done = 0;
        qint64 at = pos();
        while (done < maxSize && at < m_size) {
            const qint64 rest = maxSize - done;
            Block *block = blockAt(at);
            if (!block && rest >= BlockSize) {
                // A file's packed bytes, mostly: read as they are.
                if (!m_device.seek(at))
                    break;
                const qint64 count = m_device.read(data + done, rest);
                if (count <= 0)
                    break;
                done += count;
                at += count;
                continue;
            }
            if (!block && !(block = load(at)))
                break;
            const qint64 offset = at - block->start;
            const qint64 count = std::min<qint64>(rest, block->bytes.size() - offset);
            std::memcpy(data + done, block->bytes.constData() + offset, size_t(count));
            done += count;
            at += count;
        }
        return done > 0 || at >= m_size ? done : -1;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    static constexpr qint64 BlockSize = 64 * 1024;
    struct Block
    {
        qint64 start = -1;
        QByteArray bytes;
        quint64 used = 0;
    };

    Block *blockAt(qint64 at)
    {
        for (Block &block : m_blocks) {
            if (block.start >= 0 && at >= block.start && at < block.start + block.bytes.size()) {
                block.used = ++m_uses;
                return &block;
            }
        }
        return nullptr;
    }
    // Reads the block that holds `at` in place of the one used longest ago: the directory's
    // block stays while the files' blocks take turns. Blocks begin at multiples of their
    // size, for the archive's end is looked for a kilobyte at a time from the end back.
    Block *load(qint64 at)
    {
        Block &block =
            *std::min_element(m_blocks.begin(), m_blocks.end(),
                              [](const Block &a, const Block &b) { return a.used < b.used; });
        const qint64 start = at - at % BlockSize;
        block.start = -1;
        block.bytes.resize(qsizetype(std::min(BlockSize, m_size - start)));
        if (!m_device.seek(start) ||
            m_device.read(block.bytes.data(), block.bytes.size()) != block.bytes.size())
            return nullptr;
        block.start = start;
        block.used = ++m_uses;
        return &block;
    }

    QIODevice &m_device;
    const qint64 m_size;
    std::array<Block, 3> m_blocks;
    quint64 m_uses = 0;
};

} // namespace

Inflater::Inflater() : m_inflater(libdeflate_alloc_decompressor()) {}

Inflater::~Inflater()
{
    libdeflate_free_decompressor(m_inflater);
}

Unpacked Inflater::unpack(const PackedFile &file, QByteArray &bytes)
{
    bytes.truncate(0);
    if (file.method == 0) {
        if (file.bytes.size() != file.size)
            return Unpacked::Damaged;
        bytes = file.bytes;
    } else if (file.method == Z_DEFLATED && m_inflater) {
        makeRoom(bytes, qsizetype(file.size));
        bytes.resize(qsizetype(file.size));
        size_t produced = 0;
        const libdeflate_result result = libdeflate_deflate_decompress(
            m_inflater, file.bytes.constData(), size_t(file.bytes.size()), bytes.data(),
            size_t(bytes.size()), &produced);
        if (result != LIBDEFLATE_SUCCESS || qint64(produced) != file.size) {
            bytes.truncate(0);
            return Unpacked::Damaged;
        }
    } else {
        return Unpacked::Damaged;
    }
    if (libdeflate_crc32(0, bytes.constData(), size_t(bytes.size())) != file.crc) {
        bytes.truncate(0);
        return Unpacked::Damaged;
    }
    return Unpacked::Done;
}

struct Archive::Directory
{
    explicit Directory(QIODevice &device) : device(device) {}

    BlockDevice device;
    QuaZip zip;
    QHash<QString, unz64_file_pos> files;
};

Archive::Archive(QIODevice &device) : m_directory(std::make_unique<Directory>(device)) {}

Archive::~Archive() = default;

bool Archive::open()
{
    QuaZip &zip = m_directory->zip;
    zip.setIoDevice(&m_directory->device);
    zip.setFileNameCodec("UTF-8");
    if (!zip.open(QuaZip::mdUnzip))
        return false;
    unzFile handle = zip.getUnzFile();
    QByteArray name;
    for (bool more = zip.goToFirstFile(); more; more = zip.goToNextFile()) {
        unz64_file_pos position;
        unz_file_info64 info;
        if (unzGetFilePos64(handle, &position) != UNZ_OK ||
            unzGetCurrentFileInfo64(handle, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
            return false;
        // The whole name, which may be up to 64 kB: QuaZip's own cuts it at 256 bytes.
        name.resize(qsizetype(info.size_filename));
        if (unzGetCurrentFileInfo64(handle, nullptr, name.data(), uLong(name.size()), nullptr, 0,
                                    nullptr, 0) != UNZ_OK)
            return false;
        // The first of two files of one name is the one taken.
        const QString decoded = QString::fromUtf8(name);
        if (!m_directory->files.contains(decoded))
            m_directory->files.insert(decoded, position);
    }
    return zip.getZipError() == UNZ_OK || zip.getZipError() == UNZ_END_OF_LIST_OF_FILE;
}

bool Archive::contains(const QString &name) const
{
    return m_directory->files.contains(name);
}

Unpacked Archive::read(const QString &name, PackedFile &file, qint64 budget)
{
    // Deflate grows what it cannot shrink by a few bytes in a thousand at most.
    const qint64 maxPacked = budget + budget / 64 + 64 * 1024;
    file.bytes.truncate(0); // its room is kept for the next file
    const auto found = m_directory->files.constFind(name);
    if (found == m_directory->files.constEnd())
        return Unpacked::Missing;
    unzFile handle = m_directory->zip.getUnzFile();
    unz64_file_pos position = *found;
    unz_file_info64 info;
    int level = 0;
    if (unzGoToFilePos64(handle, &position) != UNZ_OK ||
        unzGetCurrentFileInfo64(handle, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
        return Unpacked::Damaged;
    // Encrypted with a password, the old way or with AES: both set the first flag.
    if (info.flag & 1)
        return Unpacked::Protected;
    if (unzOpenCurrentFile2(handle, &file.method, &level, 1) != UNZ_OK)
        return Unpacked::Damaged;
    file.crc = quint32(info.crc);
    const qint64 at = qint64(unzGetCurrentFileZStreamPos64(handle));
    unzCloseCurrentFile(handle);
    if (info.uncompressed_size > quint64(budget) || info.compressed_size > quint64(maxPacked))
        return Unpacked::TooBig;
    file.size = qint64(info.uncompressed_size);
    // The packed bytes in one read, where the archive's own reader takes them a few
    // kilobytes at a time.
    const qint64 packedSize = qint64(info.compressed_size);
    BlockDevice &device = m_directory->device;
    if (at <= 0 || packedSize > device.size() - at || !device.seek(at))
        return Unpacked::Damaged;
    makeRoom(file.bytes, qsizetype(packedSize));
    file.bytes.resize(qsizetype(packedSize));
    if (device.read(file.bytes.data(), packedSize) != packedSize) {
        file.bytes.truncate(0);
        return Unpacked::Damaged;
    }
    return Unpacked::Done;
}

} // namespace sources::zip
