#include "platform/textfile.h"

#include "platform/messages.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

void setWriteError(QString *error, const QString &path, const QString &reason)
{
    if (error)
        *error = cannotWriteFile(path, reason);
}

} // namespace

Opened openRegularFile(QFile &file, const QString &path, QString *reason, QIODevice::OpenMode mode,
                       bool create)
{
    const auto failed = [reason](const QString &why) {
        if (reason)
            *reason = why;
        return Opened::Failed;
    };
    int flags = O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (create ? O_CREAT : 0);
    if (mode & QIODevice::Append) {
        flags |= O_APPEND;
        mode |= QIODevice::ReadWrite;
    }
    flags |= mode & QIODevice::WriteOnly ? O_RDWR : O_RDONLY;
    // Non-blocking, so that opening a FIFO returns at once; what was opened is then looked
    // at, not the name, which could have changed in between.
    const int fd = ::open(QFile::encodeName(path).constData(), flags, 0666);
    if (fd < 0) {
        const int error = errno;
        // ENOTDIR: a file stands where a folder of the path should be, so no such file is.
        if (error == ENOENT || error == ENOTDIR)
            return Opened::Missing;
        if (error == EISDIR)
            return failed(itIsAFolder());
        // What a socket answers: it is no file to open at all.
        if (error == ENXIO)
            return failed(itIsNotARegularFile());
        return failed(qt_error_string(error));
    }
    struct stat status = {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        const int error = errno;
        ::close(fd);
        if (S_ISDIR(status.st_mode))
            return failed(itIsAFolder());
        return failed(status.st_mode != 0 ? itIsNotARegularFile() : qt_error_string(error));
    }
    // Reads and writes of a regular file never wait, so blocking mode changes nothing but is
    // what QFile expects.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    if (!file.open(fd, mode, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return failed(file.errorString());
    }
    return Opened::Yes;
}

ReadAll readAllUpTo(QIODevice &device, qint64 limit, QByteArray &bytes)
{
    constexpr qint64 Piece = 1 << 20;
    const qint64 start = bytes.size();
    for (;;) {
        const qint64 room = std::min(Piece, limit - (bytes.size() - start) + 1);
        const qsizetype before = bytes.size();
        // Doubling as it grows, so that a long read copies what it holds only a few times.
        if (bytes.capacity() < before + room)
            bytes.reserve(std::max<qsizetype>(
                before + room, std::min<qint64>(2 * bytes.capacity(), start + limit + 1)));
        bytes.resize(before + room);
        const qint64 count = device.read(bytes.data() + before, room);
        bytes.truncate(before + std::max<qint64>(count, 0));
        if (count < 0)
            return ReadAll::Failed;
        if (bytes.size() - start > limit)
            return ReadAll::TooLarge;
        if (count == 0)
            return ReadAll::Whole;
    }
}

bool writeFile(const QString &path, QByteArrayView bytes, QString *error)
{
    if (QFileInfo(path).isDir()) {
        setWriteError(error, path, itIsAFolder());
        return false;
    }
    QSaveFile file(path);
    // Unbuffered and in a loop, because QFileDevice takes a short write (a full disk) for
    // success, and its buffer would drop the rest unnoticed when commit() flushes it.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        setWriteError(error, path, file.errorString());
        return false;
    }
    if (!writeAll(file, bytes)) {
        // cancelWriting() would replace the reason with its own.
        const QString reason = file.errorString();
        file.cancelWriting();
        setWriteError(error, path, reason);
        return false;
    }
    if (!file.commit()) {
        setWriteError(error, path, file.errorString());
        return false;
    }
    return true;
}

bool writeTextFile(const QString &path, QStringView text, QString *error)
{
    return writeFile(path, text.toUtf8(), error);
}

bool writeTextLines(const QString &path, const QStringList &lines, QString *error)
{
    QString text;
    for (const QString &line : lines) {
        text += line;
        text += u'\n';
    }
    return writeTextFile(path, text, error);
}

bool writeAll(QIODevice &device, QByteArrayView bytes)
{
    qint64 written = 0;
    while (written < bytes.size()) {
        // A write that takes nothing would take nothing again: the loop would never end.
        const qint64 n = device.write(bytes.data() + written, bytes.size() - written);
        if (n <= 0)
            return false;
        written += n;
    }
    return true;
}

} // namespace platform
