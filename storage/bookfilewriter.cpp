// Writing prepared rows in the row line format, and telling whether a file holds them.
#include "storage/bookfile.h"

#include "platform/messages.h"
#include "platform/textfile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cstring>

#if defined(Q_OS_LINUX)
#include <fcntl.h>
#endif

namespace storage {

namespace {

// Big enough to keep system calls rare, small enough not to matter beside the rows.
constexpr qsizetype PieceSize = 256 * 1024;

constexpr QByteArrayView ByteOrderMark("\xEF\xBB\xBF");

// The rows in the row line format, a piece of whole lines at a time.
class RowLineImage
{
public:
    explicit RowLineImage(const reading::RowStore &rows)
        : m_rows(rows), m_inOrder(rows.isStoredInOrder()), m_text(rows.storedText()),
          m_ends(rows.storedEnds()), m_buffer(PieceSize, Qt::Uninitialized)
    {
        // A first cell that begins with U+FEFF would be read back without it, taken for a
        // byte-order mark; a mark written before it keeps it.
        QByteArray scratch;
        if (rows.cellUtf8(0, 0, scratch).startsWith(ByteOrderMark)) {
            std::memcpy(m_buffer.data(), ByteOrderMark.data(), ByteOrderMark.size());
            m_used = ByteOrderMark.size();
        }
    }

    // The next piece; empty at the end.
    QByteArrayView next()
    {
        const qsizetype rowCount = m_rows.rowCount();
        for (; m_row < rowCount; ++m_row) {
            QByteArrayView column0;
            QByteArrayView column1;
            if (m_inOrder) {
                // Cells are stored one after the other: the row is one run of the text.
                const qsizetype cell = qsizetype(m_row) * 2;
                const qsizetype start = cell == 0 ? 0 : m_ends[cell - 1];
                const qsizetype middle = m_ends[cell];
                column0 = m_text.sliced(start, middle - start);
                column1 = m_text.sliced(middle, m_ends[cell + 1] - middle);
            } else {
                column0 = m_rows.cellUtf8(m_row, 0, m_scratch0);
                column1 = m_rows.cellUtf8(m_row, 1, m_scratch1);
            }
            const qsizetype length = column0.size() + column1.size() + 2;
            if (length > m_buffer.size() - m_used) {
                if (m_used > 0)
                    break;
                // A line longer than a piece comes alone.
                m_buffer.resize(length);
            }
            char *out = m_buffer.data() + m_used;
            if (!column0.isEmpty())
                std::memcpy(out, column0.data(), column0.size());
            out += column0.size();
            *out++ = '\t';
            if (!column1.isEmpty())
                std::memcpy(out, column1.data(), column1.size());
            out += column1.size();
            *out++ = '\n';
            m_used = out - m_buffer.constData();
        }
        return QByteArrayView(m_buffer.constData(), std::exchange(m_used, 0));
    }

private:
    const reading::RowStore &m_rows;
    const bool m_inOrder;
    const QByteArrayView m_text;
    const std::span<const reading::RowStore::CellEnd> m_ends;
    QByteArray m_buffer;
    qsizetype m_used = 0;
    int m_row = 0;
    QByteArray m_scratch0;
    QByteArray m_scratch1;
};

// Reads exactly `size` bytes into `buffer`; false at an earlier end or on failure.
bool readExactly(QFile &file, char *buffer, qsizetype size)
{
    while (size > 0) {
        const qint64 count = file.read(buffer, size);
        if (count <= 0)
            return false;
        buffer += count;
        size -= count;
    }
    return true;
}

// A file is made safe on disk before it replaces the old one, which for a big book means
// waiting for all of it at the end; handing the disk each few megabytes as they are written
// lets it work meanwhile.
class WriteBack
{
public:
    explicit WriteBack(QFileDevice &file) : m_file(file) {}

    void written(qsizetype bytes)
    {
        m_written += bytes;
#if defined(Q_OS_LINUX)
        constexpr qint64 Stretch = 4 << 20;
        if (m_written - m_started >= Stretch && m_file.handle() >= 0) {
            ::sync_file_range(m_file.handle(), m_started, m_written - m_started,
                              SYNC_FILE_RANGE_WRITE);
            m_started = m_written;
        }
#endif
    }

private:
    QFileDevice &m_file;
    qint64 m_written = 0;
    qint64 m_started = 0;
};

} // namespace

QByteArray formatRowLines(const reading::RowStore &rows)
{
    QByteArray result;
    RowLineImage image(rows);
    for (QByteArrayView piece = image.next(); !piece.isEmpty(); piece = image.next())
        result.append(piece);
    return result;
}

bool saveRowLines(const QString &path, const reading::RowStore &rows, QString *error)
{
    const auto fail = [&](const QString &reason) {
        if (error)
            *error = platform::cannotWriteFile(path, reason);
        return false;
    };

    if (QFileInfo(path).isDir())
        return fail(platform::itIsAFolder());
    QSaveFile file(path);
    // Unbuffered, so that every short write is seen: QSaveFile would otherwise take a full
    // disk for success when commit() flushes its buffer.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return fail(file.errorString());

    RowLineImage image(rows);
    WriteBack writeBack(file);
    for (QByteArrayView piece = image.next(); !piece.isEmpty(); piece = image.next()) {
        if (!platform::writeAll(file, piece)) {
            // cancelWriting() would replace the reason with its own.
            const QString reason = file.errorString();
            file.cancelWriting();
            return fail(reason);
        }
        writeBack.written(piece.size());
    }
    if (!file.commit())
        return fail(file.errorString());
    return true;
}

bool holdsRowLines(const QString &path, const reading::RowStore &rows)
{
    QFile file;
    if (platform::openRegularFile(file, path, nullptr,
                                  QIODevice::ReadOnly | QIODevice::Unbuffered) !=
        platform::Opened::Yes)
        return false;
    RowLineImage image(rows);
    QByteArray read(PieceSize, Qt::Uninitialized);
    for (QByteArrayView piece = image.next(); !piece.isEmpty(); piece = image.next()) {
        if (read.size() < piece.size())
            read.resize(piece.size());
        if (!readExactly(file, read.data(), piece.size()) ||
            std::memcmp(read.constData(), piece.data(), piece.size()) != 0)
            return false;
    }
    char more;
    return file.read(&more, 1) == 0;
}

} // namespace storage
