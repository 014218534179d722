#pragma once

#include <QStringView>

namespace reading {

// A cell's characters are counted in positions, as a terminal counts columns: an East Asian
// Wide or Fullwidth character (Unicode's East Asian Width W or F: ideographs, kana, Hangul
// syllables, fullwidth forms, most emoji) takes two, any other one, combining marks
// included, so that text without wide characters counts its code points as it always did.
inline constexpr int WideWidth = 2;

// No character below this one is wide.
inline constexpr char32_t FirstWide = 0x1100;
// The first wide characters (Hangul initial consonants) end before this one...
inline constexpr char32_t EndOfFirstWide = 0x1160;
// ...and none is wide again before this one, so General Punctuation (the quotation marks and
// dashes of European prose) is known to be narrow without a look at the table.
inline constexpr char32_t SecondWide = 0x231A;

// True for a character that may be wide, from its code alone; a UTF-16 unit for which this
// is false is a narrow character of its own (it is no surrogate either).
constexpr bool mayBeWide(char32_t code)
{
    return code >= SecondWide || (code >= FirstWide && code < EndOfFirstWide);
}

bool isWideInTable(char32_t code);

inline bool isWide(char32_t code)
{
    return mayBeWide(code) && isWideInTable(code);
}

// The positions `code` takes in a cell: 2 or 1.
inline int charWidth(char32_t code)
{
    return isWide(code) ? WideWidth : 1;
}

// The positions `text` takes, a surrogate pair being one character and a lone surrogate one
// narrow one.
qsizetype textWidth(QStringView text);

bool isClosingMarkInTable(char32_t code);
bool isOpeningMarkInTable(char32_t code);

// East Asian punctuation that a split between wide characters keeps, where it can, with the
// character before it (a full stop, a closing bracket, a small kana) or after it (an opening
// bracket), as Japanese and Chinese typesetting does at the ends of lines. All of them are
// wide, and none lies below the CJK punctuation block.
inline bool staysWithPrevious(char32_t code)
{
    return code > 0x3000 && isClosingMarkInTable(code);
}

inline bool staysWithNext(char32_t code)
{
    return code > 0x3000 && isOpeningMarkInTable(code);
}

} // namespace reading
