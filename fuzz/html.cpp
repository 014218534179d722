// Any bytes read as an HTML page, well-formed or not: the reader never fails but on nesting,
// hidden content leaves no trace, and its text is a fixed point: the text of the text, each
// line a paragraph, is the text again. No NUL comes through, and the text is never longer
// than the page but for the numbers of ordered lists' items. Its title, when it has one, is one
// line of valid UTF-16, its white space collapsed. Its chapters, by its headings, leave the text
// as it is, lie within it in reading order, and are titled, white space collapsed.
#include "fuzzcheck.h"

#include "sources/booktitle.h"
#include "sources/markup.h"

namespace {

constexpr int MaxDepth = 64;

QString escaped(QStringView line)
{
    QString html;
    for (const QChar c : line) {
        if (c == u'&')
            html += QStringLiteral("&amp;");
        else if (c == u'<')
            html += QStringLiteral("&lt;");
        else
            html += c;
    }
    return html;
}

bool validUtf16(QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        else if (text[i].isSurrogate())
            return false;
    }
    return true;
}

// Whether putting something before the page may change how its bytes are decoded.
bool encodingMayShift(QByteArrayView page)
{
    return page.isEmpty() || static_cast<unsigned char>(page[0]) >= 0x80 || page[0] == '\0' ||
           (page.size() > 1 && page[1] == '\0') || page.startsWith("<?") ||
           page.toByteArray().toLower().contains("charset");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView page(data, qsizetype(size));
    if (const std::optional<QString> title = sources::htmlTitle(page)) {
        FUZZ_CHECK(!title->isEmpty() && *title == title->simplified());
        FUZZ_CHECK(validUtf16(*title));
    }
    sources::EbookLimits limits;
    limits.maxDepth = MaxDepth;

    QString reason;
    const std::optional<QString> text = sources::htmlText(page, &reason, limits);
    if (!text) {
        FUZZ_CHECK(reason == QStringLiteral("it is nested more than 64 elements deep"));
        return 0;
    }
    FUZZ_CHECK(reason.isEmpty());
    FUZZ_CHECK(!text->contains(QChar(0)));
    // Only an ordered list's numbers are text the page does not hold: "<li>" may become
    // "\nmmmdccclxxxviii. ", 14 more.
    FUZZ_CHECK(text->size() <= page.size() + 14 * page.toByteArray().toLower().count("<li"));
    FUZZ_CHECK(!text->startsWith(u' ') && !text->startsWith(u'\n'));
    FUZZ_CHECK(!text->endsWith(u' ') && !text->endsWith(u'\n'));
    FUZZ_CHECK(!text->contains(QStringLiteral("  ")) && !text->contains(QStringLiteral("\n\n")) &&
               !text->contains(QStringLiteral(" \n")) && !text->contains(QStringLiteral("\n ")));

    QList<reading::ChapterMark> chapters;
    const std::optional<QString> withChapters = sources::htmlText(page, nullptr, limits, &chapters);
    FUZZ_CHECK(withChapters == text);
    for (qsizetype k = 0; k < chapters.size(); ++k) {
        FUZZ_CHECK(chapters[k].offset >= (k > 0 ? chapters[k - 1].offset : 0));
        FUZZ_CHECK(chapters[k].offset < text->size());
        FUZZ_CHECK(!chapters[k].title.isEmpty() &&
                   chapters[k].title == chapters[k].title.simplified());
    }

    // A script and a style before the page hide what they hold and leave no trace.
    if (!encodingMayShift(page)) {
        const QByteArray planted =
            "<script>document.write('<p>planted</p>')</script><style>p { }</style>" +
            page.toByteArray();
        const std::optional<QString> again = sources::htmlText(planted, nullptr, limits);
        FUZZ_CHECK(again && *again == *text);
    }

    if (validUtf16(*text)) {
        QString html = QStringLiteral("<meta charset=\"utf-8\">");
        for (const QStringView line : QStringView(*text).split(u'\n'))
            html += QStringLiteral("<p>") + escaped(line) + QStringLiteral("</p>\n");
        const std::optional<QString> again = sources::htmlText(html.toUtf8(), nullptr, limits);
        FUZZ_CHECK(again && *again == *text);
    }
    return 0;
}
