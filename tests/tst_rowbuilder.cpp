/*
 * Tests the layout code that packs the words of a text into rows of two fixed-width cells and
 * reports lastLine and leftFlag. Table rows, written in the cell() shorthand, are compared with
 * the output of buildRows, layOutRows and a RowStream fed Latin-1 bytes. Seeded random texts are
 * checked by brokenRule, which works out each expected cut of an overlong word from the charwidth
 * predicates. Other slots feed a text to RowStream in pieces, switching from Latin-1 bytes to
 * UTF-16, and require the same rows as one buildRows call, with little text left waiting between
 * pieces. Recorder acts as the sink and checks that column 1 is set only once, and only on the
 * newest row.
 */
#include "reading/charwidth.h"
#include "reading/rowbuilder.h"

#include <QRandomGenerator>
#include <QTest>

using reading::CellLength;
using reading::textWidth;

namespace {

// Wide, as ideographs are.
const QString Emoji = QStringLiteral("\U0001F600");
// A narrow character beyond the Basic Multilingual Plane, a break character.
const QString Clef = QStringLiteral("\U0001D11E");

// Cell texts in the tables write a space as "·"; "|" ends a cell that the end of the text
// filled up with spaces to the full cell length.
QString cell(const QString &shown)
{
    QString text = shown;
    text.replace(u'·', u' ');
    if (text.endsWith(u'|')) {
        text.chop(1);
        // Padding counts positions, not code units, so a wide character takes two. "of·times.|"
        // becomes the nine characters plus CellLength - 9 spaces, and "万|" becomes 万 plus
        // CellLength - 2 spaces.
        text += QString(CellLength - textWidth(text), u' ');
    }
    return text;
}

// Turns a table's shown cells into real ones. An empty literal stays an empty string and stands
// for a column 1 that was never set.
QStringList cells(std::initializer_list<const char16_t *> shown)
{
    QStringList result;
    for (const char16_t *s : shown)
        result.append(cell(QString::fromUtf16(s)));
    return result;
}

// Lists cells in reading order: column 0, then column 1, for each row. A row whose column 1 was
// never set still adds its empty string, which is why tables that end in column 0 close with an
// empty cell.
QStringList flatten(const QList<std::pair<QString, QString>> &rows)
{
    QStringList result;
    for (const auto &[column0, column1] : rows)
        result << column0 << column1;
    return result;
}

// Collects the rows that the layout code hands to a RowSink and checks the order of calls. Each
// appendRow opens a row with an empty column 1, and setColumn1 may fill it once before the next
// row begins.
struct Recorder final : reading::RowSink
{
    void appendRow(QStringView column0) override
    {
        rows.append({column0.toString(), QString()});
        // column1Set runs parallel to rows, so the check in setColumn1 can tell a written column 1
        // from one never written, even when the written text is empty.
        column1Set.append(false);
    }
    void setColumn1(qint32 row, QStringView column1) override
    {
        // Column 1 belongs to the row appended last, and is set once.
        QCOMPARE_EQ(row, rows.size() - 1);
        QVERIFY(!column1Set[row]);
        rows[row].second = column1.toString();
        column1Set[row] = true;
    }
    QList<std::pair<QString, QString>> rows;
    QList<bool> column1Set;
};

// Only these four characters separate words. A no-break space or an ideographic space stays part
// of a word, as the table rows with them expect.
bool isGap(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

// Splits at runs of gaps and drops empty words, so leading, trailing or repeated gaps add no empty
// entries. brokenRule applies it both to the input text and to each output cell.
QStringList wordsOf(QStringView text)
{
    QStringList words;
    QString word;
    for (QChar c : text) {
        if (isGap(c)) {
            if (!word.isEmpty())
                words.append(std::exchange(word, QString()));
        } else {
            word += c;
        }
    }
    if (!word.isEmpty())
        words.append(word);
    return words;
}

// The positions a word takes, counted as far as a cell's length: what a cell can tell.
qsizetype cappedWidth(const QList<uint> &word, int cellLength = CellLength)
{
    qsizetype width = 0;
    // Stops after cellLength code points, so even a word of 50000 emoji costs at most cellLength
    // lookups.
    for (qsizetype i = 0; i < word.size() && i < cellLength; ++i)
        width += reading::charWidth(word[i]);
    return width;
}

// The piece that a cell takes from the front of an overlong word, and how many of the word's
// characters it holds: the longest that takes 24 positions or fewer and ends after a break
// character or before a wide one, and neither before a closing mark nor after an opening one
// when such a piece exists; or else the first 20 characters and an added hyphen.
std::pair<QString, qsizetype> expectedPiece(const QList<uint> &word, int cellLength = CellLength)
{
    // first(n) rebuilds the front n code points as UTF-16 and joins surrogate pairs again, so a
    // clef or an emoji is never halved.
    const auto first = [&word](qsizetype n) {
        return QString::fromUcs4(reinterpret_cast<const char32_t *>(word.constData()), n);
    };
    qsizetype fitting = 0; // characters within 24 positions
    // Adds each code point's width until the sum passes cellLength - 1, the room left before the
    // trailing space. For thirteen ideographs of width 2 the sums run 2, 4 … 24 and then reach 26
    // at the thirteenth, so fitting stops at 12.
    for (qsizetype width = 0; fitting < word.size(); ++fitting) {
        width += reading::charWidth(word[fitting]);
        if (width > cellLength - 1)
            break;
    }
    // A word that fits whole is its own piece and is taken in full.
    if (fitting == word.size())
        return {first(fitting), fitting};
    // A cut after n characters is allowed when the last character kept is a break character or the
    // first one left is wide. fitting is below word.size() here, so word[n] always exists. For
    // "well-known-and-widely-used-expression", fitting is 24, and the hyphen at index 20 allows n
    // = 21, giving "well-known-and-widely-".
    const auto mayEnd = [&word](qsizetype n) {
        return reading::isBreakCharacter(word[n - 1]) || reading::isWide(word[n]);
    };
    // First choice is the longest allowed cut that neither puts a closing mark at the front of the
    // rest nor leaves an opening mark at the end of the piece. For twelve ideographs followed by 。
    // and 万, n = 12 would put 。 first, so n = 11 is chosen, as the full-stop table row expects.
    for (qsizetype n = fitting; n >= 1; --n) {
        if (mayEnd(n) && !reading::staysWithPrevious(word[n]) &&
            !reading::staysWithNext(word[n - 1]))
            return {first(n), n};
    }
    // Second choice, used when the marks rule out every cut (as in a run of only full stops): the
    // longest allowed cut, ignoring the marks.
    for (qsizetype n = fitting; n >= 1; --n) {
        if (mayEnd(n))
            return {first(n), n};
    }
    // With no allowed cut at all, the piece is cellLength - 5 code points plus a hyphen. For
    // "abcdefghijklmnopqrstuvwxy" and the tables' cell of 25, that gives "abcdefghijklmnopqrst-",
    // taking 20 and leaving "uvwxy".
    return {first(cellLength - 5) + u'-', cellLength - 5};
}

// Checks what must hold for any text and returns the first broken rule, or nothing.
QString brokenRule(const QString &text, const QList<std::pair<QString, QString>> &rows,
                   const reading::RowBuildResult &result, int cellLength = CellLength)
{
    // Works on cells in reading order, so each rule applies to column 0 and column 1 alike.
    QStringList all = flatten(rows);
    // An empty column 1 in the last row means the text ended in column 0. lastLine must then be
    // that row's index and leftFlag must be set, and the empty cell is left out of the checks.
    // Otherwise lastLine must equal the row count. For example, 3 rows ending in column 0 require
    // lastLine 2.
    const bool endsInColumn0 = !rows.isEmpty() && rows.last().second.isEmpty();
    if (endsInColumn0) {
        all.removeLast();
        if (result.lastLine != rows.size() - 1 || !result.leftFlag)
            return QStringLiteral("lastLine %1 for %2 rows ending in column 0")
                .arg(result.lastLine)
                .arg(rows.size());
    } else if (result.lastLine != rows.size()) {
        return QStringLiteral("lastLine %1 for %2 rows").arg(result.lastLine).arg(rows.size());
    }
    // Every cell must hold text, fit within cellLength positions and end in a space. Only the
    // first cell may begin with a space, which is how a gap at the front of the text shows.
    for (qsizetype i = 0; i < all.size(); ++i) {
        const QString &c = all[i];
        if (c.isEmpty())
            return QStringLiteral("cell %1 is empty").arg(i);
        if (textWidth(c) > cellLength)
            return QStringLiteral("cell %1 is too long: [%2]").arg(i).arg(c);
        if (!c.endsWith(u' '))
            return QStringLiteral("cell %1 does not end with a space: [%2]").arg(i).arg(c);
        if (i > 0 && c.startsWith(u' '))
            return QStringLiteral("cell %1 begins with a space: [%2]").arg(i).arg(c);
        if (c.contains(u'\t') || c.contains(u'\r') || c.contains(u'\n'))
            return QStringLiteral("cell %1 holds a tab or a line break").arg(i);
        // Words are separated by single spaces; only the last cell is filled up with more.
        const QString words = i + 1 == all.size() ? c.trimmed() : c;
        if (words.contains(QStringLiteral("  ")))
            return QStringLiteral("cell %1 holds two spaces in a row: [%2]").arg(i).arg(c);
    }
    // The last cell must be padded to exactly cellLength, as cell() does for table cells that end
    // with "|".
    if (!all.isEmpty() && textWidth(all.last()) != cellLength)
        return QStringLiteral("the last cell is not filled up: [%1]").arg(all.last());

    // The words come out in order, an overlong one in pieces.
    QStringList out;
    QList<qsizetype> firstOfCell; // index in `out` of each cell's first word
    for (const QString &c : all) {
        firstOfCell.append(out.size());
        out += wordsOf(c);
    }
    QList<qsizetype> wholeWidth(out.size()); // of the word, or what was left of it
    qsizetype next = 0;
    // Each input word is cut into expected pieces and matched one by one against the output words.
    // A hyphen added by a cut is part of the output word, so it is matched too.
    for (const QString &word : wordsOf(text)) {
        QList<uint> rest = word.toUcs4();
        while (!rest.isEmpty()) {
            if (next == out.size())
                return QStringLiteral("output ends before the word [%1]").arg(word);
            // Records the width of what is left of the word before this piece is taken, for the
            // room check below.
            wholeWidth[next] = cappedWidth(rest, cellLength);
            const QString &got = out[next++];
            const auto [expected, taken] = expectedPiece(rest, cellLength);
            if (got != expected)
                return QStringLiteral("got [%1] where [%2] was due, in the word [%3]")
                    .arg(got, expected, word);
            // rest shrinks by the code points the piece holds, not counting the added hyphen, so
            // "uvwxy" follows a cut after 20 letters.
            rest.remove(0, taken);
        }
    }
    // Output words left over after the input runs out mean the layout produced text that was never
    // in the input.
    if (next != out.size())
        return QStringLiteral("output has extra words from [%1] on").arg(out[next]);

    // A cell ends only where the next word does not fit.
    for (qsizetype i = 0; i + 1 < all.size(); ++i) {
        const qsizetype word = firstOfCell[i + 1];
        // A cell's width includes its trailing space, so adding a word of width w plus a new
        // trailing space fits when width + w + 1 ≤ cellLength. For example, "of " (width 3) beside
        // a word of 21 would have fit a cell of 25. The bound check skips a following cell that
        // holds no word, such as one of spaces only.
        if (word < out.size() && textWidth(all[i]) + wholeWidth[word] <= cellLength - 1)
            return QStringLiteral("cell %1 [%2] had room for [%3]").arg(i).arg(all[i], out[word]);
    }
    return {};
}

// Chooses the alphabet of randomText. Wide hands each word to randomWideWord.
enum class Letters {
    Mixed,  // mostly ASCII letters, some of other scripts
    Latin1, // only characters of one byte in Latin-1
    Wide,   // East Asian text: long runs without a space, narrow characters among them
};

QString randomWideWord(QRandomGenerator &random)
{
    // Wide characters mixed with narrow ones, a combining mark, halfwidth katakana, a character
    // beyond the BMP and the ideographic space, which wordsOf does not treat as a gap.
    static const QStringList characters = {
        QStringLiteral("あ"),         QStringLiteral("漢"),     QStringLiteral("字"),
        QStringLiteral("。"),         QStringLiteral("、"),     QStringLiteral("한"),
        QStringLiteral("Ａ"),         QStringLiteral("\u3000"), QStringLiteral("\U00020B9F"),
        QStringLiteral("\U0001F600"), QStringLiteral("ｱ"),      QStringLiteral("\u0301"),
        QStringLiteral("a"),          QStringLiteral("Z"),      QStringLiteral("7"),
        QStringLiteral("-"),          QStringLiteral("\u1100"), QStringLiteral("\u2019")};
    // Sentences run on without a space, a short word of another script here and there.
    const int length = random.bounded(3) == 0 ? random.bounded(1, 8) : random.bounded(8, 90);
    QString word;
    for (int i = 0; i < length; ++i)
        word += characters[random.bounded(characters.size())];
    return word;
}

QString randomWord(QRandomGenerator &random, Letters kind = Letters::Mixed)
{
    if (kind == Letters::Wide)
        return randomWideWord(random);
    // Latin1 keeps every character within one byte, so streamMatchesWholeText can hand the whole
    // text over as Latin-1.
    const bool latin1 = kind == Letters::Latin1;
    static const QString letters = QStringLiteral("abcdefghijklmnopqrstuvwxyzABCXYZ0123456789");
    static const QStringList all = {QStringLiteral("-"),          QStringLiteral("/"),
                                    QStringLiteral(","),          QStringLiteral("."),
                                    QStringLiteral("é"),          QStringLiteral("ß"),
                                    QStringLiteral("\u00A0"),     QStringLiteral("ж"),
                                    QStringLiteral("\U0001F600"), QStringLiteral("\U0001D11E")};
    // The first seven entries of all are the ones below 256. Latin1 texts therefore leave out the
    // Cyrillic letter, the emoji and the clef.
    const QStringList others = latin1 ? all.first(7) : all;
    // Mostly short words, sometimes far too long ones.
    const int length = random.bounded(10) == 0 ? random.bounded(25, 80) : random.bounded(1, 12);
    QString word;
    for (int i = 0; i < length; ++i) {
        // About one character in twelve comes from others; the rest are ASCII letters and digits.
        if (random.bounded(12) == 0)
            word += others[random.bounded(others.size())];
        else
            word += letters[random.bounded(letters.size())];
    }
    return word;
}

QString randomGap(QRandomGenerator &random)
{
    // Space is listed three times, so it is picked half the time, and tab, carriage return and
    // line feed share the other half.
    static const char16_t gaps[] = {u' ', u' ', u' ', u'\t', u'\r', u'\n'};
    QString gap;
    // Usually one gap character; one time in three, a run of 1 to 5.
    const int length = random.bounded(3) == 0 ? random.bounded(1, 6) : 1;
    for (int i = 0; i < length; ++i)
        gap += QChar(gaps[random.bounded(6)]);
    return gap;
}

QString randomText(quint32 seed, int words, Letters kind = Letters::Mixed)
{
    // Seeded, so each seed gives the same text on every run and a failing row can be reproduced.
    QRandomGenerator random(seed);
    QString text;
    // Half the texts start with a gap, to exercise a leading space.
    if (random.bounded(2))
        text += randomGap(random);
    for (int i = 0; i < words; ++i) {
        text += randomWord(random, kind);
        // A gap always separates two words. After the last word it is added half the time, to
        // exercise trailing white space.
        if (i + 1 < words || random.bounded(2))
            text += randomGap(random);
    }
    return text;
}

} // namespace

// Each slot with a _data partner runs once per row that the partner adds, and reads that row's
// columns back with QFETCH.
class TestRowBuilder : public QObject
{
    Q_OBJECT

private slots:
    void layOut_data();
    void layOut();
    void breakCharacters_data();
    void breakCharacters();
    void invariantsHold_data();
    void invariantsHold();
    void longTextIsLaidOutInFull();
    void textWithoutSpacesIsLaidOutInFull_data();
    void textWithoutSpacesIsLaidOutInFull();
    void progressEveryTwentyRows();
    void streamMatchesWholeText_data();
    void streamMatchesWholeText();
    void otherCellLengths_data();
    void otherCellLengths();
    void eastAsianRunsStayWhole_data();
    void eastAsianRunsStayWhole();
};

void TestRowBuilder::layOut_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("expected"); // cells in reading order
    // These two columns hold what buildRows returns. Ending in column 0 gives the last row's index
    // and true; ending in column 1 gives the row count and false; the empty text gives 0 and
    // false.
    QTest::addColumn<int>("lastLine");
    QTest::addColumn<bool>("leftFlag");

