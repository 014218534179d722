#include "storage/rowformat.h"

#include "platform/textfile.h"
#include "reading/cellutf8.h"

#include <QFileDevice>
#include <QIODevice>

namespace storage {

using namespace reading::cellutf8;

RowLineWriter::RowLineWriter(QIODevice &device) : m_device(device) {}

Q_ALWAYS_INLINE char *RowLineWriter::room(qsizetype bytes)
{
    if (bytes > Capacity - m_used) {
        flushBuffer();
        if (bytes > Capacity)
            return nullptr;
    }
    return m_buffer.data() + m_used;
}

void RowLineWriter::appendRow(QStringView column0)
{
    // A reader takes a U+FEFF at the start of the file for a byte-order mark and drops it; a
    // mark written before a first cell that begins with one keeps it.
    const QStringView mark =
        !m_anyRow && column0.startsWith(QChar(0xFEFF)) ? QStringView(u"\uFEFF") : QStringView();
    m_anyRow = true;
    // One look at the buffer for the whole row head: this runs for every row of a book.
    if (char *out =
            m_failed ? nullptr : room((mark.size() + column0.size()) * MaxBytesPerUnit + 2)) {
        if (m_rowOpen)
            *out++ = '\n';
        if (!mark.isEmpty())
            out = encodeUtf8(mark, out);
        out = encodeUtf8(column0, out);
        *out++ = '\t';
        m_used = out - m_buffer.data();
    } else {
        if (m_rowOpen)
            put('\n');
        put(mark);
        put(column0);
        put('\t');
    }
    m_rowOpen = true;
}

void RowLineWriter::setColumn1(qint32 row, QStringView column1)
{
    Q_UNUSED(row); // rows arrive in order, column 1 right after its column 0
    if (char *out = m_failed ? nullptr : room(column1.size() * MaxBytesPerUnit + 1)) {
        out = encodeUtf8(column1, out);
        *out++ = '\n';
        m_used = out - m_buffer.data();
    } else {
        put(column1);
        put('\n');
    }
    m_rowOpen = false;
}

void RowLineWriter::appendLatin1Row(QLatin1StringView column0)
{
    // Latin-1 has no U+FEFF to keep.
    m_anyRow = true;
    if (char *out = m_failed ? nullptr : room(column0.size() * 2 + 2)) {
        if (m_rowOpen)
            *out++ = '\n';
        out = encodeLatin1(column0, out);
        *out++ = '\t';
        m_used = out - m_buffer.data();
    } else {
        if (m_rowOpen)
            put('\n');
        put(QString(column0));
        put('\t');
    }
    m_rowOpen = true;
}

void RowLineWriter::setLatin1Column1(qint32 row, QLatin1StringView column1)
{
    Q_UNUSED(row);
    if (char *out = m_failed ? nullptr : room(column1.size() * 2 + 1)) {
        out = encodeLatin1(column1, out);
        *out++ = '\n';
        m_used = out - m_buffer.data();
    } else {
        put(QString(column1));
        put('\n');
    }
    m_rowOpen = false;
}

bool RowLineWriter::finish()
{
    if (m_rowOpen)
        put('\n');
    m_rowOpen = false;
    flushBuffer();
    if (!m_failed) {
        // A file device keeps its own buffer; its errors only show when it is emptied.
        if (auto *file = qobject_cast<QFileDevice *>(&m_device); file && !file->flush())
            fail();
    }
    return !m_failed;
}

void RowLineWriter::put(char byte)
{
    if (m_used == Capacity)
        flushBuffer();
    m_buffer[m_used++] = byte;
}

void RowLineWriter::put(QStringView text)
{
    if (m_failed)
        return;
    if (char *out = room(text.size() * MaxBytesPerUnit)) {
        m_used = encodeUtf8(text, out) - m_buffer.data();
        return;
    }
    // Longer than any cell; not worth a path of its own.
    if (!platform::writeAll(m_device, text.toUtf8()))
        fail();
}

void RowLineWriter::flushBuffer()
{
    // Short writes go on, so that a full disk is told by the write that fails for it.
    if (m_used > 0 && !m_failed &&
        !platform::writeAll(m_device, QByteArrayView(m_buffer.data(), m_used)))
        fail();
    m_used = 0;
}

void RowLineWriter::fail()
{
    if (!m_failed)
        m_error = m_device.errorString();
    m_failed = true;
}

} // namespace storage
