// The update description's reader on any reply: an element's value is the text that stands
// between its tags in the reply, a version "M.m.t" is current for exactly those numbers, the
// offer shows the reply's version as it stands, and what the offer shows of any text is
// bounded: a version on one line, a description of a few lines, both of a bounded length.
#include "fuzzcheck.h"

#include "windowlogic/updatereply.h"

#include <QList>

#include <climits>
#include <cstring>

namespace {

void checkValue(QStringView content, QStringView name)
{
    const QString value = update::returnValue(content, name);
    if (value.isEmpty())
        return;
    const QString start = update::startTag(name);
    const qsizetype p = content.indexOf(start, 0, Qt::CaseInsensitive);
    FUZZ_CHECK(p >= 0);
    const QStringView after = content.sliced(p + start.size());
    FUZZ_CHECK(after.startsWith(value));
    FUZZ_CHECK(after.sliced(value.size()).startsWith(update::endTag(name), Qt::CaseInsensitive));
    // The end tag is the first one after the start tag.
    FUZZ_CHECK(!value.contains(update::endTag(name), Qt::CaseInsensitive));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    int numbers[3] = {};
    std::memcpy(numbers, data, std::min(size, sizeof numbers));
    const auto [major, minor, third] = numbers;

    // Before the first NUL, an element name of the fuzzer's own; after it, the reply.
    const QByteArrayView bytes(data, qsizetype(size));
    const qsizetype nul = bytes.indexOf('\0');
    const QString name = QString::fromUtf8(nul < 0 ? QByteArrayView() : bytes.first(nul));
    const QString content = QString::fromUtf8(nul < 0 ? bytes : bytes.sliced(nul + 1));

    for (const QStringView element : {QStringView(u"CurrentVersion"), QStringView(u"Description"),
                                      QStringView(u"Free"), QStringView(name)})
        checkValue(content, element);
    const update::Reply reply = update::readReply(content);
    FUZZ_CHECK(reply.version == update::returnValue(content, u"CurrentVersion"));
    update::isCurrent(reply.version, major, minor, third);
    update::isCurrent(content, major, minor, third);

    const QString version = QStringLiteral("%1.%2.%3").arg(major).arg(minor).arg(third);
    FUZZ_CHECK(update::isCurrent(version, major, minor, third));
    FUZZ_CHECK(update::isCurrent(version + u'.' + content, major, minor, third));
    if (third != INT_MAX)
        FUZZ_CHECK(!update::isCurrent(version, major, minor, third + 1));
    if (third == 0)
        FUZZ_CHECK(
            update::isCurrent(QStringLiteral("%1.%2").arg(major).arg(minor), major, minor, third));

    const QString shownVersion = update::shownVersion(content);
    FUZZ_CHECK(shownVersion.size() <= update::ShownVersionLength);
    FUZZ_CHECK(!shownVersion.contains(u'\n') && !shownVersion.contains(u'\r'));
    const QString shownDescription = update::shownDescription(content);
    FUZZ_CHECK(shownDescription.size() <= update::ShownDescriptionLength);
    FUZZ_CHECK(shownDescription.count(u'\n') < update::ShownDescriptionLines);
    FUZZ_CHECK(!shownDescription.contains(u'\r') && !shownDescription.contains(QChar(0x2028)));

    for (const bool free : {false, true}) {
        const QString offer = update::offerMessage(reply.version, content, free);
        FUZZ_CHECK(offer.contains(reply.version) && offer.contains(content));
    }
    return 0;
}