    // Five cells fill three rows, and the third row has an empty column 1, so lastLine is 2 and
    // leftFlag is true.
    QTest::newRow("prose ends in column 0")
        << QStringLiteral("The quick brown fox jumps over the lazy dog. It was the best of times, "
                          "it was the worst of times.")
        << cells({u"The·quick·brown·fox·", u"jumps·over·the·lazy·dog.·", u"It·was·the·best·of·",
                  u"times,·it·was·the·worst·", u"of·times.|", u""})
        << 2 << true;
    // There is no break character among the letters, so the cut falls after 20 letters with a
    // hyphen, and the rest is cut the same way.
    QTest::newRow("word without break characters split after 20 with hyphen")
        << QStringLiteral("Pneumonoultramicroscopicsilicovolcanoconiosis is a word.")
        << cells({u"Pneumonoultramicrosc-·", u"opicsilicovolcanocon-·", u"iosis·is·a·word.|", u""})
        << 1 << true;
    QTest::newRow("split after the last hyphen in the first 24")
        << QStringLiteral("A well-known-and-widely-used-expression here.")
        << cells({u"A·", u"well-known-and-widely-·", u"used-expression·here.|", u""}) << 1 << true;
    QTest::newRow("split after the last slash in the first 24")
        << QStringLiteral("See the folder usr/local/share/documents/books today.")
        << cells({u"See·the·folder·", u"usr/local/share/·", u"documents/books·today.|", u""}) << 1
        << true;
    // 24 letters plus the trailing space fill a cell of 25 exactly, so no cut is needed.
    QTest::newRow("word of 24 fits an empty cell")
        << QStringLiteral("abcdefghijklmnopqrstuvwx") << cells({u"abcdefghijklmnopqrstuvwx·", u""})
        << 0 << true;
    QTest::newRow("word of 24 then another word")
        << QStringLiteral("abcdefghijklmnopqrstuvwx yz")
        << cells({u"abcdefghijklmnopqrstuvwx·", u"yz|"}) << 1 << false;
    QTest::newRow("word of 25 split after 20, text ends in column 1")
        << QStringLiteral("abcdefghijklmnopqrstuvwxy")
        << cells({u"abcdefghijklmnopqrst-·", u"uvwxy|"}) << 1 << false;
    // é lies in a range of word characters and ÿ does not. So in this word of 29 letters the only
    // allowed cut is after ÿ, the 10th letter, and the 19 é that remain fit the next cell with six
    // spaces of padding.
    QTest::newRow("break character above 127 splits, word character above 127 does not")
        << QString(QString(9, u'é') + u'ÿ' + QString(19, u'é'))
        << QStringList{QString(9, u'é') + QStringLiteral("ÿ "),
                       QString(19, u'é') + QString(6, u' ')}
        << 1 << false;
    QTest::newRow("line breaks and tab between lines")
        << QStringLiteral("Chapter 1\r\n\r\n\tIt was a dark night.\r\nThe end.")
        << cells({u"Chapter·1·It·was·a·dark·", u"night.·The·end.|"}) << 1 << false;
    // The carriage return sits between the full stop and the space, so the two gap characters
    // count as one separator.
    QTest::newRow("carriage return ending a word goes with it")
        << QStringLiteral("end.\r next") << cells({u"end.·next|", u""}) << 0 << true;
    QTest::newRow("tabs between words")
        << QStringLiteral("one\ttwo\tthree") << cells({u"one·two·three|", u""}) << 0 << true;
    QTest::newRow("repeated spaces") << QStringLiteral("Hello,   world!  Two  spaces.")
                                     << cells({u"Hello,·world!·Two·", u"spaces.|"}) << 1 << false;
    // A gap at the front of the text becomes a single space at the start of the first cell, the
    // only cell allowed to begin with one.
    QTest::newRow("line break at the front becomes a leading space")
        << QStringLiteral("\r\nTitle") << cells({u"·Title|", u""}) << 0 << true;
    QTest::newRow("tab at the front is dropped before a leading space")
        << QStringLiteral("\t \tTitle") << cells({u"·Title|", u""}) << 0 << true;
    // The leading space takes one position, so the 24 letters no longer fit beside it and open the
    // next cell.
    QTest::newRow("leading space leaves no room for a word of 24")
        << QStringLiteral(" abcdefghijklmnopqrstuvwx")
        << cells({u"·", u"abcdefghijklmnopqrstuvwx·"}) << 1 << false;
    QTest::newRow("trailing white space is used up by the last cell")
        << QStringLiteral("last words \r\n\t  \n") << cells({u"last·words|", u""}) << 0 << true;
    // Gaps only: one cell of spaces padded to full length, with the text ending in column 0.
    QTest::newRow("white space only gives one row of spaces")
        << QStringLiteral(" \t\r\n  ") << cells({u"|", u""}) << 0 << true;
    QTest::newRow("empty text gives no rows") << QString() << QStringList() << 0 << false;

