#pragma once

#include <QString>

// The program's one wording for a file that could not be read or written. Windows and
// the command line use these; the command line puts them on one line.
namespace platform {

// "Cannot read file PATH:\nREASON." with the path in native separators.
QString cannotReadFile(const QString &path, const QString &reason);

// "Cannot write file PATH:\nREASON." with the path in native separators.
QString cannotWriteFile(const QString &path, const QString &reason);

// "Cannot create folder PATH:\nREASON." with the path in native separators.
QString cannotCreateFolder(const QString &path, const QString &reason);

// The reason to give when a folder stands where a file was expected: "it is a folder".
QString itIsAFolder();

// The reason to give for a pipe, device or socket where a file was expected.
QString itIsNotARegularFile();

// Why `path` cannot be read or written as a file of its own: a folder or something that is
// not a regular file stands there. Empty when it is a regular file or nothing is there.
QString whyNotAFile(const QString &path);

// "PATH is not valid UTF-8 and was read as Windows-1252." for a book read that way.
QString readAsWindows1252(const QString &path);

// The message with each line break replaced by a space, for a terminal.
QString oneLine(const QString &message);

} // namespace platform
