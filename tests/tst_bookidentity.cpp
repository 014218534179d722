// A book known by its content: the identity of a book file.
#include "storage/bookidentity.h"
#include "testfiles.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace storage;

namespace {

// The rows below give their sizes in multiples of this, so they follow whatever length the
// identity reads from each end of a file.
constexpr qint64 End = IdentityEndBytes;

// Bytes that differ from place to place, so that a byte moved would show.
QByteArray bookOfSize(qint64 size)
{
    // Leaving the bytes uninitialized is harmless, because the loop writes every one of them.
    QByteArray bytes(size, Qt::Uninitialized);
    // A fixed starting state gives the same bytes on every run, so a failing row fails the same
    // way each time.
    quint32 state = 2463534242u;
    for (char &byte : bytes) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        // Only the low 8 bits of the mixed state are kept, so neighbouring bytes seldom repeat.
        byte = char(state);
    }
    return bytes;
}

} // namespace

class TestBookIdentity : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // QTest calls init before each data row, and replacing the pointer destroys the previous
        // QTemporaryDir, which removes its files. Each row therefore writes into an empty folder.
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
    }

    void sameOrAnother_data()
    {
        QTest::addColumn<qint64>("size");
        // A negative value other than -1, such as -2, changes nothing, so the other file is a
        // plain copy.
        QTest::addColumn<qint64>("changedByte"); // -1: a byte added at the end instead
        QTest::addColumn<bool>("same");

        // With a length of five ends, the middle three ends lie between the head and the tail and
        // are never read.
        const qint64 big = 5 * End;
        QTest::newRow("big book: nothing changed") << big << qint64(-2) << true;
        QTest::newRow("big book: first byte") << big << qint64(0) << false;
        QTest::newRow("big book: last byte of the head") << big << End - 1 << false;
        // With End as E, the tail of a 5E book spans [4E, 5E), so 4E is its first byte.
        QTest::newRow("big book: first byte of the tail") << big << big - End << false;
        QTest::newRow("big book: last byte") << big << big - 1 << false;
        QTest::newRow("big book: a byte added") << big << qint64(-1) << false;
        // Only the ends are read: a change between them leaves the book as it was known.
        QTest::newRow("big book: a byte in the middle, unread") << big << big / 2 << true;
        QTest::newRow("under 64 KB: first byte") << qint64(1000) << qint64(0) << false;
        QTest::newRow("under 64 KB: a middle byte") << qint64(1000) << qint64(500) << false;
        QTest::newRow("under 64 KB: a byte added") << qint64(1000) << qint64(-1) << false;
        // Head and tail overlap: every byte is in one of them, most in both.
        const qint64 overlapping = End + End / 2;
        // With E as End, the size is 1.5E: the head is [0, E) and the tail is [0.5E, 1.5E). Byte
        // 0.75E lies in both, byte 3 only in the head, and byte 1.5E−3 only in the tail.
        QTest::newRow("under 128 KB: a byte in both ends")
            << overlapping << overlapping / 2 << false;
        QTest::newRow("under 128 KB: a byte of the head alone")
            << overlapping << qint64(3) << false;
        QTest::newRow("under 128 KB: a byte of the tail alone")
            << overlapping << overlapping - 3 << false;
        // At 2E the head and the tail meet without overlapping.
        QTest::newRow("exactly 128 KB: the last byte") << 2 * End << 2 * End - 1 << false;
        // This row also checks that an empty file still gets an identity, because the test
        // verifies the first file's identity before comparing.
        QTest::newRow("an empty book grown by one byte") << qint64(0) << qint64(-1) << false;
    }

    void sameOrAnother()
    {
        QFETCH(qint64, size);
        QFETCH(qint64, changedByte);
        QFETCH(bool, same);

        const QByteArray book = bookOfSize(size);
        QByteArray changed = book;
        if (changedByte == -1)
            changed += 'x';
        else if (changedByte >= 0)
            changed[changedByte] = char(changed[changedByte] ^ 1);

        // The same content at two paths is the same book: a file moved or renamed.
        const QString first = m_dir->filePath(QStringLiteral("book.txt"));
        // The moved copy goes into a subfolder, so the folder is created before anything is
        // written there.
        QDir().mkpath(m_dir->filePath(QStringLiteral("moved")));
        // The name and extension differ from the first file, so only the content can make the two
        // identities match.
        const QString moved = m_dir->filePath(QStringLiteral("moved/renamed.epub"));
        const QString other = m_dir->filePath(QStringLiteral("other.txt"));
        QVERIFY(writeFile(first, book));
        QVERIFY(writeFile(moved, book));
        QVERIFY(writeFile(other, changed));

        const std::optional<QString> identity = bookIdentity(first);
        QVERIFY(identity);
        // On failure, the identity itself is printed.
        QVERIFY2(isBookIdentity(*identity), qPrintable(*identity));
        QCOMPARE(bookIdentity(moved), identity);
        QCOMPARE(bookIdentity(other) == identity, same);
    }

    void unreadable_data()
    {
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("reason");

        // A missing path is reported with the system's error text, while a folder and a pipe get
        // their own wording.
        QTest::newRow("missing") << QStringLiteral("missing") << "No such file or directory";
        QTest::newRow("a folder") << QStringLiteral("folder") << "it is a folder";
        QTest::newRow("a pipe") << QStringLiteral("fifo") << "it is not a regular file";
    }

    void unreadable()
    {
        QFETCH(QString, what);
        QFETCH(QString, reason);
        const QString path = m_dir->filePath(what);
        if (what == u"folder")
            QVERIFY(QDir().mkpath(path));
        else if (what == u"fifo")
            QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);

        // Never waits on the pipe for a writer.
        QString why;
        QCOMPARE(bookIdentity(path, &why), std::nullopt);
        QCOMPARE(why, reason);
    }

    void identitiesAreNotPaths_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("identity");

        QTest::newRow("an identity")
            << QStringLiteral("da39a3ee5e6b4b0d3255bfef95601890afd80709") << true;
        // A path, which older settings stored as a key, must not pass as an identity.
        QTest::newRow("a path") << QStringLiteral("/home/reader/Documents/eBookshelf/Bible.txt")
                                << false;
        // Only lowercase hex digits are accepted.
        QTest::newRow("capital digits")
            << QStringLiteral("DA39A3EE5E6B4B0D3255BFEF95601890AFD80709") << false;
        // 39 digits are one too few to be an identity.
        QTest::newRow("one digit short")
            << QStringLiteral("da39a3ee5e6b4b0d3255bfef95601890afd8070") << false;
        QTest::newRow("empty") << QString() << false;
    }

    void identitiesAreNotPaths()
    {
        QFETCH(QString, key);
        QFETCH(bool, identity);
        QCOMPARE(isBookIdentity(key), identity);
    }

private:
    std::unique_ptr<QTemporaryDir> m_dir;
};

// QCoreApplication is enough here, because the test creates no widgets.
QTEST_GUILESS_MAIN(TestBookIdentity)
#include "tst_bookidentity.moc"
