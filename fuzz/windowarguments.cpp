// The reading window's arguments, NUL-separated, the first being the program: a book is one
// of the arguments given, and a usage error names no book.
#include "fuzzcheck.h"

#include "command/commandline.h"

#include <QStringList>

#include <algorithm>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView bytes(data, qsizetype(size));
    QStringList arguments = {QStringLiteral("quickleaf")};
    for (const QByteArrayView argument : bytes.toByteArray().split('\0'))
        arguments.append(QString::fromUtf8(argument));

    const WindowArguments parsed = parseWindowArguments(arguments);
    FUZZ_CHECK(parsed.error.isEmpty() || parsed.book.isEmpty());
    FUZZ_CHECK(parsed.book.isEmpty() || arguments.indexOf(parsed.book, 1) >= 1);

    // Plain names, no options: one is the book, more are a usage error.
    const QStringList given = arguments.mid(1);
    const bool plain = std::all_of(given.begin(), given.end(), [](const QString &a) {
        return !a.isEmpty() && !a.startsWith(u'-');
    });
    if (plain && given.size() == 1)
        FUZZ_CHECK(parsed.error.isEmpty() && parsed.book == given.first());
    if (plain && given.size() > 1)
        FUZZ_CHECK(!parsed.error.isEmpty());
    return 0;
}
