#include "command/preparecommand.h"

#include "platform/messages.h"
#include "reading/rowbuilder.h"
#include "reading/structuretracker.h"
#include "reading/textdirection.h"
#include "sources/ebooktext.h"
#include "sources/epubpackage.h"
#include "sources/gutenberg.h"
#include "sources/pdftext.h"
#include "sources/sourcerows.h"
#include "sources/sourcetext.h"
#include "storage/bookstructurefile.h"
#include "storage/rowformat.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTextStream>

#include <functional>

#include <sys/stat.h>
#include <unistd.h>

namespace command {

namespace {

// This file's words, kept under the context their translations are found by.
struct PrepareCommand
{
    Q_DECLARE_TR_FUNCTIONS(PrepareCommand)
};

int failWith(QTextStream &err, const QString &message)
{
    err << message << '\n';
    err.flush();
    return 1;
}

// The program's sentence, on the one line a terminal gives it.
QString cannotWrite(const QString &path, const QString &reason)
{
    return platform::oneLine(platform::cannotWriteFile(path, reason));
}

enum class Streamed { Done, ReadFailed, WriteFailed };

// Reads, lays out and writes the book a piece at a time, so that neither the text nor its rows
// are ever whole in memory.
Streamed streamRows(sources::SourceReader &reader, QIODevice &device, QTextStream &err,
                    QString &reason, reading::StructureTracker &structure)
{
    storage::RowLineWriter writer(device);
    reading::RowStream rows(writer, &structure);
    const sources::SourceLayout layout =
        sources::layOutSource(reader, rows, [&writer] { return !writer.failed(); });
    if (reader.windows1252()) {
        err << platform::readAsWindows1252(reader.path()) << '\n';
        err.flush();
    }
    if (layout.outcome == sources::SourceLayout::ReadFailed) {
        reason = platform::oneLine(reader.errorString());
        return Streamed::ReadFailed;
    }
    if (writer.finish())
        return Streamed::Done;
    reason = writer.errorString();
    return Streamed::WriteFailed;
}

Streamed streamEpubRows(const QString &source, QIODevice &device, QString &reason,
                        reading::StructureTracker &structure, reading::TextDirection &direction)
{
    QFile file(source);
    if (!file.open(QIODevice::ReadOnly)) {
        reason = platform::oneLine(platform::cannotReadFile(source, file.errorString()));
        return Streamed::ReadFailed;
    }
    // An archive is read from its end first: one on a pipe is taken into memory, up to a
    // book's worth of it.
    QByteArray piped;
    if (file.isSequential()) {
        QString why;
        std::optional<QByteArray> bytes = sources::readWholeBook(file, &why);
        if (!bytes) {
            reason = platform::oneLine(platform::cannotReadFile(source, why));
            return Streamed::ReadFailed;
        }
        piped = std::move(*bytes);
    }
    storage::RowLineWriter writer(device);
    reading::RowStream rows(writer, &structure);
    // Text of one byte a character, as long as the book's is all Latin-1, then UTF-16.
    QByteArray latin1;
    QString text;
    QString why;
    // A document's chapters are named before its text comes: handed on to be placed as it is
    // laid out.
    QList<reading::ChapterMark> chapters;
    qsizetype placed = 0;
    const auto placeChapters = [&] {
        structure.addChapters(chapters.mid(placed));
        placed = chapters.size();
    };
    const auto layOutLatin1 = [&](QByteArray &piece) {
        placeChapters();
        rows.layOut(piece);
    };
    const auto layOut = [&](QString &piece) {
        placeChapters();
        rows.layOut(piece);
    };
    const bool read = file.isSequential()
                          ? sources::readEpub(piped, latin1, text, &why, {}, layOutLatin1, layOut,
                                              &chapters, &direction)
                          : sources::readEpub(file, latin1, text, &why, {}, layOutLatin1, layOut,
                                              &chapters, &direction);
    placeChapters();
    if (!read) {
        reason = platform::oneLine(platform::cannotReadFile(source, why));
        return Streamed::ReadFailed;
    }
    if (!writer.failed()) {
        if (!latin1.isEmpty())
            rows.finish(latin1);
        else
            rows.finish(text);
    }
    if (writer.finish())
        return Streamed::Done;
    reason = writer.errorString();
    return Streamed::WriteFailed;
}

// Lays a text read whole out at once, as the window does.
Streamed writeRows(QStringView text, QIODevice &device, QString &reason,
                   reading::StructureTracker &structure)
{
    storage::RowLineWriter writer(device);
    reading::buildRows(text, writer, {}, &structure);
    if (writer.finish())
        return Streamed::Done;
    reason = writer.errorString();
    return Streamed::WriteFailed;
}

// The exit status for how streaming ended, having told what failed; `cannotWriteHere` words
// a failed write for the output at hand.
template <typename Wording>
int statusOf(Streamed streamed, const QString &reason, QTextStream &err, Wording cannotWriteHere)
{
    switch (streamed) {
    case Streamed::Done:
        break;
    case Streamed::ReadFailed:
        return failWith(err, reason);
    case Streamed::WriteFailed:
        return failWith(err, cannotWriteHere(reason));
    }
    return 0;
}

// Whether writing where `status` says would write over the source being read: the same file
// under another name, through a link, or standard output sent into it by ">>".
bool isTheSource(const struct stat &source, const struct stat &status)
{
    return S_ISREG(source.st_mode) && source.st_dev == status.st_dev &&
           source.st_ino == status.st_ino;
}

QString itIsTheSource()
{
    return PrepareCommand::tr("it is the book being prepared");
}

} // namespace

int runPrepare(const QString &source, const QString &output, QTextStream &err,
               const PrepareOptions &options)
{
    // Refused before anything is read: the rows would replace the book, or be read back as
    // more of it until the disk is full.
    struct stat sourceStatus = {};
    if (::stat(QFile::encodeName(source).constData(), &sourceStatus) == 0) {
        struct stat outputStatus = {};
        if (output.isEmpty()) {
            if (::fstat(STDOUT_FILENO, &outputStatus) == 0 &&
                isTheSource(sourceStatus, outputStatus))
                return failWith(err, PrepareCommand::tr("Cannot write to standard output: %1.")
                                         .arg(itIsTheSource()));
        } else if (::stat(QFile::encodeName(output).constData(), &outputStatus) == 0 &&
                   isTheSource(sourceStatus, outputStatus)) {
            return failWith(err, cannotWrite(output, itIsTheSource()));
        }
    }

    // Writes the rows to the device; `reason` says what failed.
    std::function<Streamed(QIODevice &, QString &)> writeTo;
    sources::SourceReader reader(source);
    std::optional<sources::SourceText> whole;
    // A plain text's chapters are found by their lines; markup names its own.
    std::optional<reading::StructureTracker> structure;
    // Which way the book reads, kept with its chapters as the window keeps it.
    reading::TextDirection direction = reading::TextDirection::Unknown;
    const bool epub = source.endsWith(u".epub", Qt::CaseInsensitive);
    if (epub && !options.skipGutenberg && !QFileInfo(source).isDir()) {
        // Laid out a document at a time as the book is read: the same rows as from its
        // whole text, without holding it.
        structure.emplace(reading::ParagraphBreak::LineBreak, false);
        writeTo = [&source, &structure, &direction](QIODevice &device, QString &reason) {
            return streamEpubRows(source, device, reason, *structure, direction);
        };
    } else if (sources::isEbookFile(source) || sources::isPdfFile(source) ||
               options.skipGutenberg) {
        // A book whose end must be found before its start is laid out is read whole.
        QString error;
        whole = sources::readBookSource(source, &error);
        if (!whole)
            return failWith(err, platform::oneLine(error));
        if (whole->windows1252) {
            err << platform::readAsWindows1252(source) << '\n';
            err.flush();
        }
        if (options.skipGutenberg)
            sources::skipGutenberg(*whole);
        structure.emplace(whole->breaks, whole->breaks == reading::ParagraphBreak::BlankLine);
        structure->addChapters(whole->chapters);
        direction = whole->direction != reading::TextDirection::Unknown
                        ? whole->direction
                        : reading::directionOfText(whole->text);
        writeTo = [&whole, &structure](QIODevice &device, QString &reason) {
            return writeRows(whole->text, device, reason, *structure);
        };
    } else {
        if (!reader.open())
            return failWith(err, platform::oneLine(reader.errorString()));
        structure.emplace(reading::ParagraphBreak::BlankLine, true);
        writeTo = [&reader, &err, &structure](QIODevice &device, QString &reason) {
            return streamRows(reader, device, err, reason, *structure);
        };
    }

    QString reason;
    if (output.isEmpty()) {
        QFile out;
        if (!out.open(STDOUT_FILENO, QIODevice::WriteOnly | QIODevice::Unbuffered,
                      QFileDevice::DontCloseHandle))
            return failWith(
                err,
                PrepareCommand::tr("Cannot write to standard output: %1.").arg(out.errorString()));
        return statusOf(writeTo(out, reason), reason, err, [](const QString &why) {
            return PrepareCommand::tr("Cannot write to standard output: %1.").arg(why);
        });
    }

    const QFileInfo target(output);
    if (target.isDir())
        return failWith(err, cannotWrite(output, platform::itIsAFolder()));
    // /dev/stdout and its kin lead to whatever the caller opened, maybe a plain file.
    const bool openedByCaller =
        output.startsWith(QStringLiteral("/dev/")) || output.startsWith(QStringLiteral("/proc/"));
    if (target.exists() && (!target.isFile() || openedByCaller)) {
        // Written in place: replacing it through a temporary file would put a new file where
        // a device node, a pipe or the caller's file was. Appending to a plain file keeps a
        // caller's ">>".
        QFile out(output);
        const QIODevice::OpenMode mode = target.isFile() ? QIODevice::Append : QIODevice::Truncate;
        if (!out.open(QIODevice::WriteOnly | mode | QIODevice::Unbuffered))
            return failWith(err, cannotWrite(output, out.errorString()));
        return statusOf(writeTo(out, reason), reason, err,
                        [&output](const QString &why) { return cannotWrite(output, why); });
    }

    // A regular file appears only whole, and only when everything could be read and written.
    QSaveFile out(output);
    // The row writer has a buffer of its own; a second one would only copy the rows again.
    if (!out.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return failWith(err, cannotWrite(output, out.errorString()));
    if (const int status =
            statusOf(writeTo(out, reason), reason, err,
                     [&output](const QString &why) { return cannotWrite(output, why); }))
        return status;
    if (!out.commit())
        return failWith(err, cannotWrite(output, out.errorString()));
    // For the window, which finds them when the book is opened from the eBookshelf: the
    // practice aids' own, whose failure costs the chapters only.
    reading::BookStructure kept = structure->take();
    kept.direction = direction;
    storage::saveBookStructure(output, kept);
    return 0;
}

} // namespace command
