/*
 * Tells which way a text or book reads: from a language tag, from an HTML dir value, from counts
 * of strong letters, or from a vote over sampled lines or rows. firstStrongDirection() gives each
 * line its direction by its first strong letter, passing over words that look like code or
 * addresses. directionOfText() and readsRightToLeft() add one such direction per sampled line or
 * cell to a DirectionVotes, whose decided() takes the majority. No state is kept between calls.
 */
#include "reading/textdirection.h"

#include "reading/rowstore.h"

#include <QLocale>

namespace reading {

StrongLetters countStrongLetters(QStringView text)
{
    StrongLetters count;
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t code = text[i].unicode();
        // A surrogate pair is joined into one code point so that a letter beyond the Basic
        // Multilingual Plane gets its own direction; a lone surrogate is looked up as it stands.
        if (QChar::isHighSurrogate(code) && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            code = QChar::surrogateToUcs4(char16_t(code), text[++i].unicode());
        switch (QChar::direction(code)) {
        case QChar::DirL:
            ++count.leftToRight;
            break;
        case QChar::DirR:
        case QChar::DirAL:
            ++count.rightToLeft;
            break;
        default:
            break;
        }
    }
    return count;
}

TextDirection directionOfLanguage(QStringView tag)
{
    const QStringView trimmed = tag.trimmed();
    if (trimmed.isEmpty())
        return TextDirection::Unknown;
    const QLocale locale(trimmed.toString());
    // A tag Qt cannot read yields the C locale, which tells nothing of a script's direction.
    if (locale.language() == QLocale::C || locale.language() == QLocale::AnyLanguage)
        return TextDirection::Unknown;
    return locale.textDirection() == Qt::RightToLeft ? TextDirection::RightToLeft
                                                     : TextDirection::LeftToRight;
}

TextDirection directionOfDir(QStringView value)
{
    const QStringView trimmed = value.trimmed();
    if (trimmed.compare(u"rtl", Qt::CaseInsensitive) == 0)
        return TextDirection::RightToLeft;
    if (trimmed.compare(u"ltr", Qt::CaseInsensitive) == 0)
        return TextDirection::LeftToRight;
    return TextDirection::Unknown;
}

namespace {

bool looksLikeCodeOrAddress(QStringView word)
{
    for (qsizetype i = 0; i < word.size(); ++i) {
        const char16_t c = word[i].unicode();
        switch (c) {
        case u'/':
        case u'\\':
        case u'_':
        case u'=':
        case u'$':
        case u'@':
        case u'|':
        case u'{':
        case u'}':
        case u'<':
        case u'>':
            return true;
        case u'.':
            // A full stop counts only between two letters or digits: "debian.org" is set aside,
            // while a sentence's closing "end." is not.
            if (i > 0 && i + 1 < word.size() && word[i - 1].isLetterOrNumber() &&
                word[i + 1].isLetterOrNumber())
                return true;
            break;
        default:
            break;
        }
    }
    return false;
}

TextDirection strongDirection(char32_t code)
{
    switch (QChar::direction(code)) {
    case QChar::DirL:
        return TextDirection::LeftToRight;
    case QChar::DirR:
    case QChar::DirAL:
        return TextDirection::RightToLeft;
    default:
        return TextDirection::Unknown;
    }
}

} // namespace

TextDirection firstStrongDirection(QStringView text)
{
    // Words are split at spaces only, so a tab stays inside a word.
    for (const QStringView word : text.tokenize(u' ', Qt::SkipEmptyParts)) {
        if (looksLikeCodeOrAddress(word))
            continue;
        for (qsizetype i = 0; i < word.size(); ++i) {
            char32_t code = word[i].unicode();
            if (QChar::isHighSurrogate(code) && i + 1 < word.size() && word[i + 1].isLowSurrogate())
                code = QChar::surrogateToUcs4(char16_t(code), word[++i].unicode());
            if (const TextDirection direction = strongDirection(code);
                direction != TextDirection::Unknown)
                return direction;
        }
    }
    return TextDirection::Unknown;
}

TextDirection directionOfText(QStringView text)
{
    DirectionVotes votes;
    // With 4096 lines or fewer, every line votes.
    const qsizetype lines = text.count(u'\n') + 1;
    if (lines <= DirectionSampleLines) {
        for (const QStringView line : text.tokenize(u'\n'))
            votes.add(firstStrongDirection(line));
        return votes.decided();
    }
    // The line that holds each of the places spread over the text, from its start.
    qsizetype from = -1;
    for (int i = 0; i < DirectionSampleLines; ++i) {
        // Place i lies i × size / 4096 units in: for a text of 100000 units, place 1 is at 24.
        // Several places may fall in one long line; the check below skips those within the last
        // line taken, so each line votes once.
        qsizetype at = qsizetype(qint64(i) * text.size() / DirectionSampleLines);
        if (at <= from)
            continue;
        // A place at 0 is handled apart, since a start of -1 would make lastIndexOf() search from
        // the text's end.
        const qsizetype start = at == 0 ? 0 : text.lastIndexOf(u'\n', at - 1) + 1;
        qsizetype end = text.indexOf(u'\n', at);
        if (end < 0)
            end = text.size();
        if (start > from)
            votes.add(firstStrongDirection(text.sliced(start, end - start)));
        from = end;
    }
    return votes.decided();
}

bool readsRightToLeft(const RowStore &rows)
{
    const int total = rows.rowCount();
    const int sampled = qMin(total, DirectionSampleRows);
    DirectionVotes votes;
    QByteArray scratch;
    for (int i = 0; i < sampled; ++i) {
        // Row i of the sample is i × total / sampled: with 1000 rows, i = 3 gives row 11. A store
        // with no rows samples none, and the book counts as reading from the left.
        const int row = int(qint64(i) * total / sampled);
        for (int column = 0; column < 2; ++column) {
            // A row file made by hand may hold a cell of any length; the row builder's are
            // shorter than this.
            constexpr qsizetype MostBytes = 256;
            const QByteArrayView text = rows.cellUtf8(row, column, scratch);
            // Only the first 256 bytes are decoded; a cell whose first strong letter lies past
            // them votes by what comes before, or not at all.
            votes.add(
                firstStrongDirection(QString::fromUtf8(text.first(qMin(MostBytes, text.size())))));
        }
    }
    // Unknown, with no strong letter in any sampled cell, counts as not right to left.
    return votes.decided() == TextDirection::RightToLeft;
}

} // namespace reading