    // A narrow character beyond the Basic Multilingual Plane counts as one and is never halved.
    QTest::newRow("non-BMP: word of 24 code points fits")
        << QString(QString(23, u'a') + Clef) << QStringList{QString(23, u'a') + Clef + u' ', {}}
        << 0 << true;
    // A clef is narrow, so 24 of them take 24 positions even though they fill 48 UTF-16 units.
    QTest::newRow("non-BMP: 24 clefs fit a cell")
        << Clef.repeated(24) << QStringList{Clef.repeated(24) + u' ', {}} << 0 << true;
    // Every clef is a break character, so the cut falls at n = 24 without a hyphen, and the 25th
    // clef opens the next cell.
    QTest::newRow("non-BMP: 25 clefs split after the 24th, a break character")
        << Clef.repeated(25) << QStringList{Clef.repeated(24) + u' ', Clef + QString(24, u' ')} << 1
        << false;
    QTest::newRow("non-BMP: break as 24th code point keeps the pair whole")
        << QString(QString(23, u'a') + Clef + QStringLiteral("bbb"))
        << QStringList{QString(23, u'a') + Clef + u' ', cell(QStringLiteral("bbb|"))} << 1 << false;
    // The 24 letters fill the room, leaving the clef over. No cut is allowed among the letters, so
    // the hyphen cut takes 20 code points and leaves four letters and the clef, padded with 20
    // spaces.
    QTest::newRow("non-BMP: hyphen cut counts code points after a pair")
        << QString(QString(24, u'a') + Clef)
        << QStringList{QString(20, u'a') + QStringLiteral("- "),
                       QString(QStringLiteral("aaaa") + Clef + QString(20, u' '))}
        << 1 << false;

