#include "sources/booktypes.h"

#include <QFileInfo>

namespace sources {

QStringList textSuffixes()
{
    return {QStringLiteral("txt")};
}

QStringList ebookSuffixes()
{
    return {QStringLiteral("epub"), QStringLiteral("html"), QStringLiteral("htm")};
}

QString droppedBookPath(const QList<QUrl> &urls)
{
    const QStringList suffixes = textSuffixes() + ebookSuffixes();
    for (const QUrl &url : urls) {
        if (!url.isLocalFile())
            continue;
        const QString path = url.toLocalFile();
        if (suffixes.contains(QFileInfo(path).suffix(), Qt::CaseInsensitive))
            return path;
    }
    return {};
}

} // namespace sources
