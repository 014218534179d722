// Reading a book source never fails on a readable file, whatever its bytes: well-formed UTF-8
// comes back as the same text, anything else as Windows-1252, a byte-order mark dropped; a
// UTF-16 or UTF-32 mark makes it text in that encoding, read in pieces as decoded at once.
#include "fuzzcheck.h"

#include "sources/sourcetext.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView bytes(data, qsizetype(size));
    const QString path = fuzz::scratchPath(QStringLiteral("book.txt"));
    fuzz::writeFile(path, bytes);

    QString error;
    const std::optional<sources::SourceText> source = sources::readSourceText(path, &error);
    FUZZ_CHECK(source && error.isEmpty());
    bool windows1252 = false;
    const QString expected = fuzz::decodeSource(bytes, &windows1252);
    FUZZ_CHECK(source->windows1252 == windows1252);
    FUZZ_CHECK(source->text == expected);
    const QByteArrayView body = bytes.startsWith("\xEF\xBB\xBF") ? bytes.sliced(3) : bytes;
    if (fuzz::wideEncoding(bytes))
        return 0;
    if (windows1252)
        FUZZ_CHECK(source->text.size() == body.size());
    else
        FUZZ_CHECK(source->text.toUtf8() == body);
    return 0;
}
