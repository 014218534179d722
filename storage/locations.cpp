#include "storage/locations.h"

#include "platform/folders.h"
#include "platform/messages.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace storage {

namespace {

// This file's words, kept under the context their translations are found by.
struct Locations
{
    Q_DECLARE_TR_FUNCTIONS(Locations)
};

// The longest file name, in bytes, that the file system holding `folder` takes. The folder
// may not exist yet, so the nearest folder above it that does is asked.
qsizetype longestFileName(const QString &folder)
{
    constexpr qsizetype Usual = 255;
    QString probe = folder;
    for (int depth = 0; depth < 64 && !probe.isEmpty(); ++depth) {
        errno = 0;
        const long limit = ::pathconf(QFile::encodeName(probe).constData(), _PC_NAME_MAX);
        if (limit > 0)
            return limit;
        if (errno != ENOENT && errno != ENOTDIR)
            break;
        const QString parent = QFileInfo(probe).path();
        if (parent == probe)
            break;
        probe = parent;
    }
    return Usual;
}

QString unusableTitle(const QString &title, const QString &reason)
{
    return Locations::tr("The title \"%1\" cannot be used as a file name: %2.")
        .arg(platform::shownText(title), reason);
}

} // namespace

QString settingsFilePath()
{
    return platform::preferencesFile(QStringLiteral("quickleafspec.txt"));
}

QString currentBookFilePath()
{
    return platform::preferencesFile(QStringLiteral("quickleafbook1.plist"));
}

QString eBookshelfFolder()
{
    return QDir(platform::documentsFolder()).filePath(QStringLiteral("eBookshelf"));
}

bool prepareEBookshelf(QString *error)
{
    const QString folder = eBookshelfFolder();
    const QFileInfo info(folder);
    if (info.isDir())
        return true;
    if (info.exists() || info.isSymLink()) {
        if (error)
            *error = platform::cannotCreateFolder(
                folder, Locations::tr("something that is not a folder already has that name"));
        return false;
    }
    if (QDir().mkpath(folder))
        return true;
    // mkpath keeps the system's reason to itself; one more try at the last step gives it.
    if (::mkdir(QFile::encodeName(folder).constData(), 0777) == 0)
        return true;
    if (error)
        *error = platform::cannotCreateFolder(folder, qt_error_string(errno));
    return false;
}

std::optional<QString> eBookshelfBookPath(const QString &title, QString *error)
{
    const auto refuse = [&](const QString &reason) -> std::optional<QString> {
        if (error)
            *error = unusableTitle(title, reason);
        return std::nullopt;
    };

    // A NUL would end the name early, and a "/" would lead into another folder.
    if (title.contains(QChar(u'\0')))
        return refuse(Locations::tr("it holds a NUL character"));
    if (title.contains(u'/'))
        return refuse(Locations::tr("it holds a \"/\""));

    const QString folder = eBookshelfFolder();
    const QString name = title + QStringLiteral(".txt");
    const qsizetype bytes = QFile::encodeName(name).size();
    const qsizetype longest = longestFileName(folder);
    if (bytes > longest) {
        return refuse(
            Locations::tr("it is too long: with \".txt\" it takes %1 bytes, and a file name "
                          "can take at most %2")
                .arg(bytes)
                .arg(longest));
    }
    // Joined by hand: QDir::filePath takes a name that looks absolute to Qt for a whole path.
    return folder + u'/' + name;
}

} // namespace storage