    // A wide character takes two of a cell's 24 positions; a run of them without a space is
    // split between two of them, without a hyphen, as an overlong word is.
    QTest::newRow("wide: twelve ideographs fill a cell")
        << QStringLiteral(u"一二三四五六七八九十百千") << cells({u"一二三四五六七八九十百千·", u""})
        << 0 << true;
    // Thirteen ideographs need 26 positions. The sums stop at 24 after twelve, and a cut before a
    // wide character is always allowed.
    QTest::newRow("wide: the thirteenth goes to the next cell")
        << QStringLiteral(u"一二三四五六七八九十百千万")
        << cells({u"一二三四五六七八九十百千·", u"万|"}) << 1 << false;
    QTest::newRow("wide: Japanese prose without a space")
        << QStringLiteral(u"吾輩は猫である。名前はまだ無い。どこで生れたかとんと見当がつかぬ。")
        << cells({u"吾輩は猫である。名前はま·", u"だ無い。どこで生れたかと·",
                  u"んと見当がつかぬ。|", u""})
        << 1 << true;
    QTest::newRow("wide: a run that does not fit after words begins the next cell")
        << QStringLiteral(u"See 一二三四五六七八九十百千万")
        << cells({u"See·", u"一二三四五六七八九十百千·", u"万|", u""}) << 1 << true;
    QTest::newRow("wide: words of wide characters that fit stay beside narrow ones")
        << QStringLiteral(u"Tokyo 東京 and 大阪.") << cells({u"Tokyo·東京·and·大阪.|", u""}) << 0
        << true;
    QTest::newRow("wide: narrow letters before wide ones are not hyphenated")
        << QStringLiteral(u"Quickleafは速読の練習をするプログラムです。")
        << cells({u"Quickleafは速読の練習を·", u"するプログラムです。|"}) << 1 << false;
    // 23 letters take 23 positions and 日 would bring the sum to 25, so fitting is 23, and the cut
    // before 日 is allowed because 日 is wide.
    QTest::newRow("wide: split before a wide character that would take positions 24 and 25")
        << QStringLiteral(u"abcdefghijklmnopqrstuvw日本")
        << cells({u"abcdefghijklmnopqrstuvw·", u"日本|"}) << 1 << false;
    QTest::newRow("wide: 24 narrow letters then a wide character")
        << QStringLiteral(u"abcdefghijklmnopqrstuvwx日")
        << cells({u"abcdefghijklmnopqrstuvwx·", u"日|"}) << 1 << false;
    // With 25 letters, fitting stops at 24, before a letter, and no cut among the letters is
    // allowed. So the hyphen cut takes 20, and "uvwxy日" follows.
    QTest::newRow("wide: 25 narrow letters before a wide character are hyphenated")
        << QStringLiteral(u"abcdefghijklmnopqrstuvwxy日")
        << cells({u"abcdefghijklmnopqrst-·", u"uvwxy日|"}) << 1 << false;
    // Each emoji takes two positions, so twelve fill a cell, and the 13th, padded with CellLength
    // - 2 spaces, fills the last.
    QTest::newRow("wide: emoji") << Emoji.repeated(13)
                                 << QStringList{Emoji.repeated(12) + u' ',
                                                Emoji + QString(CellLength - 2, u' ')}
                                 << 1 << false;
    QTest::newRow("wide: CJK Extension B beyond the BMP, never halved")
        << QStringLiteral(u"\U00020B9F").repeated(13)
        << QStringList{QStringLiteral(u"\U00020B9F").repeated(12) + u' ',
                       QStringLiteral(u"\U00020B9F") + QString(CellLength - 2, u' ')}
        << 1 << false;
    // The ideographic space is no gap, so the whole line stays one word and fits a single cell.
    QTest::newRow("wide: fullwidth forms and the ideographic space, which is no gap")
        << QStringLiteral(u"ＡＢＣ\u3000ＤＥＦ\u3000ＧＨＩＪ")
        << cells({u"ＡＢＣ\u3000ＤＥＦ\u3000ＧＨＩＪ·", u""}) << 0 << true;
    QTest::newRow("wide: Korean words between spaces")
        << QStringLiteral(u"대한민국은 민주공화국이다.")
        << cells({u"대한민국은·", u"민주공화국이다.|"}) << 1 << false;
    // Split as Japanese and Chinese are typeset: no closing mark begins a piece, and no opening
    // mark ends one, where another split will do.
    QTest::newRow("wide: a full stop stays with the character before it")
        << QStringLiteral(u"一二三四五六七八九十百千。万")
        << cells({u"一二三四五六七八九十百·", u"千。万|"}) << 1 << false;
    // A cut after 知 would put the small っ first, so the cut moves back to before 知, leaving eleven
    // characters in the first piece.
    QTest::newRow("wide: a small kana stays with the character before it")
        << QStringLiteral(u"ようやくこの頃になって知った")
        << cells({u"ようやくこの頃になって·", u"知った|"}) << 1 << false;
    QTest::newRow("wide: a prolonged sound mark stays with the character before it")
        << QStringLiteral(u"一二三四五六七八九十百ターン")
        << cells({u"一二三四五六七八九十百·", u"ターン|"}) << 1 << false;
    // A cut after 「 would leave it at the end of a piece, so the cut falls before it, and the
    // first piece keeps eleven ideographs.
    QTest::newRow("wide: an opening bracket stays with what follows")
        << QStringLiteral(u"一二三四五六七八九十百「千万」")
        << cells({u"一二三四五六七八九十百·", u"「千万」|"}) << 1 << false;
    // Every cut would put a full stop first, so the second pass takes the longest allowed cut:
    // twelve full stops.
    QTest::newRow("wide: closing marks only, split anyway")
        << QString(13, u'。') << QStringList{QString(12, u'。') + u' ', cell(u"。|"_qs)} << 1
        << false;
    // Halfwidth katakana take one position each, so 24 fit one cell.
    QTest::newRow("wide: halfwidth katakana are narrow")
        << QString(24, u'ｱ') << QStringList{QString(24, u'ｱ') + u' ', {}} << 0 << true;
    // Kept as they always were: a combining mark is a character of one position, and a break
    // character, so that a split comes after it and never between it and its letter.
    QTest::newRow("combining marks: twelve accented letters fit a cell")
        << QStringLiteral(u"e\u0301").repeated(12)
        << QStringList{QStringLiteral(u"e\u0301").repeated(12) + u' ', {}} << 0 << true;
    // Each mark is a break character of one position. Thirteen pairs take 26 positions, and the
    // longest allowed cut within 24 comes right after the twelfth mark.
    QTest::newRow("combining marks: the split comes after a mark")
        << QStringLiteral(u"e\u0301").repeated(13)
        << QStringList{QStringLiteral(u"e\u0301").repeated(12) + u' ', cell(u"e\u0301|"_qs)} << 1
        << false;
}

