/*
 * Reads the leading decimal number of a text by checking the digits by hand, then hands only that
 * span to Qt to convert.
 */
#include "reading/numbers.h"

#include <QString>

#include <cmath>
#include <limits>

namespace reading {

double textToNumber(QStringView text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    // Only spaces are skipped, not tabs.
    while (i < n && text[i] == u' ')
        ++i;
    const qsizetype start = i;
    if (i < n && (text[i] == u'+' || text[i] == u'-'))
        ++i;
    qsizetype digits = 0;
    // isDigit also accepts digits of other scripts, so the test against 128 keeps ASCII 0 to 9
    // only.
    while (i < n && text[i].isDigit() && text[i].unicode() < 128)
        ++i, ++digits;
    if (i < n && text[i] == u'.') {
        ++i;
        while (i < n && text[i].isDigit() && text[i].unicode() < 128)
            ++i, ++digits;
    }
    // A lone sign or dot, such as "-.", has no digits and gives 0.
    if (digits == 0)
        return 0;
    qsizetype end = i;
    if (i < n && (text[i] == u'e' || text[i] == u'E')) {
        qsizetype j = i + 1;
        if (j < n && (text[j] == u'+' || text[j] == u'-'))
            ++j;
        qsizetype expDigits = 0;
        while (j < n && text[j].isDigit() && text[j].unicode() < 128)
            ++j, ++expDigits;
        // An exponent with no digits, as in "12e", is left out, and the span ends after 12.
        if (expDigits > 0)
            end = j;
    }
    bool ok = false;
    const double value = text.mid(start, end - start).toString().toDouble(&ok);
    // An infinite result is kept even when ok is false, so an overflowing value such as 1e999 does
    // not become 0.
    return ok || std::isinf(value) ? value : 0;
}

qint32 startRowForLine(double line)
{
    const double row = std::floor(line) - 2;
    // The negated test also catches NaN. A line of 0.7 floors to 0, so the row is -2.
    if (!(row > -2))
        return -2;
    // The clamp is needed because casting a double above the qint32 range is undefined.
    if (row >= double(std::numeric_limits<qint32>::max()))
        return std::numeric_limits<qint32>::max();
    return qint32(row);
}

} // namespace reading
