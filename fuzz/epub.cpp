// Any bytes as an EPUB book, two ways: the first byte odd, the rest is the archive as it is;
// even, the rest is the book's files apart by NUL bytes (container, package, then chapters
// OEBPS/c1.xhtml, OEBPS/c2.xhtml..., any of them that begins "<encryption" taken for
// META-INF/encryption.xml), put in a well-made archive here, so that the fuzzer reaches the
// package and the chapters past the archive's checksums. The reader either refuses the book
// in one of its own reasons, short whatever names the book holds, or gives its text: not
// empty, within the cap on unpacked bytes (and the numbers of its lists' items), without NUL;
// and the text handed out a document at a time makes the whole text, in UTF-16 or kept in
// Latin-1 for as long as it can be. Its title, when it has one, is one line, its white space
// collapsed. The chapters, the same in either form, lie within the text in reading order,
// titled, each known before its text is handed out.
#include "fuzzcheck.h"

#include "sources/booktitle.h"
#include "sources/epubpackage.h"

#include <QBuffer>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipnewinfo.h>

namespace {

// Small, so that the cap is often reached, and quickly.
constexpr qint64 MaxUnpacked = 100'000;

QByteArray archiveOf(QByteArrayView files)
{
    QByteArray archive;
    QBuffer buffer(&archive);
    QuaZip zip(&buffer);
    if (!zip.open(QuaZip::mdCreate))
        fuzz::fail("an archive can be made", __FILE__, __LINE__);
    const QList<QByteArray> contents = files.toByteArray().split('\0');
    for (qsizetype i = 0; i < contents.size(); ++i) {
        const QString name = i == 0   ? QStringLiteral("META-INF/container.xml")
                             : i == 1 ? QStringLiteral("OEBPS/content.opf")
                             : contents[i].startsWith("<encryption")
                                 ? QStringLiteral("META-INF/encryption.xml")
                                 : QStringLiteral("OEBPS/c%1.xhtml").arg(i - 1);
        QuaZipFile file(&zip);
        if (!file.open(QIODevice::WriteOnly, QuaZipNewInfo(name), nullptr, 0, 0, 0))
            fuzz::fail("a file can be added to the archive", __FILE__, __LINE__);
        file.write(contents[i]);
        file.close();
    }
    zip.close();
    return archive;
}

// A damaged archive sends the reader past its end, which QBuffer would warn of each time.
class ArchiveBuffer final : public QBuffer
{
public:
    bool seek(qint64 position) override
    {
        return position >= 0 && position <= size() && QBuffer::seek(position);
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const QByteArrayView rest(data + 1, qsizetype(size - 1));
    const QByteArray archive = data[0] % 2 ? rest.toByteArray() : archiveOf(rest);

    {
        ArchiveBuffer device;
        device.setData(archive);
        device.open(QIODevice::ReadOnly);
        if (const std::optional<QString> title = sources::epubTitle(device))
            FUZZ_CHECK(!title->isEmpty() && *title == title->simplified());
    }
    sources::EbookLimits limits;
    limits.maxUnpackedBytes = MaxUnpacked;
    limits.maxDepth = 64;
    QString text;
    QString reason;
    QString taken;
    const bool read = sources::readEpub(archive, text, &reason, limits, [&taken](QString &piece) {
        const qsizetype half = piece.size() / 2;
        taken += piece.first(half);
        piece.remove(0, half);
    });
    if (!read) {
        FUZZ_CHECK(reason.startsWith(QStringLiteral("it is not a valid EPUB book: ")) ||
                   reason.endsWith(QStringLiteral(" is protected and cannot be read")) ||
                   reason == QStringLiteral("its reading order holds no text") ||
                   reason == QStringLiteral("it unpacks to more than 100 kB"));
        // Names are quoted cut short: "it is not a valid EPUB book: its reading order names
        // NAME, which it does not list" is the longest.
        FUZZ_CHECK(reason.size() <= 140);
        return 0;
    }
    FUZZ_CHECK(reason.isEmpty());
    const QString whole = taken + text;
    FUZZ_CHECK(!whole.isEmpty());
    FUZZ_CHECK(!whole.contains(QChar(0)));
    // Each "<li>" of an ordered list may add 14 characters of its number to the text.
    FUZZ_CHECK(whole.size() <= MaxUnpacked + 14 * (MaxUnpacked / 4));

    QString once;
    QList<reading::ChapterMark> chapters;
    FUZZ_CHECK(sources::readEpub(archive, once, nullptr, limits, {}, &chapters));
    FUZZ_CHECK(once == whole);
    for (qsizetype k = 0; k < chapters.size(); ++k) {
        FUZZ_CHECK(chapters[k].offset >= (k > 0 ? chapters[k - 1].offset : 0));
        FUZZ_CHECK(chapters[k].offset <= whole.size());
        FUZZ_CHECK(!chapters[k].title.isEmpty() &&
                   chapters[k].title == chapters[k].title.simplified());
    }

    // Kept one byte a character for as long as it can be, the text is the same.
    QByteArray latin1;
    QString wide;
    QString takenBoth;
    QList<reading::ChapterMark> chaptersBoth;
    // At each piece, the text handed out so far and the chapters known.
    QList<std::pair<qint64, qsizetype>> known;
    FUZZ_CHECK(sources::readEpub(
        archive, latin1, wide, nullptr, limits,
        [&](QByteArray &piece) {
            known.append({takenBoth.size() + piece.size(), chaptersBoth.size()});
            const qsizetype half = piece.size() / 2;
            takenBoth += QString::fromLatin1(piece.first(half));
            piece.remove(0, half);
        },
        [&](QString &piece) {
            FUZZ_CHECK(latin1.isEmpty());
            known.append({takenBoth.size() + piece.size(), chaptersBoth.size()});
            const qsizetype half = piece.size() / 2;
            takenBoth += piece.first(half);
            piece.remove(0, half);
        },
        &chaptersBoth));
    FUZZ_CHECK(latin1.isEmpty() || wide.isEmpty());
    FUZZ_CHECK(takenBoth + QString::fromLatin1(latin1) + wide == whole);
    FUZZ_CHECK(chaptersBoth == chapters);
    // Each chapter is known before the piece that holds the start of its text is handed out.
    for (qsizetype k = 0; k < chapters.size(); ++k) {
        const auto holding = std::find_if(known.cbegin(), known.cend(), [&](const auto &when) {
            return when.first > chapters[k].offset;
        });
        FUZZ_CHECK(holding == known.cend() || holding->second > k);
    }
    return 0;
}