void TestRowBuilder::layOut()
{
    QFETCH(QString, text);
    QFETCH(QStringList, expected);
    QFETCH(int, lastLine);
    QFETCH(bool, leftFlag);

    Recorder recorder;
    // buildRows feeds the sink, while layOutRows returns the rows; both must match the table.
    const reading::RowBuildResult result = reading::buildRows(text, recorder);
    QCOMPARE(flatten(recorder.rows), expected);
    QCOMPARE(result.lastLine, lastLine);
    QCOMPARE(result.leftFlag, leftFlag);
    QCOMPARE(flatten(reading::layOutRows(text)), expected);

    // A text of one byte a character makes the same rows laid out as such.
    if (std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 256; })) {
        Recorder latin1Recorder;
        reading::RowStream stream(latin1Recorder);
        QByteArray latin1 = text.toLatin1();
        const reading::RowBuildResult latin1Result = stream.finish(latin1);
        QCOMPARE(flatten(latin1Recorder.rows), expected);
        QCOMPARE(latin1Result.lastLine, lastLine);
        QCOMPARE(latin1Result.leftFlag, leftFlag);
    }
}

void TestRowBuilder::breakCharacters_data()
{
    QTest::addColumn<uint>("code");
    QTest::addColumn<bool>("isBreak");

    // Both ends of every range of word characters, and their neighbours.
    const QList<std::pair<uint, uint>> wordRanges = {
        {33, 34},  {39, 41},   {44, 44},   {46, 46},   {48, 59},   {65, 90},
        {97, 122}, {128, 151}, {153, 155}, {160, 168}, {224, 238}, {251, 251}};
    // For a range such as {44, 44}, this adds 43 as a break character, 44 twice as a word
    // character under two row names, and 45 as a break character.
    for (const auto &[from, to] : wordRanges) {
        QTest::addRow("%u before word range", from - 1) << from - 1 << true;
        QTest::addRow("%u starts word range", from) << from << false;
        QTest::addRow("%u ends word range", to) << to << false;
        QTest::addRow("%u after word range", to + 1) << to + 1 << true;
    }
    QTest::newRow("space") << 32u << true;
    QTest::newRow("Cyrillic zhe") << 0x436u << true;
    QTest::newRow("emoji") << 0x1F600u << true;
}

