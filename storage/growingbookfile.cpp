/*
 * Writes a book file while it is still being built. The building thread appends finished rows in
 * the row line format to m_piece, and when appendRowLines stops short of `to` it hands the piece
 * to Writer, whose own thread writes pieces in order to a QSaveFile. Written pieces come back
 * through `spare`, so their memory is reused. The queue, `spare`, `ending` and `error` are shared
 * under Writer's mutex. commit() hands over the last piece, waits for the thread and only then
 * puts the file in place, while the destructor throws everything away.
 */
#include "storage/growingbookfile.h"

#include "platform/messages.h"
#include "storage/rowlineimage.h"

#include <QFileInfo>
#include <QSaveFile>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include <cerrno>
#include <unistd.h>

#if defined(Q_OS_LINUX)
#include <fcntl.h>
#endif

namespace storage {

namespace {

// Pieces go to the writing thread this big: handing over smaller ones costs more than the
// writes they spare the building thread.
constexpr qsizetype HandOverBytes = 1 << 20;

} // namespace

struct GrowingBookFile::Writer
{
    QSaveFile file;
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<QByteArray> pieces; // to be written, in order
    std::vector<QByteArray> spare; // written, for the next pieces
    bool ending = false;
    QString error; // once set, nothing more is written
    std::thread thread;

    explicit Writer(const QString &path) : file(path) {}

    void run()
    {
        const int fd = file.handle();
        qint64 written = 0;
        qint64 handed = 0; // to the disk's own writing
        for (;;) {
            QByteArray piece;
            {
                std::unique_lock lock(mutex);
                // The thread returns only when ending is set and the queue is empty, so every
                // piece handed over before end() is still written.
                changed.wait(lock, [this] { return ending || !pieces.empty(); });
                if (pieces.empty())
                    return;
                piece = std::move(pieces.front());
                pieces.pop_front();
                // After an error, the rest of the queue is taken off and dropped without writing;
                // the destructor relies on this to skip what is queued.
                if (!error.isEmpty())
                    continue;
            }
            const QString failure = writeAll(fd, piece);
            written += piece.size();
#if defined(Q_OS_LINUX)
            // The file is made safe on disk before it replaces the old one: the disk can work
            // at it meanwhile.
            if (written - handed >= 4 * HandOverBytes) {
                ::sync_file_range(fd, handed, written - handed, SYNC_FILE_RANGE_WRITE);
                handed = written;
            }
#endif
            std::lock_guard lock(mutex);
            if (!failure.isEmpty())
                error = failure;
            piece.resize(0); // its room kept
            spare.push_back(std::move(piece));
        }
    }

    static QString writeAll(int fd, QByteArrayView bytes)
    {
        while (!bytes.isEmpty()) {
            const ssize_t count = ::write(fd, bytes.data(), size_t(bytes.size()));
            if (count < 0 && errno == EINTR)
                continue;
            // A write of zero bytes is taken as a full disk, since retrying it could loop forever.
            if (count <= 0)
                return qt_error_string(count < 0 ? errno : ENOSPC);
            // A partial write goes on with the rest: if 600000 of a 1048576-byte piece are
            // written, the next try writes the other 448576.
            bytes = bytes.sliced(count);
        }
        return {};
    }

    // Takes the caller's piece and gives back a spare buffer when there is one, so the building
    // thread rarely allocates.
    void hand(QByteArray &piece)
    {
        {
            std::lock_guard lock(mutex);
            pieces.push_back(std::move(piece));
            if (!spare.empty()) {
                piece = std::move(spare.back());
                spare.pop_back();
            }
        }
        changed.notify_one();
    }

    // Waits for the thread to write what it was given; the reason it failed, if it did.
    QString end()
    {
        // The join check lets end() be called again safely, and then it only returns the error.
        if (thread.joinable()) {
            {
                std::lock_guard lock(mutex);
                ending = true;
            }
            changed.notify_one();
            thread.join();
        }
        return error;
    }
};

GrowingBookFile::GrowingBookFile(const QString &path) : m_path(path)
{
    if (QFileInfo(path).isDir()) {
        m_openError = platform::itIsAFolder();
        return;
    }
    auto writer = std::make_unique<Writer>(path);
    // Unbuffered, because run() writes to the raw handle with ::write, and buffered data in the
    // QSaveFile would come out of order.
    if (!writer->file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        m_openError = writer->file.errorString();
        return;
    }
    writer->thread = std::thread([w = writer.get()] { w->run(); });
    m_writer = std::move(writer);
    m_piece.reserve(HandOverBytes);
}

GrowingBookFile::~GrowingBookFile()
{
    if (m_writer) {
        {
            // What is still queued need not be written.
            std::lock_guard lock(m_writer->mutex);
            // Setting an error before end() makes the thread drop the queued pieces instead of
            // writing them.
            m_writer->error = QStringLiteral("given up");
        }
        m_writer->end();
        m_writer->file.cancelWriting();
    }
}

bool GrowingBookFile::ok() const
{
    if (!m_writer)
        return false;
    std::lock_guard lock(m_writer->mutex);
    return m_writer->error.isEmpty();
}

void GrowingBookFile::rowsFinished(const reading::RowStore &rows, int to)
{
    if (!m_writer)
        return;
    // The byte order mark goes only at the very start, before any row is written.
    if (m_rows == 0 && to > 0 && needsByteOrderMark(rows))
        m_piece.append(ByteOrderMark);
    // For example, with `to` = 1000, if the piece fills up at row 400 it is handed over and
    // filling goes on from row 400.
    while (m_rows < to) {
        m_rows = appendRowLines(rows, m_rows, to, m_piece, HandOverBytes);
        if (m_rows < to)
            m_writer->hand(m_piece);
    }
    // The store's text address and size are kept so that holdsAllOf can tell whether the store was
    // replaced or changed.
    m_text = rows.storedText().data();
    m_textSize = rows.storedText().size();
}

bool GrowingBookFile::holdsAllOf(const reading::RowStore &rows) const
{
    return m_writer && rows.rowCount() == m_rows && rows.isStoredInOrder() &&
           rows.storedText().data() == m_text && rows.storedText().size() == m_textSize;
}

bool GrowingBookFile::commit(QString *error)
{
    const auto fail = [&](const QString &reason) {
        if (error)
            *error = platform::cannotWriteFile(m_path, reason);
        return false;
    };
    if (!m_writer)
        return fail(m_openError);
    if (!m_piece.isEmpty())
        m_writer->hand(m_piece);
    // After this, m_writer is null, so rowsFinished does nothing, ok() returns false and the
    // destructor leaves the file alone.
    const std::unique_ptr<Writer> writer = std::move(m_writer);
    if (const QString reason = writer->end(); !reason.isEmpty()) {
        writer->file.cancelWriting();
        return fail(reason);
    }
    if (!writer->file.commit())
        return fail(writer->file.errorString());
    return true;
}

} // namespace storage
