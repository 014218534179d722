#pragma once

#include <QString>

// The program's one wording for a file that could not be read or written. Windows and
// the command line use these; the command line puts them on one line.
namespace platform {

// A name or text as a message can quote it: control characters (a NUL, a line break) made
// visible as their pictures, and anything past `longest`
// characters cut, with "…" in its place, so that no name can make a message box wider or
// taller than the screen.
// A text whose lines are already bounded, such as a description, keeps its line feeds with
// `keepLineFeeds`.
QString shownText(QStringView text, qsizetype longest = 60, bool keepLineFeeds = false);

// A path as a message can quote it: in native separators, and one longer than `longest`
// characters shortened in its middle, so that both its start and the file's name show.
QString shownPath(const QString &path, qsizetype longest = 160);

// "Cannot read file PATH:\nREASON." with the path as shownPath() gives it.
QString cannotReadFile(const QString &path, const QString &reason);

// "Cannot write file PATH:\nREASON." with the path as shownPath() gives it.
QString cannotWriteFile(const QString &path, const QString &reason);

// "Cannot create folder PATH:\nREASON." with the path as shownPath() gives it.
QString cannotCreateFolder(const QString &path, const QString &reason);

// The reason to give when a folder stands where a file was expected: "it is a folder".
QString itIsAFolder();

// The reason to give for a pipe, device or socket where a file was expected.
QString itIsNotARegularFile();

// "PATH is not valid UTF-8 and was read as Windows-1252." for a book read that way.
QString readAsWindows1252(const QString &path);

// The message with each line break replaced by a space, for a terminal.
QString oneLine(const QString &message);

} // namespace platform