void TestRowBuilder::breakCharacters()
{
    QFETCH(uint, code);
    QFETCH(bool, isBreak);
    QCOMPARE(reading::isBreakCharacter(code), isBreak);
}

void TestRowBuilder::invariantsHold_data()
{
    QTest::addColumn<quint32>("seed");
    QTest::addColumn<int>("words");
    QTest::addColumn<bool>("eastAsian");
    // Long texts give many rows and overlong words, three-word texts exercise the start and end of
    // a text, and the East Asian rows use randomWideWord.
    for (quint32 seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u})
        QTest::addRow("seed %u, 2000 words", seed) << seed << 2000 << false;
    for (quint32 seed : {11u, 12u, 13u, 14u, 15u, 16u, 17u, 18u, 19u, 20u})
        QTest::addRow("seed %u, 3 words", seed) << seed << 3 << false;
    for (quint32 seed : {21u, 22u, 23u, 24u, 25u, 26u})
        QTest::addRow("seed %u, 500 East Asian runs", seed) << seed << 500 << true;
}

void TestRowBuilder::invariantsHold()
{
    QFETCH(quint32, seed);
    QFETCH(int, words);
    QFETCH(bool, eastAsian);
    const QString text = randomText(seed, words, eastAsian ? Letters::Wide : Letters::Mixed);
    Recorder recorder;
    const reading::RowBuildResult result = reading::buildRows(text, recorder);
    // brokenRule works out every expected cut from the charwidth predicates, so random text needs
    // no table.
    const QString broken = brokenRule(text, recorder.rows, result);
    QVERIFY2(broken.isEmpty(), qPrintable(broken));
}

void TestRowBuilder::longTextIsLaidOutInFull()
{
    QString text = randomText(99, 110000);
    // Blank stretches of verse used to starve a reader that took the text in small pieces.
    text.insert(text.size() / 3, QString(3000, u' ') + QString(1500, u'\n'));
    QVERIFY(text.size() > 500000);
    // Words straddling the places where the text used to be cut into pieces.
    for (qsizetype boundary : {500, 1000, 1500, 50000, 100000, 500000, 500500, 550000}) {
        // Gaps within two units of each boundary become letters, so a word spans every boundary.
        for (qsizetype i = boundary - 2; i <= boundary + 1; ++i) {
            if (isGap(text[i]))
                text[i] = u'x';
        }
    }
    const QString lastWord = QStringLiteral("finis");
    text += u' ' + lastWord;

    Recorder recorder;
    const reading::RowBuildResult result = reading::buildRows(text, recorder);
    const QString broken = brokenRule(text, recorder.rows, result);
    QVERIFY2(broken.isEmpty(), qPrintable(broken));
    const auto &last = recorder.rows.last();
    // The final word must show in the last filled cell (column 1 if set, else column 0), which
    // shows that the layout reached the end of the text.
    QVERIFY((last.second.isEmpty() ? last.first : last.second).contains(lastWord));
}

void TestRowBuilder::textWithoutSpacesIsLaidOutInFull_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("firstCell");
    QTest::addColumn<int>("lastLine");

    // 10000 pieces of 20 letters: the last 20 fit whole after the split before them.
    QTest::newRow("200000 letters")
        << QString(200000, u'x') << QString(QString(20, u'x') + QStringLiteral("- ")) << 5000;
    // Clefs are break characters, so each cell takes 24 of them, and 50000 clefs fill 2084 cells.
    // The last row has both columns, so lastLine is the row count, 1042.
    QTest::newRow("50000 clefs") << Clef.repeated(50000) << QString(Clef.repeated(24) + u' ')
                                 << 1042;
    // 4167 cells of 12, the last one in column 0.
    QTest::newRow("50000 emoji") << Emoji.repeated(50000) << QString(Emoji.repeated(12) + u' ')
                                 << 2083;
    // Same numbers as the emoji row: an ideograph also takes two positions.
    QTest::newRow("50000 ideographs")
        << QString(50000, u'漢') << QString(QString(12, u'漢') + u' ') << 2083;
}

void TestRowBuilder::textWithoutSpacesIsLaidOutInFull()
{
    QFETCH(QString, text);
    QFETCH(QString, firstCell);
    QFETCH(int, lastLine);

    Recorder recorder;
    const reading::RowBuildResult result = reading::buildRows(text, recorder);
    // The first cell shows how the cut is made, and lastLine shows that the whole text was laid
    // out.
    QCOMPARE(recorder.rows.first().first, firstCell);
    QCOMPARE(result.lastLine, lastLine);
    const QString broken = brokenRule(text, recorder.rows, result);
    QVERIFY2(broken.isEmpty(), qPrintable(broken));
}

void TestRowBuilder::progressEveryTwentyRows()
{
    // 45 rows of two cells, each a word of 24 letters.
    const QString text = QString(24, u'w').append(u' ').repeated(90);
    QList<qint32> reported;
    Recorder recorder;
    // The callback receives row indices. With 45 rows it is called for rows 0, 20 and 40 only.
    const reading::RowBuildResult result =
        reading::buildRows(text, recorder, [&reported](qint32 row) { reported.append(row); });
    // 90 cells make 45 full rows, so lastLine is the row count.
    QCOMPARE(result.lastLine, 45);
    QCOMPARE(reported, (QList<qint32>{0, 20, 40}));
}

