/*
 * Data-driven checks of the reading library's direction guesses. They count strong left-to-right
 * and right-to-left letters in a string, decide a whole RowStore's direction, map a language tag
 * or a dir value to a TextDirection, find the first strong letter while passing over code-like
 * words, and judge a plain text. Each _data method builds named rows, and its partner fetches them
 * and compares one library call. The large rows check that a book or text is judged from a sample
 * spread over its length, so a long block at either end weighs only its share.
 */
#include "reading/rowstore.h"
#include "reading/textdirection.h"

#include <QTest>

namespace {

// A book of `rows` rows, each holding `text` in both cells.
reading::RowStore bookOf(const QString &text, int rows)
{
    reading::RowStore book;
    for (int r = 0; r < rows; ++r) {
        // appendRow adds row r, so setCell can fill that row's second cell by the same index right
        // after.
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
    void language_data();
    void language();
    void firstStrong_data();
    void firstStrong();
    void text_data();
    void text();
};

// Only letters count; digits, spaces and punctuation do not. "It was a dark night. " gives 15
// left-to-right letters, and the Arabic row with vowel signs gives 3, not 6. Japanese counts as
// left to right without its final full stop (7). Each Adlam letter outside the BMP counts once,
// though it takes two UTF-16 units. In these rows mostlyRightToLeft is true exactly where
// right-to-left letters outnumber left-to-right ones, and 0 against 0 gives false.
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
    // The Arabic rows start at index 3000, after the English rows bookOf made, hence the offset in
    // setCell; they outnumber the English ones almost seven to one.
    for (int r = 0; r < 20000; ++r) {
        licensed.appendRow(arabic);
        licensed.setCell(3000 + r, 1, arabic);
    }
    QTest::newRow("Arabic after an English licence") << licensed << true;
    // The mirror case: 300 Arabic rows after 20000 English ones must not tip the book to right to
    // left.
    reading::RowStore quoted = bookOf(english, 20000);
    for (int r = 0; r < 300; ++r) {
        quoted.appendRow(arabic);
        quoted.setCell(20000 + r, 1, arabic);
    }
    QTest::newRow("English with an Arabic appendix") << quoted << false;
    // A row file made by hand may hold a cell of any length: it counts as much as a cell.
    reading::RowStore endless = bookOf(arabic, 20);
    // Only appendRow is called for this row, so setCell gives it no second cell; its 100000
    // letters must not outweigh the 20 Arabic rows.
    endless.appendRow(QString(100000, u'x'));
    QTest::newRow("Arabic rows and an endless cell in English") << endless << true;
}

void TestTextDirection::book()
{
    QFETCH(reading::RowStore, book);
    QFETCH(bool, rightToLeft);
    QCOMPARE(reading::readsRightToLeft(book), rightToLeft);
}

using reading::TextDirection;

// A tag decides by its language, or by an Arabic script subtag as in az-Arab, and accepts _ as a
// separator; blank or unknown tags give Unknown. A dir value is matched trimmed and in any case,
// and values such as auto, empty or rtl-ish give Unknown. The two are judged apart: Persian is
// right to left by its tag though its dir says Ltr.
void TestTextDirection::language_data()
{
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QString>("dir");
    QTest::addColumn<TextDirection>("fromTag");
    QTest::addColumn<TextDirection>("fromDir");

    const auto rtl = TextDirection::RightToLeft;
    const auto ltr = TextDirection::LeftToRight;
    const auto none = TextDirection::Unknown;
    QTest::newRow("Arabic of Morocco") << u"ar-MA"_qs << u"rtl"_qs << rtl << rtl;
    QTest::newRow("Hebrew, underscore") << u"he_IL"_qs << u" RTL "_qs << rtl << rtl;
    QTest::newRow("Persian") << u"fa"_qs << u"Ltr"_qs << rtl << ltr;
    QTest::newRow("Urdu") << u"ur"_qs << u"auto"_qs << rtl << none;
    QTest::newRow("Azerbaijani in Arabic script") << u"az-Arab"_qs << QString() << rtl << none;
    QTest::newRow("English") << u"en"_qs << u"ltr"_qs << ltr << ltr;
    QTest::newRow("Japanese") << u"ja-JP"_qs << u"rtl-ish"_qs << ltr << none;
    QTest::newRow("empty, spaces") << u"  "_qs << u""_qs << none << none;
    QTest::newRow("no language known") << u"qqq"_qs << u"none"_qs << none << none;
}

void TestTextDirection::language()
{
    QFETCH(QString, tag);
    QFETCH(QString, dir);
    QFETCH(TextDirection, fromTag);
    QFETCH(TextDirection, fromDir);
    QCOMPARE(reading::directionOfLanguage(tag), fromTag);
    QCOMPARE(reading::directionOfDir(dir), fromDir);
}

// Paths, dotted file names, web and mail addresses, $ variables, assignments, braces, tags and
// pipes are passed over, so Arabic after them still decides. A full stop ending a sentence does
// not make a word code, so "Done." decides left to right. Only code, or nothing, gives Unknown.
void TestTextDirection::firstStrong_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<TextDirection>("expected");

