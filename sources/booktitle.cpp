#include "sources/booktitle.h"

#include "platform/textfile.h"
#include "sources/epubpackage.h"
#include "sources/htmlencoding.h"
#include "sources/htmlentities.h"
#include "sources/ziparchive.h"

#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>

namespace sources {

namespace {

// A Gutenberg header is a few KB; a text that has said nothing of a title by then has none.
// An HTML page names its title in its head, well within this.
constexpr qint64 HtmlHeadBytes = 64 * 1024;
// Far more than any EPUB's container or package, less than a file made to exhaust memory.
constexpr qint64 EpubPackageBytes = 16 << 20;

std::optional<QString> nonEmpty(const QString &title)
{
    QString simple = title.simplified();
    if (simple.isEmpty())
        return std::nullopt;
    return simple;
}

// The character references of HTML text decoded: &amp; &#233; &#xE9;. One the program does
// not know stays as it stands, as browsers leave it.
QString decodeReferences(QStringView text)
{
    QString decoded;
    decoded.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype end = text[i] == u'&' ? text.indexOf(u';', i) : -1;
        if (end < 0 || end - i > 32) {
            decoded += text[i];
            continue;
        }
        const QStringView name = text.sliced(i + 1, end - i - 1);
        char32_t code = 0;
        if (name.startsWith(u'#')) {
            bool ok = false;
            const bool hex = name.size() > 1 && (name[1] == u'x' || name[1] == u'X');
            const uint value = name.sliced(hex ? 2 : 1).toUInt(&ok, hex ? 16 : 10);
            code = ok && value > 0 && value <= 0x10FFFF && (value < 0xD800 || value > 0xDFFF)
                       ? char32_t(value)
                       : 0;
        } else {
            code = htmlEntity(name);
        }
        if (code == 0) {
            decoded += text[i];
            continue;
        }
        decoded += QString::fromUcs4(&code, 1);
        i = end;
    }
    return decoded;
}

// Where the tag `name` ("<title", "</title") begins in `html`, from `from` on, in any letter
// case; not "<titlepage".
template <class View> qsizetype findTag(View html, QLatin1StringView name, qsizetype from)
{
    for (qsizetype at = html.indexOf(name, from, Qt::CaseInsensitive); at >= 0;
         at = html.indexOf(name, at + 1, Qt::CaseInsensitive)) {
        const qsizetype after = at + name.size();
        if (after == html.size() || html[after] == u'>' || QChar(html[after]).isSpace() ||
            html[after] == u'/')
            return at;
    }
    return -1;
}

std::optional<QByteArray> readFromArchive(zip::Archive &archive, const QString &name)
{
    zip::PackedFile packed;
    QByteArray bytes;
    if (!archive.contains(name) ||
        archive.read(name, packed, EpubPackageBytes) != zip::Unpacked::Done ||
        zip::Inflater().unpack(packed, bytes) != zip::Unpacked::Done)
        return std::nullopt;
    return bytes;
}

} // namespace

std::optional<QString> gutenbergTitle(QStringView text)
{
    text = text.first(qMin(text.size(), GutenbergHeaderChars));
    if (text.startsWith(QChar::ByteOrderMark))
        text = text.sliced(1);
    std::optional<QString> title;
    for (qsizetype start = 0; start < text.size();) {
        qsizetype end = text.indexOf(u'\n', start);
        if (end < 0)
            end = text.size();
        QStringView line = text.sliced(start, end - start);
        if (line.endsWith(u'\r'))
            line.chop(1);
        start = end + 1;
        if (title) {
            // "Title: The Adventures of" and, indented below it, "Sherlock Holmes".
            if (line.trimmed().isEmpty() || !line.front().isSpace())
                break;
            *title += u' ' + line.trimmed().toString();
        } else if (line.startsWith(u"Title:")) {
            title = line.sliced(6).toString();
        } else if (line.trimmed().startsWith(u"*** START OF", Qt::CaseInsensitive)) {
            break; // the book itself begins
        }
    }
    return title ? nonEmpty(*title) : std::nullopt;
}

std::optional<QString> htmlTitle(QByteArrayView bytes)
{
    // Decoded only up to the title's end: a head cut in a character's middle would otherwise
    // read as Windows-1252 when the page does not declare itself UTF-8.
    const qsizetype end = findTag(QLatin1StringView(bytes), QLatin1StringView("</title"), 0);
    QString html;
    markup::decodeHtml(end < 0 ? bytes : bytes.first(end), html);
    const qsizetype start = findTag(QStringView(html), QLatin1StringView("<title"), 0);
    const qsizetype open = start < 0 ? -1 : html.indexOf(u'>', start);
    if (open < 0)
        return std::nullopt;
    qsizetype close = findTag(QStringView(html), QLatin1StringView("</title"), open);
    if (close < 0)
        close = html.size();
    return nonEmpty(decodeReferences(QStringView(html).sliced(open + 1, close - open - 1)));
}

std::optional<QString> epubTitle(QIODevice &device)
{
    zip::Archive archive(device);
    if (!archive.open())
        return std::nullopt;
    const std::optional<QByteArray> container =
        readFromArchive(archive, QStringLiteral("META-INF/container.xml"));
    if (!container)
        return std::nullopt;
    std::optional<QString> packagePath;
    QXmlStreamReader xml(*container);
    while (!packagePath && !xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != u"rootfile")
            continue;
        const QStringView type = xml.attributes().value(QLatin1StringView("media-type"));
        if (type.isEmpty() || type == u"application/oebps-package+xml")
            packagePath = epub::resolveInArchive(
                QString(), xml.attributes().value(QLatin1StringView("full-path")), false);
    }
    if (!packagePath)
        return std::nullopt;
    const std::optional<QByteArray> package = readFromArchive(archive, *packagePath);
    if (!package)
        return std::nullopt;
    QXmlStreamReader opf(*package);
    while (!opf.atEnd()) {
        if (opf.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (opf.name() == u"title" && opf.namespaceUri() == u"http://purl.org/dc/elements/1.1/") {
            if (std::optional<QString> title =
                    nonEmpty(opf.readElementText(QXmlStreamReader::IncludeChildElements)))
                return title;
        } else if (opf.name() == u"manifest") {
            break; // the metadata is behind
        }
    }
    return std::nullopt;
}

QString bookTitle(const QString &path, QStringView text)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    std::optional<QString> title;
    if (suffix == u"epub" || suffix == u"html" || suffix == u"htm" || suffix == u"xhtml") {
        QFile file;
        if (platform::openRegularFile(file, path) == platform::Opened::Yes)
            title = suffix == u"epub" ? epubTitle(file) : htmlTitle(file.read(HtmlHeadBytes));
    } else {
        title = gutenbergTitle(text);
    }
    return title.value_or(QFileInfo(path).fileName());
}

} // namespace sources