void TestRowBuilder::streamMatchesWholeText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("pieceUnits"); // code units handed over at a time
    // Code units at the start handed over one byte a character, before UTF-16 takes over at
    // the first that does not fit a byte at the latest; -1 for as many as fit.
    QTest::addColumn<int>("latin1Units");

    // Piece sizes run from a single unit, which also splits surrogate pairs, up to large blocks.
    const QList<int> sizes = {1, 7, 64, 4096};
    for (quint32 seed : {1u, 2u, 3u, 4u}) {
        for (int size : sizes) {
            // latin1Units 0 streams everything as UTF-16, and -1 streams Latin-1 up to the first
            // character that needs more than a byte.
            QTest::addRow("seed %u, 2000 words, pieces of %d", seed, size)
                << randomText(seed, 2000) << size << 0;
            QTest::addRow("seed %u, 2000 words, pieces of %d, Latin-1 up to a wider character",
                          seed, size)
                << randomText(seed, 2000) << size << -1;
        }
    }
    for (quint32 seed : {5u, 6u}) {
        for (int size : sizes)
            QTest::addRow("seed %u, 2000 words of Latin-1, pieces of %d, Latin-1", seed, size)
                << randomText(seed, 2000, Letters::Latin1) << size << -1;
    }
    for (quint32 seed : {11u, 12u, 13u})
        QTest::addRow("seed %u, 3 words, pieces of 1", seed) << randomText(seed, 3) << 1 << 0;
    for (quint32 seed : {21u, 22u}) {
        for (int size : sizes)
            QTest::addRow("seed %u, 500 East Asian runs, pieces of %d", seed, size)
                << randomText(seed, 500, Letters::Wide) << size << 0;
    }

    // Each fixed text is tried three ways per size: all UTF-16, Latin-1 as far as it can go, and
    // Latin-1 for at most its first half.
    const auto addForSizes = [&sizes](const char *name, const QString &text) {
        for (int size : sizes) {
            QTest::addRow("%s, pieces of %d", name, size) << text << size << 0;
            QTest::addRow("%s, pieces of %d, Latin-1", name, size) << text << size << -1;
            QTest::addRow("%s, pieces of %d, Latin-1 for its first half", name, size)
                << text << size << int(text.size() / 2);
        }
    };
    // Verse as it is printed: short indented lines, a number before each.
    QString verse;
    for (int i = 1; i <= 300; ++i)
        verse += QStringLiteral("  %1 And God said, Let there be light: and there was\r\nlight, "
                                "and it was good.\n\n")
                     .arg(i);
    addForSizes("indented verse", verse);
    addForSizes("words between long runs of white space",
                QString(QStringLiteral("one") + QString(5000, u' ') + QStringLiteral("two") +
                        QString(3000, u'\n') + QString(3000, u'\t') + QStringLiteral("three")));
    addForSizes("text ending in a long run of white space",
                QString(QStringLiteral("last words") + QString(4000, u' ')));
    addForSizes("white space only, a space among tabs",
                QString(QString(3000, u'\t') + u' ' + QString(3000, u'\t')));
    addForSizes("tabs only", QString(5000, u'\t'));
    addForSizes("tabs before the first word",
                QString(QString(2000, u'\t') + QStringLiteral("Title of the book")));
    addForSizes("tabs then a line break before the first word",
                QString(QString(2000, u'\t') + QStringLiteral("\r\nTitle of the book")));
    addForSizes("leading space leaves no room for a word of 24",
                QStringLiteral(" abcdefghijklmnopqrstuvwx yz"));
    addForSizes("letters without a space", QString(20000, u'x'));
    addForSizes("break characters without a space",
                QStringLiteral("usr/local/share-documents/").repeated(500));
    // Above 127 a byte is a Latin-1 character: some break a word, some do not.
    addForSizes("Latin-1 words", QStringLiteral(u"\u00E9t\u00E9 na\u00EFve\u00A0caf\u00E9 "
                                                u"\u00FF\u00E9\u00E9\u00E9\u00E9\u00E9\u00E9"
                                                u"\u00E9\u00E9\u00E9\u00E9\u00E9\u00E9\u00E9"
                                                u"\u00E9\u00E9\u00E9\u00E9\u00E9\u00E9\u00E9 ")
                                     .repeated(300));
    // Pieces of one unit cut every pair in two.
    addForSizes("emoji without a space", Emoji.repeated(3000));
    addForSizes("words of emoji", QString(Emoji.repeated(23) + u' ').repeated(300));
    addForSizes("Japanese without a space",
                QStringLiteral(u"吾輩は猫である。名前はまだ無い。Quickleafで読む。").repeated(300));
    // For the empty text no piece is handed over; only finish is called.
    addForSizes("empty text", QString());
}

void TestRowBuilder::streamMatchesWholeText()
{
    QFETCH(QString, text);
    QFETCH(int, pieceUnits);
    QFETCH(int, latin1Units);

    Recorder whole;
    // The whole text laid out in one call is the reference that the streamed rows must match.
    const reading::RowBuildResult expected = reading::buildRows(text, whole);

    // latin1End is where the Latin-1 part stops: at the first unit of 256 or more, and no later
    // than latin1Units when that is not -1.
    qsizetype latin1End = 0;
    while (latin1End < text.size() && text[latin1End].unicode() < 256)
        ++latin1End;
    if (latin1Units >= 0)
        latin1End = std::min<qsizetype>(latin1End, latin1Units);

    Recorder streamed;
    reading::RowStream stream(streamed);
    QByteArray latin1;
    QString buffer;
    // A text with no Latin-1 part at its start begins straight in UTF-16.
    bool inLatin1 = latin1End > 0;
    qsizetype longestRest = 0;
    for (qsizetype at = 0; at < text.size(); at += pieceUnits) {
        const QStringView piece =
            QStringView(text).sliced(at, std::min<qsizetype>(pieceUnits, text.size() - at));
        qsizetype wide = 0; // where in the piece UTF-16 takes over
        if (inLatin1) {
            // Only the part of the piece before latin1End goes over as bytes; whatever follows it
            // goes over as UTF-16 below.
            wide = std::min(piece.size(), latin1End - at);
            latin1 += piece.first(wide).toLatin1();
            // layOut lays out what it can from the front of the buffer it is given. The bound on
            // longestRest and the emptiness check after finish both rely on it keeping only the
            // text that waits for more input.
            stream.layOut(latin1);
            longestRest = std::max(longestRest, latin1.size());
            // The switch happens only once, in the piece that reaches latin1End. A text that is
            // all Latin-1 stays in bytes to the end and is finished from latin1.
            if (at + wide == latin1End && latin1End < text.size()) {
                // What waits is widened, and the next pieces go behind it.
                buffer = QString::fromLatin1(latin1);
                latin1.clear();
                inLatin1 = false;
            }
        }
        // wide is 0 for a piece handed over wholly in UTF-16, so the whole piece is appended.
        if (!inLatin1 && wide < piece.size()) {
            buffer += piece.sliced(wide);
            stream.layOut(buffer);
            longestRest = std::max(longestRest, buffer.size());
        }
    }
    // finish gets whichever buffer the stream was last fed, so the text still waiting there is
    // laid out.
    const reading::RowBuildResult result = inLatin1 ? stream.finish(latin1) : stream.finish(buffer);

    QCOMPARE(flatten(streamed.rows), flatten(whole.rows));
    QCOMPARE(result.lastLine, expected.lastLine);
    QCOMPARE(result.leftFlag, expected.leftFlag);
    // finish must leave nothing waiting in either buffer.
    QVERIFY(buffer.isEmpty() && latin1.isEmpty());
    // Whatever the text, what waits for the next piece stays small.
    QVERIFY2(longestRest <= 512, qPrintable(QString::number(longestRest)));
}

