/*
 * Tests two reading functions against tables of inputs. textToNumber reads a number from the start
 * of a text: leading spaces but not tabs, one optional sign, then ASCII digits with an optional
 * point and exponent. It stops at the first character that does not fit. Text with no number reads
 * as 0, overflow gives an infinity of matching sign, underflow gives 0, and the rows never accept
 * NaN. startRowForLine turns a line number into a row: the whole part of the line minus 2, held
 * between -2 and the largest qint32, with NaN giving -2.
 */
#include "reading/numbers.h"

#include <QTest>

#include <cmath>
#include <limits>

using reading::startRowForLine;
using reading::textToNumber;

class TestNumbers : public QObject
{
    Q_OBJECT

private slots:
    void readsNumber_data();
    void readsNumber();
    void startRow_data();
    void startRow();
};

void TestNumbers::readsNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("expected");

    const double infinity = std::numeric_limits<double>::infinity();

    QTest::newRow("plain digits") << QStringLiteral("42") << 42.0;
    QTest::newRow("two leading spaces") << QStringLiteral("  7") << 7.0;
    // Only the space character is skipped at the start. A tab leaves nothing to read, so the
    // result is 0.
    QTest::newRow("leading tab is not a space") << QStringLiteral("\t7") << 0.0;
    QTest::newRow("plus sign") << QStringLiteral("+7") << 7.0;
    QTest::newRow("minus sign") << QStringLiteral("-7") << -7.0;
    QTest::newRow("space between sign and digits") << QStringLiteral("- 7") << 0.0;
    QTest::newRow("two signs") << QStringLiteral("+-7") << 0.0;
    QTest::newRow("exponent") << QStringLiteral("1e3") << 1000.0;
    QTest::newRow("capital exponent with sign") << QStringLiteral("25E-1") << 2.5;
    QTest::newRow("exponent with plus sign") << QStringLiteral("5e+2") << 500.0;
    // A trailing e, or an e followed only by a sign, is not taken as an exponent, so only the
    // digits before it count.
    QTest::newRow("exponent without digits is left out") << QStringLiteral("5e") << 5.0;
    QTest::newRow("exponent sign without digits is left out") << QStringLiteral("5e+") << 5.0;
    QTest::newRow("exponent too large is infinite") << QStringLiteral("1e999") << infinity;
    QTest::newRow("negative exponent too large is infinite")
        << QStringLiteral("-1e999") << -infinity;
    QTest::newRow("too small is zero") << QStringLiteral("1e-999") << 0.0;
    // A 1 followed by 400 zeros is 10^400, which is past the largest double (about 1.8e308).
    QTest::newRow("too many digits is infinite")
        << QString(QStringLiteral("1") + QString(400, u'0')) << infinity;
    QTest::newRow("minus zero") << QStringLiteral("-0") << 0.0;
    QTest::newRow("fraction without whole part") << QStringLiteral(".5") << 0.5;
    QTest::newRow("point after the digits") << QStringLiteral("5.") << 5.0;
    QTest::newRow("point alone") << QStringLiteral(".") << 0.0;
    QTest::newRow("sign and point alone") << QStringLiteral("-.") << 0.0;
    // Reading stops at the second point, so only "1.2" counts.
    QTest::newRow("second point ends the number") << QStringLiteral("1.2.3") << 1.2;
    QTest::newRow("empty") << QString() << 0.0;
    QTest::newRow("spaces only") << QStringLiteral("   ") << 0.0;
    QTest::newRow("letters") << QStringLiteral("abc") << 0.0;
    QTest::newRow("letters after the digits are left out") << QStringLiteral(" 7x") << 7.0;
    // Reading stops at the x, leaving just the 0.
    QTest::newRow("hexadecimal reads as its leading zero") << QStringLiteral("0x10") << 0.0;
    QTest::newRow("thousands separator ends the number") << QStringLiteral("1,000") << 1.0;
    QTest::newRow("no infinity by name") << QStringLiteral("inf") << 0.0;
    QTest::newRow("no NaN by name") << QStringLiteral("nan") << 0.0;
    // Only the ASCII characters 0 to 9 count as digits.
    QTest::newRow("Arabic-Indic digit seven") << QStringLiteral(u"\u0667") << 0.0;
    QTest::newRow("full-width digit seven") << QStringLiteral(u"\uFF17") << 0.0;
    QTest::newRow("non-ASCII digit after ASCII ones ends the number")
        << QStringLiteral(u"12\u0663") << 12.0;
}

void TestNumbers::readsNumber()
{
    QFETCH(QString, text);
    QFETCH(double, expected);

    const double number = textToNumber(text);
    QVERIFY(!std::isnan(number));
    // QCOMPARE would take 0 and -0, or two infinities of one sign, for equal anyway.
    QVERIFY2(number == expected, qPrintable(QString::number(number, 'g', 17)));
    QCOMPARE(std::isinf(number), std::isinf(expected));
}

void TestNumbers::startRow_data()
{
    QTest::addColumn<double>("line");
    QTest::addColumn<qint32>("row");

    const qint32 largest = std::numeric_limits<qint32>::max();
    const double infinity = std::numeric_limits<double>::infinity();

    QTest::newRow("line 1 starts before the first row") << 1.0 << -1;
    QTest::newRow("line 2 starts at the first row") << 2.0 << 0;
    QTest::newRow("line 10") << 10.0 << 8;
    QTest::newRow("fraction is dropped") << 2.9 << 0;
    QTest::newRow("line 0") << 0.0 << -2;
    QTest::newRow("minus zero") << -0.0 << -2;
    QTest::newRow("fraction below 1") << 0.5 << -2;
    // Any line whose row would fall below -2 is held at -2.
    QTest::newRow("negative line held at -2") << -5.0 << -2;
    QTest::newRow("negative fraction held at -2") << -0.5 << -2;
    QTest::newRow("NaN held at -2") << std::nan("") << -2;
    QTest::newRow("minus infinity held at -2") << -infinity << -2;
    // 2147483647 + 1 is exact as a double; subtracting 2 gives 2147483646, which is the largest
    // minus 1.
    QTest::newRow("last line that fits") << double(largest) + 1 << largest - 1;
    // Here the row is exactly the largest qint32; any larger line is held at that value.
    QTest::newRow("first line past the range") << double(largest) + 2 << largest;
    QTest::newRow("far past the range") << 1e12 << largest;
    QTest::newRow("infinity") << infinity << largest;
}

void TestNumbers::startRow()
{
    QFETCH(double, line);
    QFETCH(qint32, row);
    QCOMPARE(startRowForLine(line), row);
}

// No QApplication is needed, because both functions are plain calculations.
QTEST_APPLESS_MAIN(TestNumbers)
#include "tst_numbers.moc"
