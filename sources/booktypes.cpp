#include "sources/booktypes.h"

#include <QFileInfo>
#include <QMimeDatabase>

namespace sources {

QStringList textSuffixes()
{
    return {QStringLiteral("txt")};
}

QStringList ebookSuffixes()
{
    return {QStringLiteral("epub"), QStringLiteral("html"), QStringLiteral("htm"),
            QStringLiteral("xhtml")};
}

QStringList bookSuffixes()
{
    return textSuffixes() + ebookSuffixes() + QStringList{QStringLiteral("pdf")};
}

QStringList bookMimeTypes()
{
    return {QStringLiteral("text/plain"), QStringLiteral("application/epub+zip"),
            QStringLiteral("text/html"), QStringLiteral("application/xhtml+xml"),
            QStringLiteral("application/pdf")};
}

bool isReadableBook(const QString &path)
{
    const QFileInfo info(path);
    // Reading a pipe to see what it holds would wait for a writer that may never come.
    if (info.exists() && !info.isFile())
        return false;
    if (bookSuffixes().contains(info.suffix(), Qt::CaseInsensitive))
        return true;
    if (!info.isFile())
        return false;
    // Any other name is read as plain text, so its content must be text. The database
    // looks at the name first and at the first bytes where the name says nothing.
    return QMimeDatabase().mimeTypeForFile(info).inherits(QStringLiteral("text/plain"));
}

QString droppedBookPath(const QList<QUrl> &urls)
{
    for (const QUrl &url : urls) {
        if (url.isLocalFile() && isReadableBook(url.toLocalFile()))
            return url.toLocalFile();
    }
    return {};
}

} // namespace sources
