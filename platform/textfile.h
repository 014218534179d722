#pragma once

#include <QByteArrayView>
#include <QIODevice>
#include <QString>
#include <QStringList>

class QFile;

// Files as the program uses them: opened only when they are regular files, read up to a
// bound, and always rewritten whole through a temporary file, so a crash or a full disk never
// leaves a half-written file in place of the old one.
namespace platform {

enum class Opened { Yes, Missing, Failed };

// Opens `path` never waiting on a pipe or a device, and keeps it open only when what was opened
// is a regular file: a FIFO planted in place of one of the program's own files would otherwise
// block the program for ever. `mode` is ReadOnly, ReadWrite or Append (read and write at the
// end), with Unbuffered if wanted; `create` makes a missing file. Missing when nothing is there
// (`reason` untouched); Failed with `reason` set to the words that follow "Cannot read file
// PATH:" or "Cannot write file PATH:" (a folder, not a regular file, the system's reason).
// `file` is then closed.
Opened openRegularFile(QFile &file, const QString &path, QString *reason = nullptr,
                       QIODevice::OpenMode mode = QIODevice::ReadOnly, bool create = false);

enum class ReadAll { Whole, Failed, TooLarge };

// Appends what is left of `device` to `bytes`, a piece at a time, but never more than `limit`
// bytes: TooLarge as soon as there is more, so that a device without end (/dev/zero, an endless
// pipe) costs no more memory than the limit. Failed with the device's error string set.
ReadAll readAllUpTo(QIODevice &device, qint64 limit, QByteArray &bytes);

// Replaces the file by `bytes`, atomically.
bool writeFile(const QString &path, QByteArrayView bytes, QString *error = nullptr);

// Replaces the file by `text` in UTF-8, atomically.
bool writeTextFile(const QString &path, QStringView text, QString *error = nullptr);

// Replaces the file by the lines, each followed by "\n", atomically.
bool writeTextLines(const QString &path, const QStringList &lines, QString *error = nullptr);

// Writes all of `bytes`, going on after short writes; false, with the device's error string
// left as it was, as soon as a write fails or takes nothing.
bool writeAll(QIODevice &device, QByteArrayView bytes);

} // namespace platform
