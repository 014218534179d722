#include "platform/messages.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace platform {

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("Messages", text);
}

} // namespace

QString cannotReadFile(const QString &path, const QString &reason)
{
    // Both arguments in one call, so a "%2" in a file name is left alone.
    return tr("Cannot read file %1:\n%2.").arg(QDir::toNativeSeparators(path), reason);
}

QString cannotWriteFile(const QString &path, const QString &reason)
{
    return tr("Cannot write file %1:\n%2.").arg(QDir::toNativeSeparators(path), reason);
}

QString cannotCreateFolder(const QString &path, const QString &reason)
{
    return tr("Cannot create folder %1:\n%2.").arg(QDir::toNativeSeparators(path), reason);
}

QString itIsAFolder()
{
    return tr("it is a folder");
}

QString itIsNotARegularFile()
{
    return tr("it is not a regular file");
}

QString whyNotAFile(const QString &path)
{
    const QFileInfo info(path);
    if (info.isDir())
        return itIsAFolder();
    if (info.exists() && !info.isFile())
        return itIsNotARegularFile();
    return {};
}

QString readAsWindows1252(const QString &path)
{
    return tr("%1 is not valid UTF-8 and was read as Windows-1252.")
        .arg(QDir::toNativeSeparators(path));
}

QString oneLine(const QString &message)
{
    QString line = message;
    line.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    line.replace(u'\n', u' ');
    line.replace(u'\r', u' ');
    return line;
}

} // namespace platform
