/*
 * Table-driven checks that reading::charWidth gives each code point a width of 1 or 2 columns, and
 * that reading::textWidth adds those widths up across a string. The charWidth rows sit on both
 * sides of range edges, so an off-by-one bound in either direction fails a named row. Every wide
 * result must also be flagged by reading::mayBeWide. The textWidth rows cover empty, narrow, wide
 * and mixed text, combining marks, surrogate pairs and lone surrogates. QTEST_APPLESS_MAIN runs it
 * without a QApplication, so the width functions must not need one.
 */
#include "reading/charwidth.h"

#include <QTest>

class TestCharWidth : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs each slot once for every row its matching _data slot adds, naming failures by
    // the row's label.
    void charWidth_data();
    void charWidth();
    void textWidth_data();
    void textWidth();
};

void TestCharWidth::charWidth_data()
{
    // The column names and types must match the QFETCH calls in charWidth() exactly, or the fetch
    // fails at run time.
    QTest::addColumn<uint>("code");
    QTest::addColumn<int>("width");

    QTest::newRow("letter") << uint(u'a') << 1;
    // A combining mark on its own counts as one column, not zero, and textWidth relies on this
    // below.
    QTest::newRow("combining acute accent") << 0x301u << 1;
    QTest::newRow("Arabic letter") << 0x644u << 1;
    QTest::newRow("last before the Hangul initials") << 0x10FFu << 1;
    QTest::newRow("first Hangul initial") << 0x1100u << 2;
    QTest::newRow("last Hangul initial") << 0x115Fu << 2;
    QTest::newRow("Hangul vowel filler") << 0x1160u << 1;
    QTest::newRow("right single quotation mark") << 0x2019u << 1;
    QTest::newRow("em dash") << 0x2014u << 1;
    QTest::newRow("last before the watch") << 0x2319u << 1;
    QTest::newRow("watch") << 0x231Au << 2;
    QTest::newRow("box drawing") << 0x2500u << 1;
    QTest::newRow("umbrella with rain drops") << 0x2614u << 2;
    QTest::newRow("before the CJK radicals") << 0x2E7Fu << 1;
    QTest::newRow("first CJK radical") << 0x2E80u << 2;
    QTest::newRow("ideographic space") << 0x3000u << 2;
    QTest::newRow("ideographic full stop") << 0x3002u << 2;
    QTest::newRow("ideographic half fill space") << 0x303Fu << 1;
    QTest::newRow("hiragana a") << 0x3042u << 2;
    QTest::newRow("combining kana voiced mark") << 0x3099u << 2;
    QTest::newRow("katakana a") << 0x30A2u << 2;
    QTest::newRow("first CJK ideograph") << 0x4E00u << 2;
    QTest::newRow("last CJK ideograph") << 0x9FFFu << 2;
    QTest::newRow("last Yi radical") << 0xA4C6u << 2;
    QTest::newRow("Lisu letter") << 0xA4D0u << 1;
    QTest::newRow("first Hangul syllable") << 0xAC00u << 2;
    QTest::newRow("last Hangul syllable") << 0xD7A3u << 2;
    QTest::newRow("after the Hangul syllables") << 0xD7A4u << 1;
    QTest::newRow("lone surrogate") << 0xD800u << 1;
    QTest::newRow("private use") << 0xE000u << 1;
    QTest::newRow("CJK compatibility ideograph") << 0xF900u << 2;
    QTest::newRow("fullwidth exclamation mark") << 0xFF01u << 2;
    QTest::newRow("fullwidth right white parenthesis") << 0xFF60u << 2;
    QTest::newRow("halfwidth ideographic full stop") << 0xFF61u << 1;
    QTest::newRow("halfwidth katakana a") << 0xFF71u << 1;
    QTest::newRow("fullwidth won sign") << 0xFFE6u << 2;
    QTest::newRow("halfwidth forms light vertical") << 0xFFE8u << 1;
    QTest::newRow("musical G clef") << 0x1D11Eu << 1;
    QTest::newRow("regional indicator A") << 0x1F1E6u << 1;
    QTest::newRow("grinning face") << 0x1F600u << 2;
    QTest::newRow("first of CJK Extension B") << 0x20000u << 2;
    QTest::newRow("CJK Extension B") << 0x20B9Fu << 2;
    QTest::newRow("last of plane 3") << 0x3FFFDu << 2;
    QTest::newRow("plane 3 noncharacter") << 0x3FFFEu << 1;
    QTest::newRow("last code point") << 0x10FFFFu << 1;
}

// QFETCH reads the current row's values into locals named after the columns.
void TestCharWidth::charWidth()
{
    QFETCH(uint, code);
    QFETCH(int, width);
    QCOMPARE(reading::charWidth(code), width);
    // The row builder's fast paths take a character that cannot be wide for a narrow one.
    if (width == reading::WideWidth)
        QVERIFY(reading::mayBeWide(code));
}

void TestCharWidth::textWidth_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("width");

    // A null string has no characters, so its width is zero.
    QTest::newRow("empty") << QString() << 0;
    QTest::newRow("narrow") << QStringLiteral("Quick brown fox.") << 16;
    // All nine characters are narrow: five Latin letters including ï, a space and three Cyrillic
    // letters give 5 + 1 + 3 = 9.
    QTest::newRow("Latin-1 and Cyrillic") << QStringLiteral(u"naïve жук") << 9;
    QTest::newRow("curly quotes and a dash") << QStringLiteral(u"“Yes”—no") << 8;
    QTest::newRow("Japanese") << QStringLiteral(u"吾輩は猫である。") << 16;
    QTest::newRow("Chinese") << QStringLiteral(u"学而时习之") << 10;
    // Four wide syllables, one narrow space and two wide syllables: 8 + 1 + 4 = 13.
    QTest::newRow("Korean with a space") << QStringLiteral(u"대한민국 헌법") << 13;
    QTest::newRow("mixed") << QStringLiteral(u"Tokyo 東京") << 10;
    QTest::newRow("fullwidth letters") << QStringLiteral(u"ＡＢＣ") << 6;
    QTest::newRow("halfwidth katakana") << QStringLiteral(u"ｶﾀｶﾅ") << 4;
    // Marks are not folded into the letter before them: e is 1 and U+0301 is 1, giving 2.
    QTest::newRow("combining mark after a narrow letter") << QStringLiteral(u"e\u0301") << 2;
    // U+3099 is wide in the charWidth table, so this gives 2 + 2 = 4.
    QTest::newRow("combining mark after a wide letter") << QStringLiteral(u"か\u3099") << 4;
    QTest::newRow("Arabic with a vowel sign") << QStringLiteral(u"كَتب") << 4;
    // The pair counts once as one wide code point, not as two units: 2 for the face plus 1 for the
    // mark gives 3.
    QTest::newRow("emoji, a surrogate pair") << QStringLiteral(u"\U0001F600!") << 3;
    QTest::newRow("CJK Extension B, a surrogate pair") << QStringLiteral(u"\U00020B9F") << 2;
    QTest::newRow("narrow surrogate pair") << QStringLiteral(u"\U0001D11E") << 1;
    // Split by the x, the two surrogates form no pair, and each counts one column: 1 + 1 + 1 = 3.
    QTest::newRow("lone surrogates") << QString(QChar(0xD840)) + u'x' + QChar(0xDF9F) << 3;
}

void TestCharWidth::textWidth()
{
    QFETCH(QString, text);
    QFETCH(int, width);
    QCOMPARE(reading::textWidth(text), width);
}

QTEST_APPLESS_MAIN(TestCharWidth)
#include "tst_charwidth.moc"
