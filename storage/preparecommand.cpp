#include "storage/preparecommand.h"

#include "platform/messages.h"
#include "reading/rowbuilder.h"
#include "storage/rowformat.h"
#include "storage/sourcetext.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTextStream>

#include <unistd.h>

namespace storage {

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("PrepareCommand", text);
}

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

// Lays the text out into `device`; false with `reason` set when writing failed.
bool writeRows(QStringView text, QIODevice &device, QString &reason)
{
    RowLineWriter writer(device);
    reading::buildRows(text, writer);
    if (writer.finish())
        return true;
    reason = writer.errorString();
    return false;
}

} // namespace

int runPrepare(const QString &source, const QString &output, QTextStream &err)
{
    QString error;
    const std::optional<SourceText> book = readSourceText(source, &error);
    if (!book)
        return failWith(err, platform::oneLine(error));
    if (book->windows1252) {
        err << platform::readAsWindows1252(source) << '\n';
        err.flush();
    }

    QString reason;
    if (output.isEmpty()) {
        QFile out;
        if (!out.open(STDOUT_FILENO, QIODevice::WriteOnly | QIODevice::Unbuffered,
                      QFileDevice::DontCloseHandle) ||
            !writeRows(book->text, out, reason)) {
            return failWith(err, tr("Cannot write to standard output: %1.")
                                     .arg(reason.isEmpty() ? out.errorString() : reason));
        }
        return 0;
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
        if (!writeRows(book->text, out, reason))
            return failWith(err, cannotWrite(output, reason));
        return 0;
    }

    // A regular file appears only whole, and only when everything could be written.
    QSaveFile out(output);
    if (!out.open(QIODevice::WriteOnly))
        return failWith(err, cannotWrite(output, out.errorString()));
    if (!writeRows(book->text, out, reason))
        return failWith(err, cannotWrite(output, reason));
    if (!out.commit())
        return failWith(err, cannotWrite(output, out.errorString()));
    return 0;
}

} // namespace storage
