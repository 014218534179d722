#include "reading/rowstore.h"
#include "reading/textdirection.h"

#include <QTest>

namespace {

// A book of `rows` rows, each holding `text` in both cells.
reading::RowStore bookOf(const QString &text, int rows)
{
    reading::RowStore book;
    for (int r = 0; r < rows; ++r) {
        book.appendRow(text);
        book.setCell(r, 1, text);
    }
    return book;
}

} // namespace

class TestTextDirection : public QObject
{
    Q_OBJECT

private slots:
    void strongLetters_data();
    void strongLetters();
    void book_data();
    void book();
};

void TestTextDirection::strongLetters_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("leftToRight");
    QTest::addColumn<int>("rightToLeft");
    QTest::addColumn<bool>("mostlyRightToLeft");

    QTest::newRow("empty") << QString() << 0 << 0 << false;
    QTest::newRow("English") << QStringLiteral("It was a dark night. ") << 15 << 0 << false;
    QTest::newRow("digits and punctuation only")
        << QStringLiteral("12, 34. (56) ") << 0 << 0 << false;
    QTest::newRow("Arabic") << QStringLiteral(u"في البدء كان الكلمة ") << 0 << 16 << true;
    QTest::newRow("Arabic with vowel signs, which are not counted")
        << QStringLiteral(u"كَتَبَ ") << 0 << 3 << true;
    QTest::newRow("Hebrew") << QStringLiteral(u"בראשית ברא אלהים ") << 0 << 14 << true;
    QTest::newRow("Persian") << QStringLiteral(u"کتاب خوب است ") << 0 << 10 << true;
    QTest::newRow("Arabic with a Latin word and a number")
        << QStringLiteral(u"يعمل Quickleaf منذ 2024 ") << 9 << 7 << false;
    QTest::newRow("Arabic with a short Latin word")
        << QStringLiteral(u"برنامج Qt للقراءة ") << 2 << 13 << true;
    QTest::newRow("English with an Arabic word")
        << QStringLiteral(u"The word كتاب means book. ") << 16 << 4 << false;
    QTest::newRow("Japanese reads from the left")
        << QStringLiteral(u"吾輩は猫である。") << 7 << 0 << false;
    QTest::newRow("Adlam, beyond the BMP")
        << QStringLiteral(u"\U0001E900\U0001E901 ") << 0 << 2 << true;
}

void TestTextDirection::strongLetters()
{
    QFETCH(QString, text);
    QFETCH(int, leftToRight);
    QFETCH(int, rightToLeft);
    QFETCH(bool, mostlyRightToLeft);

    const reading::StrongLetters count = reading::countStrongLetters(text);
    QCOMPARE(count.leftToRight, leftToRight);
    QCOMPARE(count.rightToLeft, rightToLeft);
    QCOMPARE(count.mostlyRightToLeft(), mostlyRightToLeft);
}

void TestTextDirection::book_data()
{
    QTest::addColumn<reading::RowStore>("book");
    QTest::addColumn<bool>("rightToLeft");

    const QString arabic = QStringLiteral(u"في البدء كان الكلمة ");
    const QString english = QStringLiteral("In the beginning was the Word ");
    QTest::newRow("no rows") << reading::RowStore() << false;
    QTest::newRow("English") << bookOf(english, 40) << false;
    QTest::newRow("Arabic") << bookOf(arabic, 40) << true;
    QTest::newRow("Hebrew, one row") << bookOf(QStringLiteral(u"בראשית ברא "), 1) << true;

    // A long licence in English before the book is no more than its share of the sample.
    reading::RowStore licensed = bookOf(english, 3000);
    for (int r = 0; r < 20000; ++r) {
        licensed.appendRow(arabic);
        licensed.setCell(3000 + r, 1, arabic);
    }
    QTest::newRow("Arabic after an English licence") << licensed << true;
    reading::RowStore quoted = bookOf(english, 20000);
    for (int r = 0; r < 300; ++r) {
        quoted.appendRow(arabic);
        quoted.setCell(20000 + r, 1, arabic);
    }
    QTest::newRow("English with an Arabic appendix") << quoted << false;
    // A row file made by hand may hold a cell of any length: it counts as much as a cell.
    reading::RowStore endless = bookOf(arabic, 20);
    endless.appendRow(QString(100000, u'x'));
    QTest::newRow("Arabic rows and an endless cell in English") << endless << true;
}

void TestTextDirection::book()
{
    QFETCH(reading::RowStore, book);
    QFETCH(bool, rightToLeft);
    QCOMPARE(reading::readsRightToLeft(book), rightToLeft);
}

QTEST_APPLESS_MAIN(TestTextDirection)
#include "tst_textdirection.moc"
