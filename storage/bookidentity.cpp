#include "storage/bookidentity.h"

#include "platform/textfile.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QtEndian>

#include <algorithm>

namespace storage {

namespace {

// Reads `count` bytes at `offset`, or fewer at the file's end; false on a read error.
bool readAt(QFile &file, qint64 offset, qint64 count, QByteArray &bytes)
{
    if (!file.seek(offset))
        return false;
    bytes = file.read(count);
    return bytes.size() == count || !file.error();
}

} // namespace

std::optional<QString> bookIdentity(const QString &path, QString *reason)
{
    QFile file;
    QString why;
    switch (platform::openRegularFile(file, path, &why)) {
    case platform::Opened::Yes:
        break;
    case platform::Opened::Missing:
        if (reason)
            *reason = QCoreApplication::translate("BookIdentity", "No such file or directory");
        return std::nullopt;
    case platform::Opened::Failed:
        if (reason)
            *reason = why;
        return std::nullopt;
    }
    const qint64 size = file.size();
    QByteArray head;
    QByteArray tail;
    if (!readAt(file, 0, qMin(size, IdentityEndBytes), head) ||
        !readAt(file, qMax<qint64>(0, size - IdentityEndBytes), qMin(size, IdentityEndBytes),
                tail)) {
        if (reason)
            *reason = file.errorString();
        return std::nullopt;
    }
    QCryptographicHash hash(QCryptographicHash::Sha1);
    // The size first, at a fixed width: a size can then never pass for a book's first bytes.
    const quint64 sizeLe = qToLittleEndian(quint64(size));
    hash.addData(QByteArrayView(reinterpret_cast<const char *>(&sizeLe), sizeof sizeLe));
    hash.addData(head);
    hash.addData(tail);
    return QString::fromLatin1(hash.result().toHex());
}

bool isBookIdentity(const QString &key)
{
    return key.size() == 40 && std::all_of(key.cbegin(), key.cend(), [](QChar c) {
               return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f');
           });
}

} // namespace storage
