#pragma once

#include <QStringView>
#include <QtGlobal>

namespace reading {

// Text read as a number: the decimal number at the start of the text (after any
// spaces), with sign, fraction and exponent; 0 when the text does not start with one.
double textToNumber(QStringView text);

// The row at which reading from line `line` starts: line - 2 with the fraction of the
// line dropped, held within the 32-bit range, and no lower than the row reached from
// line 0 (-2), so an absurd negative line cannot leave the reader waiting forever.
qint32 startRowForLine(double line);

} // namespace reading
