// Writing prepared rows in the row line format, and telling whether a file holds them.
#include "storage/bookfile.h"
#include "storage/rowlineimage.h"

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

bool needsByteOrderMark(const reading::RowStore &rows)
{
    QByteArray scratch;
    return rows.cellUtf8(0, 0, scratch).startsWith(ByteOrderMark);
}

namespace {

// Copies a cell, most often in two fixed moves of sixteen bytes that overrun it: `out` has the
// room, and `from` has the bytes before `textEnd`. What is overrun is written over next.
Q_ALWAYS_INLINE char *copyCell(char *out, const char *from, qsizetype size, const char *textEnd)
{
    constexpr qsizetype Short = 32;
    if (size <= Short && textEnd - from >= Short)
        std::memcpy(out, from, Short);
    else if (size > 0)
        std::memcpy(out, from, size);
    return out + size;
}

// Room a line needs beyond its own bytes for copyCell()'s overrun.
constexpr qsizetype Overrun = 32;

} // namespace

int appendRowLines(const reading::RowStore &rows, int row, int to, QByteArray &out, qsizetype limit)
{
    to = qMin(to, rows.rowCount());
    qsizetype used = out.size();
    out.resize(qMax(limit, used) + Overrun);
    const qsizetype room = out.size() - Overrun;
    if (rows.isStoredInOrder()) {
        // Cells are stored one after the other: a row is one run of the text.
        const char *const text = rows.storedText().data();
        const char *const textEnd = text + rows.storedText().size();
        const reading::RowStore::CellEnd *const ends = rows.storedEnds().data();
        char *line = out.data() + used;
        for (; row < to; ++row) {
            const qsizetype cell = qsizetype(row) * 2;
            const qsizetype start = cell == 0 ? 0 : ends[cell - 1];
            const qsizetype middle = ends[cell];
            const qsizetype end = ends[cell + 1];
            const qsizetype length = end - start + 2;
            if (length > room - used) {
                if (used > 0)
                    break;
                // A line longer than a piece comes alone.
                out.resize(length + Overrun);
                line = out.data();
            }
            line = copyCell(line, text + start, middle - start, textEnd);
            *line++ = '\t';
            line = copyCell(line, text + middle, end - middle, textEnd);
            *line++ = '\n';
            used += length;
        }
        out.truncate(used);
        return row;
    }
    QByteArray scratch0;
    QByteArray scratch1;
    for (; row < to; ++row) {
        const QByteArrayView column0 = rows.cellUtf8(row, 0, scratch0);
        const QByteArrayView column1 = rows.cellUtf8(row, 1, scratch1);
        const qsizetype length = column0.size() + column1.size() + 2;
        if (length > room - used) {
            if (used > 0)
                break;
            out.resize(length + Overrun);
        }
        char *line = out.data() + used;
        if (!column0.isEmpty())
            std::memcpy(line, column0.data(), column0.size());
        line += column0.size();
        *line++ = '\t';
        if (!column1.isEmpty())
            std::memcpy(line, column1.data(), column1.size());
        line += column1.size();
        *line++ = '\n';
        used += length;
    }
    out.truncate(used);
    return row;
}

namespace {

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
