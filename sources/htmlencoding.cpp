#include "sources/htmlencoding.h"

#include <QStringDecoder>

#include <algorithm>
#include <cctype>

namespace sources::markup {

namespace {

// The value after `key` and '=' in `text`, quoted or not, or nothing.
QByteArray valueAfter(QByteArrayView text, QByteArrayView key)
{
    const qsizetype at = text.indexOf(key);
    if (at < 0)
        return {};
    qsizetype i = at + key.size();
    while (i < text.size() &&
           (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r'))
        ++i;
    if (i >= text.size() || text[i] != '=')
        return {};
    ++i;
    while (i < text.size() && (text[i] == ' ' || text[i] == '"' || text[i] == '\''))
        ++i;
    const qsizetype start = i;
    while (i < text.size() &&
           (std::isalnum(static_cast<unsigned char>(text[i])) || text[i] == '-' || text[i] == '_' ||
            text[i] == '.' || text[i] == ':'))
        ++i;
    return text.sliced(start, i - start).toByteArray().toLower();
}

// Decodes `bytes` into `html`, whose room is kept from one document to the next.
void decodeInto(QStringDecoder &decoder, QByteArrayView bytes, QString &html)
{
    html.resize(decoder.requiredSpace(bytes.size()));
    const QChar *end = decoder.appendToBuffer(html.data(), bytes);
    html.truncate(end - html.constData());
}

bool isLatin1Name(QByteArrayView declared)
{
    return declared == "windows-1252" || declared == "cp1252" || declared == "iso-8859-1" ||
           declared == "iso8859-1" || declared == "latin1" || declared == "latin-1" ||
           declared == "l1" || declared == "us-ascii" || declared == "ascii" ||
           declared == "x-cp1252" || declared == "iso_8859-1";
}

// UTF-16 declared in bytes that are not is taken for UTF-8, as browsers do.
bool isUnicodeName(QByteArrayView declared)
{
    return declared == "utf-8" || declared == "utf8" || declared.startsWith("utf-16");
}

} // namespace

QByteArray declaredEncoding(QByteArrayView bytes)
{
    // Only the start is looked at, as browsers do: the declaration must come early.
    const QByteArrayView head = bytes.first(std::min<qsizetype>(bytes.size(), 4096));
    const auto startsAt = [head](qsizetype at, QByteArrayView word) {
        return head.size() - at >= word.size() &&
               qstrnicmp(head.data() + at, word.data(), word.size()) == 0;
    };
    // Only the markup that may declare it is lower-cased: a book has a head for each chapter.
    const auto lowered = [head](qsizetype at, qsizetype close) {
        return head.sliced(at, (close < 0 ? head.size() : close) - at).toByteArray().toLower();
    };
    if (startsAt(0, "<?xml")) {
        const QByteArray encoding = valueAfter(lowered(0, head.indexOf("?>")), "encoding");
        if (!encoding.isEmpty())
            return encoding;
    }
    for (qsizetype at = head.indexOf('<'); at >= 0; at = head.indexOf('<', at + 1)) {
        if (!startsAt(at, "<meta"))
            continue;
        const QByteArray charset = valueAfter(lowered(at, head.indexOf('>', at)), "charset");
        if (!charset.isEmpty())
            return charset;
    }
    return {};
}

bool readsAsciiAsIs(QByteArrayView bytes)
{
    if (bytes.startsWith(QByteArrayView("<\0", 2)) || bytes.startsWith(QByteArrayView("\0<", 2)))
        return false;
    const QByteArray declared = declaredEncoding(bytes);
    return declared.isEmpty() || isLatin1Name(declared) || isUnicodeName(declared);
}

void decodeHtml(QByteArrayView bytes, QString &html)
{
    using Converter = QStringConverter;
    const auto decodeWith = [bytes, &html](Converter::Encoding encoding) {
        QStringDecoder decoder(encoding, Converter::Flag::Stateless);
        decodeInto(decoder, bytes, html);
    };
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return decodeWith(Converter::Utf8);
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith(QByteArrayView("<\0", 2)))
        return decodeWith(Converter::Utf16LE);
    if (bytes.startsWith("\xFE\xFF") || bytes.startsWith(QByteArrayView("\0<", 2)))
        return decodeWith(Converter::Utf16BE);

    const QByteArray declared = declaredEncoding(bytes);
    const bool latin = isLatin1Name(declared);
    if (!latin && !declared.isEmpty() && !isUnicodeName(declared)) {
        QStringDecoder named(declared.constData(), Converter::Flag::Stateless);
        if (named.isValid())
            return decodeInto(named, bytes, html);
    }
    if (!latin) {
        QStringDecoder utf8(Converter::Utf8, Converter::Flag::Stateless);
        decodeInto(utf8, bytes, html);
        // Declared UTF-8 stays UTF-8, its faults replaced; undeclared, it must be valid.
        if (!utf8.hasError() || !declared.isEmpty())
            return;
    }
    // Latin-1 pages are Windows-1252 pages, as browsers read them.
    QStringDecoder windows1252("windows-1252", Converter::Flag::Stateless);
    if (windows1252.isValid())
        decodeInto(windows1252, bytes, html);
    else
        html = QString::fromLatin1(bytes);
}

} // namespace sources::markup