void TestRowBuilder::otherCellLengths_data()
{
    QTest::addColumn<int>("cellLength");
    QTest::addColumn<QString>("text");
    // Each length in CellLengths gets mixed, Latin-1 and East Asian texts, and three texts without
    // a space, which force hyphen cuts, cuts between emoji and cuts at break characters.
    for (const int length : reading::CellLengths) {
        for (quint32 seed : {1u, 2u, 3u})
            QTest::addRow("%d, seed %u, 2000 words", length, seed)
                << length << randomText(seed, 2000);
        QTest::addRow("%d, Latin-1 words", length)
            << length << randomText(5, 2000, Letters::Latin1);
        QTest::addRow("%d, East Asian runs", length)
            << length << randomText(21, 500, Letters::Wide);
        QTest::addRow("%d, letters without a space", length) << length << QString(3000, u'x');
        QTest::addRow("%d, emoji without a space", length) << length << Emoji.repeated(300);
        QTest::addRow("%d, break characters", length)
            << length << QStringLiteral("usr/local/share-documents/").repeated(100);
    }
}

void TestRowBuilder::otherCellLengths()
{
    QFETCH(int, cellLength);
    QFETCH(QString, text);
    Recorder whole;
    // brokenRule gets the same cellLength, so its expected cuts use cellLength - 1 positions and
    // cellLength - 5 characters before a hyphen.
    const reading::RowBuildResult result = reading::buildRows(text, whole, {}, nullptr, cellLength);
    const QString broken = brokenRule(text, whole.rows, result, cellLength);
    QVERIFY2(broken.isEmpty(), qPrintable(broken));

    // The same rows when the text comes in pieces, one byte a character while it can.
    Recorder streamed;
    reading::RowStream stream(streamed, nullptr, cellLength);
    QString buffer;
    // Pieces of 61 units line up with neither surrogate pairs nor word ends.
    for (qsizetype at = 0; at < text.size(); at += 61) {
        buffer += QStringView(text).sliced(at, std::min<qsizetype>(61, text.size() - at));
        stream.layOut(buffer);
    }
    const reading::RowBuildResult end = stream.finish(buffer);
    // Rows are compared directly, column 1 included, rather than flattened.
    QCOMPARE(streamed.rows, whole.rows);
    QCOMPARE(end.lastLine, result.lastLine);
    QCOMPARE(reading::layOutRows(text, cellLength), whole.rows);
}

void TestRowBuilder::eastAsianRunsStayWhole_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("expected"); // cells in reading order

    // Where the old split fell, shown in each row's name.
    QTest::newRow("katakana word, チュー|トリアル")
        << QStringLiteral(u"一二三四五六七八九チュートリアル")
        << cells({u"一二三四五六七八九·", u"チュートリアル|"});
    // A katakana word is kept whole and begins the next piece, even where the cell before still
    // has room for part of it.
    QTest::newRow("katakana word after kana, ら次のディストリ|ビューション")
        << QStringLiteral(u"ら次のディストリビューションへのアップグレード")
        << cells({u"ら次の·", u"ディストリビューションへ·", u"のアップグレード|", u""});
    QTest::newRow("katakana with a small kana and a prolonged sound mark")
        << QStringLiteral(u"それでは一二三四五ジョーク")
        << cells({u"それでは一二三四五·", u"ジョーク|"});
    QTest::newRow("katakana words joined by a middle dot split at the dot")
        << QStringLiteral(u"一二三四五六七八ジョン・スミス")
        << cells({u"一二三四五六七八ジョン・·", u"スミス|"});
    // A katakana run longer than a cell cannot stay whole, so it is cut where the cell is full.
    QTest::newRow("katakana longer than a cell is cut")
        << QStringLiteral(u"一") + QString(14, u'カ')
        << cells({u"一カカカカカカカカカカカ·", u"カカカ|"});
    // A run of Latin letters inside wide text is kept whole and moves to the next cell, and the
    // wide character after it goes with it.
    QTest::newRow("Latin letters in Chinese, Dvoř|ák")
        << QStringLiteral(u"一二三四五六七八九十Dvořák的")
        << cells({u"一二三四五六七八九十·", u"Dvořák的|"});
    QTest::newRow("Latin letters in Japanese, naï|ve")
        << QStringLiteral(u"一二三四五六七八九十naïve日本")
        << cells({u"一二三四五六七八九十·", u"naïve日本|"});
    // A Latin run too long for a cell falls back to the hyphen cut after 20 letters.
    QTest::newRow("a Latin word longer than a cell is cut")
        << QStringLiteral(u"日本ï") + QString(30, u'x')
        << cells({u"日本ï·", u"xxxxxxxxxxxxxxxxxxxx-·", u"xxxxxxxxxx|", u""});
    // As the design splits "usr/local/share/": at the break characters between Latin words.
    QTest::newRow("break characters between Latin words stay places to split")
        << QStringLiteral(u"在一二三四五六/etc/apt/sources.list里")
        << cells({u"在一二三四五六/etc/apt/·", u"sources.list里|"});
    // With no East Asian letters, the cut is the usual one: ï is a break character, so the piece
    // ends after it, and "ve" fills the last cell.
    QTest::newRow("without East Asian letters, as always: emoji and naïve")
        << QStringLiteral(u"😀😀😀😀😀😀"
                          u"😀😀😀😀naïve")
        << QStringList{QStringLiteral(u"😀").repeated(10) + QStringLiteral(u"naï "),
                       cell(QStringLiteral(u"ve|"))};
}

void TestRowBuilder::eastAsianRunsStayWhole()
{
    QFETCH(QString, text);
    QFETCH(QStringList, expected);
    QCOMPARE(flatten(reading::layOutRows(text)), expected);
    // The same when the text comes in pieces.
    for (const qsizetype pieceUnits : {1, 3, 64}) {
        Recorder streamed;
        reading::RowStream stream(streamed);
        QString buffer;
        for (qsizetype at = 0; at < text.size(); at += pieceUnits) {
            buffer += QStringView(text).mid(at, pieceUnits);
            stream.layOut(buffer);
        }
        // Only the cells are compared here; the result of finish is not checked.
        stream.finish(buffer);
        QCOMPARE(flatten(streamed.rows), expected);
    }
}

// Runs the tests without an application object.
QTEST_APPLESS_MAIN(TestRowBuilder)
#include "tst_rowbuilder.moc"
