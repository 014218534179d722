#pragma once

#include <QStringView>

namespace reading {

class RowStore;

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

// Rows looked at to tell which way a book reads: spread over the whole book, so that a
// preface or a licence in another script does not decide, and few enough that a book of a
// million rows is told at once.
inline constexpr int DirectionSampleRows = 256;

// Whether most of the book's letters read from right to left, from a sample of its rows.
bool readsRightToLeft(const RowStore &rows);

} // namespace reading
