// Text read as a number, on any text: the decimal number at its start, as a correctly
// rounding reader of the same characters gives it, never NaN; what the settings and the
// start line make of it stays in range. The first eight bytes also give a speed and a count
// of lines for the time-left estimate.
#include "fuzzcheck.h"

#include "reading/numbers.h"
#include "reading/timeleft.h"
#include "storage/settingsfile.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace {

// What the text reads as, by std::from_chars, which takes no leading spaces or plus sign.
double expectedNumber(const QString &text)
{
    std::string ascii;
    for (const QChar c : text)
        ascii += c.unicode() < 128 ? char(c.unicode()) : '\x7f';
    size_t i = ascii.find_first_not_of(' ');
    if (i == std::string::npos)
        return 0;
    if (ascii[i] == '+' && i + 1 < ascii.size() && ascii[i + 1] != '-')
        ++i;
    const size_t digit = ascii[i] == '-' ? i + 1 : i;
    // A digit, or a point and a digit, must come first: no "inf", no "nan".
    const bool number = digit < ascii.size() &&
                        (std::isdigit(static_cast<unsigned char>(ascii[digit])) ||
                         (ascii[digit] == '.' && digit + 1 < ascii.size() &&
                          std::isdigit(static_cast<unsigned char>(ascii[digit + 1]))));
    if (!number)
        return 0;
    double value = 0;
    const auto [end, error] = std::from_chars(ascii.data() + i, ascii.data() + ascii.size(), value);
    // Beyond the range from_chars gives no value; strtod gives infinity, or 0 or a subnormal.
    if (error == std::errc::result_out_of_range)
        return std::strtod(std::string(ascii.c_str() + i, end).c_str(), nullptr);
    FUZZ_CHECK(error == std::errc());
    return value;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView bytes(data, qsizetype(size));
    const QString text = QString::fromUtf8(bytes);

    const double number = reading::textToNumber(text);
    FUZZ_CHECK(!std::isnan(number));
    const double expected = expectedNumber(text);
    // Below the normal range the two readers may part: one keeps the subnormal, one gives 0.
    FUZZ_CHECK(number == expected ||
               (std::fabs(expected) < std::numeric_limits<double>::min() && number == 0));

    const qint32 row = reading::startRowForLine(number);
    FUZZ_CHECK(row >= -2);
    if (std::floor(number) - 2 > -2 && std::floor(number) - 2 < std::numeric_limits<qint32>::max())
        FUZZ_CHECK(row == qint32(std::floor(number) - 2));

    const qint32 dim = storage::dimLevelFromText(text);
    const double whole = std::trunc(number);
    FUZZ_CHECK(whole <= std::numeric_limits<qint32>::min() ? dim == std::numeric_limits<qint32>::min()
               : whole >= std::numeric_limits<qint32>::max()
                   ? dim == std::numeric_limits<qint32>::max()
                   : dim == qint32(whole));

    qint32 speedAndLines[2] = {};
    std::memcpy(speedAndLines, data, std::min(size, sizeof speedAndLines));
    const auto [rspeed, linesLeft] = speedAndLines;
    const reading::TimeEstimate estimate = reading::estimateTimeLeft(rspeed, linesLeft);
    FUZZ_CHECK(estimate.seconds >= 0);
    FUZZ_CHECK((estimate.seconds > 0) <= (linesLeft > 0 && rspeed >= 3701 && rspeed <= 4900));
    FUZZ_CHECK(estimate.hours == QString::number(estimate.seconds / 3600));
    const int minutes = estimate.seconds % 3600 / 60;
    FUZZ_CHECK(estimate.minutes ==
               (minutes == 0 ? QStringLiteral("< 1") : QString::number(minutes)));
    return 0;
}
