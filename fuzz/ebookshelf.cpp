// A title typed for the eBookshelf, any UTF-16 at all: its book file lies directly in the
// eBookshelf folder, named by the title and ".txt", or there is none and the user is told.
#include "fuzzcheck.h"

#include "storage/locations.h"

#include <QFile>

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QString title(qsizetype(size / 2), Qt::Uninitialized);
    std::memcpy(title.data(), data, size_t(title.size()) * 2);
    QString error;
    const std::optional<QString> path = storage::eBookshelfBookPath(title, &error);
    if (!path) {
        FUZZ_CHECK(!error.isEmpty());
        return 0;
    }
    FUZZ_CHECK(error.isEmpty());
    const QString folder = storage::eBookshelfFolder();
    FUZZ_CHECK(*path == folder + u'/' + title + QStringLiteral(".txt"));
    // What the system is given: one name, neither "." nor "..", below the folder.
    const QByteArray native = QFile::encodeName(*path);
    const QByteArray nativeFolder = QFile::encodeName(folder);
    FUZZ_CHECK(native.startsWith(nativeFolder + '/'));
    const QByteArray name = native.sliced(nativeFolder.size() + 1);
    FUZZ_CHECK(!name.isEmpty() && !name.contains('/') && !name.contains('\0'));
    FUZZ_CHECK(name != "." && name != "..");
    FUZZ_CHECK(name.size() <= 255);
    return 0;
}
