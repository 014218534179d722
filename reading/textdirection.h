#pragma once

#include <QStringView>
#include <QtGlobal>

namespace reading {

class RowStore;

// Which way a book reads, as its source says or as its text shows; Unknown for one that says
// nothing and has no letters.
enum class TextDirection : quint8 { Unknown, LeftToRight, RightToLeft };

// The direction of the script of a language, by its tag as lang, xml:lang and dc:language
// give it ("ar", "he-IL", "ar-MA", "fa", "az-Arab", "en"); Unknown for an empty tag or one of
// no language known.
TextDirection directionOfLanguage(QStringView tag);

// The direction an HTML dir attribute's value names: "rtl" or "ltr" in any letter case;
// Unknown for "auto" and anything else.
TextDirection directionOfDir(QStringView value);

// The characters of a text that decide which way it reads: those of a strong direction, as
// the bidirectional algorithm has it (QChar::direction() L, against R and AL: Hebrew, Arabic,
// Syriac, Thaana, N'Ko...). Digits, punctuation and spaces take the direction of what is
// around them and are not counted.
struct StrongLetters
{
    qsizetype leftToRight = 0;
    qsizetype rightToLeft = 0;

    // More than half of them read from right to left; a text without any reads from the left.
    bool mostlyRightToLeft() const { return rightToLeft > leftToRight; }
};

StrongLetters countStrongLetters(QStringView text);

// The direction of a run of text as the bidirectional algorithm finds a paragraph's, by its
// first strong letter, words that look like code or an address set aside: those holding
// "://", '/', '\\', '_', '=', '$', '@', '|', braces or angle brackets, or a full stop between
// two letters or digits ("sources.list", "debian.org"). A book in Arabic or Hebrew names its
// files, commands and addresses in Latin letters; its sentences begin in its own script.
TextDirection firstStrongDirection(QStringView text);

// A tally of the lines or cells that read each way.
struct DirectionVotes
{
    qsizetype leftToRight = 0;
    qsizetype rightToLeft = 0;

    void add(TextDirection direction, qsizetype weight = 1)
    {
        if (direction == TextDirection::LeftToRight)
            leftToRight += weight;
        else if (direction == TextDirection::RightToLeft)
            rightToLeft += weight;
    }
    // From the right when more say so than not, from the left when fewer; Unknown with none.
    TextDirection decided() const
    {
        if (leftToRight == 0 && rightToLeft == 0)
            return TextDirection::Unknown;
        return rightToLeft > leftToRight ? TextDirection::RightToLeft : TextDirection::LeftToRight;
    }
};

// Lines looked at to tell which way a text reads, spread over the whole of it, so that a
// preface or a licence in another script does not decide, and few enough that a big book is
// told at once.
inline constexpr int DirectionSampleLines = 4096;

// The direction most of a text's lines read in (firstStrongDirection()), from a sample of
// them: each line a vote, a paragraph's line weighing as much as a line of code.
TextDirection directionOfText(QStringView text);

// Rows looked at to tell which way a book reads, for a book whose source did not say: spread
// over the whole book, as the lines of a text are.
inline constexpr int DirectionSampleRows = 256;

// Whether most of the book's cells read from right to left (firstStrongDirection()), from a
// sample of its rows.
bool readsRightToLeft(const RowStore &rows);

} // namespace reading
