#include "spelling/words.h"

#include <QChar>

namespace spelling {

namespace {

// The code point at `i` and how many UTF-16 units it takes.
struct Point
{
    char32_t code;
    qsizetype size;
};

Point pointAt(QStringView text, qsizetype i)
{
    const QChar c = text[i];
    if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
        return {QChar::surrogateToUcs4(c, text[i + 1]), 2};
    return {c.unicode(), 1};
}

bool isApostrophe(char32_t c)
{
    return c == u'\'' || c == u'\u2019';
}

bool isWordPart(char32_t c)
{
    return QChar::isLetter(c) || QChar::isMark(c);
}

// Digits and underscores make a token of the words joined to them, by hyphens too: a
// number, a version, an identifier, an encoding's name ("4th", "x86", "iso-8859-1").
bool makesToken(char32_t c)
{
    return QChar::isNumber(c) || c == u'_';
}

// What holds the pieces of a token together.
bool joinsToken(char32_t c)
{
    return isWordPart(c) || makesToken(c) || isApostrophe(c) || c == u'-';
}

// An address or a name with dots in it: its pieces are no words of a language.
bool isAddressOrDottedName(QStringView chunk)
{
    if (chunk.contains(u"://") || chunk.contains(u'@'))
        return true;
    qsizetype start = 0;
    while (start < chunk.size() && !chunk[start].isLetterOrNumber())
        ++start;
    if (chunk.sliced(start).startsWith(u"www.", Qt::CaseInsensitive))
        return true;
    for (qsizetype i = 1; i + 1 < chunk.size(); ++i) {
        if (chunk[i] == u'.' && chunk[i - 1].isLetterOrNumber() && chunk[i + 1].isLetterOrNumber())
            return true;
    }
    return false;
}

bool capitalsOnly(QStringView word)
{
    for (qsizetype i = 0; i < word.size();) {
        const Point p = pointAt(word, i);
        if (QChar::isLetter(p.code) && !QChar::isUpper(p.code))
            return false;
        i += p.size;
    }
    return true;
}

// The words of a token without digits: runs of letters, an apostrophe between two letters
// kept inside.
void addWordsOfToken(QStringView line, qsizetype from, qsizetype to, QList<Span> &words)
{
    const QStringView token = line.sliced(from, to - from);
    qsizetype i = 0;
    while (i < token.size()) {
        if (!QChar::isLetter(pointAt(token, i).code)) {
            i += pointAt(token, i).size;
            continue;
        }
        const qsizetype start = i;
        qsizetype letters = 0;
        while (i < token.size()) {
            const Point p = pointAt(token, i);
            if (isWordPart(p.code)) {
                letters += QChar::isLetter(p.code) ? 1 : 0;
                i += p.size;
            } else if (isApostrophe(p.code) && i + p.size < token.size() &&
                       QChar::isLetter(pointAt(token, i + p.size).code)) {
                i += p.size;
            } else {
                break;
            }
        }
        const QStringView word = token.sliced(start, i - start);
        if (letters > 1 && !capitalsOnly(word))
            words << Span{from + start, i - start};
    }
}

// The words of one chunk of text between spaces, at their places in the line.
void addWordsOf(QStringView line, qsizetype from, qsizetype to, QList<Span> &words)
{
    const QStringView chunk = line.sliced(from, to - from);
    if (isAddressOrDottedName(chunk))
        return;
    // A token: letters, digits, apostrophes and hyphens run together.
    qsizetype i = 0;
    while (i < chunk.size()) {
        const qsizetype tokenStart = i;
        bool code = false;
        while (i < chunk.size()) {
            const Point p = pointAt(chunk, i);
            if (!joinsToken(p.code))
                break;
            code = code || makesToken(p.code);
            i += p.size;
        }
        if (i == tokenStart) {
            i += pointAt(chunk, i).size;
            continue;
        }
        // A suffix, as in ".txt", is no word either.
        const bool suffix = tokenStart > 0 && chunk[tokenStart - 1] == u'.';
        if (!code && !suffix)
            addWordsOfToken(line, from + tokenStart, from + i, words);
    }
}

} // namespace

QList<Span> wordsToCheck(QStringView line)
{
    QList<Span> words;
    qsizetype i = 0;
    while (i < line.size()) {
        while (i < line.size() && line[i].isSpace())
            ++i;
        const qsizetype start = i;
        while (i < line.size() && !line[i].isSpace())
            ++i;
        if (i > start)
            addWordsOf(line, start, i, words);
    }
    return words;
}

} // namespace spelling