    const auto rtl = TextDirection::RightToLeft;
    const auto ltr = TextDirection::LeftToRight;
    QTest::newRow("Arabic sentence naming a Latin package")
        << QStringLiteral(u"ثبّت الحزمة apt-get في النظام") << rtl;
    QTest::newRow("a path, an address and a file first, then Arabic")
        << QStringLiteral(u"/etc/apt/sources.list https://debian.org a.conf هو الملف") << rtl;
    QTest::newRow("code words aside: variables, options' values, mail")
        << QStringLiteral(u"$HOME PATH=/usr my_var {x} <b> me@x.org a|b هنا") << rtl;
    QTest::newRow("English quoting Arabic") << QStringLiteral(u"The word كتاب means book") << ltr;
    QTest::newRow("digits and punctuation, then Hebrew")
        << QStringLiteral(u"12. (3) — בראשית") << rtl;
    QTest::newRow("a sentence's full stop is no address") << QStringLiteral(u"Done. هذا") << ltr;
    QTest::newRow("Adlam beyond the BMP") << QStringLiteral(u"\U0001E900\U0001E901") << rtl;
    QTest::newRow("only code") << QStringLiteral(u"/usr/bin x=1 $y") << TextDirection::Unknown;
    QTest::newRow("empty") << QString() << TextDirection::Unknown;
}

void TestTextDirection::firstStrong()
{
    QFETCH(QString, text);
    QFETCH(TextDirection, expected);
    QCOMPARE(reading::firstStrongDirection(text), expected);
}

void TestTextDirection::text_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<TextDirection>("expected");

    const QString arabic = QStringLiteral(u"يشرح هذا الفصل كيف يعمل النظام apt وملفاته\n");
    // More Latin letters than Arabic ones, in lines of code and output, as in the Debian
    // handbook in Arabic: its sentences still begin in Arabic.
    const QString code = QStringLiteral("# apt install --no-install-recommends openssh-server\n"
                                        "/etc/ssh/sshd_config PermitRootLogin=no\n"
                                        "Reading package lists... Done\n"
                                        "Building dependency tree... Done\n");
    const QString sentence = QStringLiteral(u"ثبّت الحزمة من هنا.\n");
    const QString handbook = sentence + code + sentence.repeated(4);
    // This check guards the row's premise: if the letter count alone said right to left, the row
    // would not show that prose lines beginning in Arabic decide.
    QVERIFY(!reading::countStrongLetters(handbook).mostlyRightToLeft());
    QTest::newRow("Arabic prose among more Latin code") << handbook << TextDirection::RightToLeft;
    QTest::newRow("English prose")
        << u"It was a dark night.\nThe end.\n"_qs << TextDirection::LeftToRight;
    QTest::newRow("no letters") << u"12\n--\n\n"_qs << TextDirection::Unknown;
    // A big text is told from lines spread over all of it: a licence in front weighs its share.
    QTest::newRow("a big Arabic text after an English licence")
        << QStringLiteral("Permission is granted to copy.\n").repeated(5000) +
               arabic.repeated(20000)
        << TextDirection::RightToLeft;
    QTest::newRow("a big English text with an Arabic appendix")
        << QStringLiteral("It was a dark night.\n").repeated(30000) + arabic.repeated(500)
        << TextDirection::LeftToRight;
    // A single line of 100000 letters with no line break is still judged, as left to right.
    QTest::newRow("one endless line") << QString(100000, u'x') << TextDirection::LeftToRight;
}

void TestTextDirection::text()
{
    QFETCH(QString, text);
    QFETCH(TextDirection, expected);
    QCOMPARE(reading::directionOfText(text), expected);
}

// QTEST_APPLESS_MAIN runs without any application object, since these functions work on plain
// strings and row stores.
QTEST_APPLESS_MAIN(TestTextDirection)
#include "tst_textdirection.moc"
