#include "sources/epubpackage.h"

#include "platform/messages.h"
#include "sources/epubchapters.h"
#include "sources/epubdocuments.h"
#include "sources/epubencryption.h"
#include "sources/ziparchive.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QHash>
#include <QLatin1StringView>
#include <QLocale>
#include <QSet>
#include <QUrl>
#include <QXmlStreamReader>

#include <algorithm>

namespace sources {

namespace epub {

std::optional<QString> resolveInArchive(const QString &folder, QStringView href, bool decode)
{
    QStringView address = href;
    if (decode) {
        if (const qsizetype hash = address.indexOf(u'#'); hash >= 0)
            address = address.first(hash);
        if (const qsizetype query = address.indexOf(u'?'); query >= 0)
            address = address.first(query);
        // An address with a scheme points outside the book.
        for (qsizetype k = 0; k < address.size(); ++k) {
            const QChar c = address[k];
            if (c == u':' && k > 0)
                return std::nullopt;
            if (!(c.isLetterOrNumber() || c == u'+' || c == u'-' || c == u'.'))
                break;
        }
    }
    const QString path = decode ? QUrl::fromPercentEncoding(address.toUtf8()) : address.toString();
    QStringList segments;
    const QString joined = path.startsWith(u'/') ? path : folder + path;
    for (const QStringView segment : QStringView(joined).split(u'/')) {
        if (segment.isEmpty() || segment == u".")
            continue;
        if (segment == u"..") {
            if (segments.isEmpty())
                return std::nullopt;
            segments.removeLast();
            continue;
        }
        segments.append(segment.toString());
    }
    if (segments.isEmpty())
        return std::nullopt;
    return segments.join(u'/');
}

} // namespace epub

namespace {

using zip::Unpacked;

const QLatin1StringView DublinCore("http://purl.org/dc/elements/1.1/");

// This file's words, kept under the context their translations are found by.
struct EbookText
{
    Q_DECLARE_TR_FUNCTIONS(EbookText)
};

class EpubReader
{
public:
    EpubReader(QIODevice &device, QByteArray *latin1, QString &text, const EbookLimits &limits,
               const Latin1Pieces &latin1Pieces, const TextPieces &pieces,
               QList<reading::ChapterMark> *chapters, reading::TextDirection *direction)
        : m_archive(device), m_latin1(latin1), m_text(text), m_limits(limits),
          m_latin1Pieces(latin1Pieces), m_pieces(pieces), m_chapters(chapters),
          m_direction(direction)
    {}

    bool read();
    QString reason() const { return m_reason; }

private:
    struct Item
    {
        QString href;
        QString mediaType;
        bool ncx;        // EPUB 2's table of contents, which is no document
        bool navigation; // EPUB 3's table of contents
    };

    bool fail(const QString &reason)
    {
        m_reason = reason;
        return false;
    }
    bool notEpub(const QString &why)
    {
        return fail(EbookText::tr("it is not a valid EPUB book: %1").arg(why));
    }
    // A file encrypted by DRM or a ZIP password: a book that is well made, but not to be read.
    bool refuseProtected(const QString &name)
    {
        return fail(
            EbookText::tr("%1 is protected and cannot be read").arg(platform::shownText(name)));
    }
    bool readFile(const QString &name, QByteArray &bytes);
    bool readIfWhole(const QString &name, QByteArray &bytes);
    bool failed(Unpacked unpacked, const QString &name);
    bool readPackage(const QString &path, QStringList &documents);
    bool checkEncryption(const QStringList &documents);
    void planChapters(const QStringList &documents);
    epub::Listing chaptersListed(const QString &map, const QList<markup::Outline::Entry> &entries,
                                 const QHash<QString, QString> &byFileName);
    bool readDocuments(const QStringList &documents);
    bool readsAsContents(const epub::DocumentReader::Document &document) const;
    void append(const epub::DocumentReader::Document &document);
    void tallyDirection(const epub::DocumentReader::Document &document);

    zip::Archive m_archive;
    QByteArray *m_latin1; // while all the text is Latin-1, where it goes; then none
    QString &m_text;
    bool m_anyText = false; // whether the book has given any text yet
    qint64 m_length = 0;    // units of text the book has given, those taken by pieces too
    const EbookLimits &m_limits;
    const Latin1Pieces &m_latin1Pieces;
    const TextPieces &m_pieces;
    qint64 m_unpacked = 0; // bytes unpacked so far, against limits.maxUnpackedBytes
    QString m_reason;

    QList<reading::ChapterMark> *m_chapters; // when asked for
    QString m_navigation;                    // the navigation document, by its name
    QString m_ncx;                           // the NCX, by its name
    std::optional<epub::ChapterPlan> m_plan;
    QStringList m_waitingTitles; // chapters in a contents page left out, for the next text

    // What tells which way the book reads, when asked, from the most telling on: its
    // documents' dir, its package's language, its documents' lang, its lines.
    reading::TextDirection *m_direction;
    reading::DirectionVotes m_dirs;
    reading::TextDirection m_packageLanguage = reading::TextDirection::Unknown;
    reading::DirectionVotes m_languages;
    reading::DirectionVotes m_lines;
};

bool EpubReader::failed(Unpacked unpacked, const QString &name)
{
    switch (unpacked) {
    case Unpacked::Done:
        break;
    case Unpacked::Missing:
        return notEpub(EbookText::tr("%1 is missing").arg(platform::shownText(name)));
    case Unpacked::Damaged:
        return notEpub(EbookText::tr("%1 is damaged").arg(platform::shownText(name)));
    case Unpacked::TooBig:
        return fail(EbookText::tr("it unpacks to more than %1")
                        .arg(QLocale::c().formattedDataSize(m_limits.maxUnpackedBytes, 0,
                                                            QLocale::DataSizeSIFormat)));
    case Unpacked::Protected:
        return refuseProtected(name);
    }
    return false;
}

bool EpubReader::readFile(const QString &name, QByteArray &bytes)
{
    zip::PackedFile packed;
    Unpacked unpacked = m_archive.read(name, packed, m_limits.maxUnpackedBytes - m_unpacked);
    if (unpacked == Unpacked::Done)
        unpacked = zip::Inflater().unpack(packed, bytes);
    m_unpacked += bytes.size();
    return unpacked == Unpacked::Done || failed(unpacked, name);
}

// Reads a file that the book may do without, such as its table of contents: false, and no
// reason told, for one that is not there or cannot be read.
bool EpubReader::readIfWhole(const QString &name, QByteArray &bytes)
{
    if (!m_archive.contains(name))
        return false;
    zip::PackedFile packed;
    if (m_archive.read(name, packed, m_limits.maxUnpackedBytes - m_unpacked) != Unpacked::Done ||
        zip::Inflater().unpack(packed, bytes) != Unpacked::Done)
        return false;
    m_unpacked += bytes.size();
    return true;
}

// The chapters the book's table of contents names: the navigation document's, else the
// NCX's, whichever names the book's files (epub::chooseListing()). Read before the documents,
// so that each document's are known before its text is handed on, and what to look for in it
// is known as it is read.
void EpubReader::planChapters(const QStringList &documents)
{
    // A document read by its file's name alone, for addresses written for another folder;
    // a name two documents share names none.
    QHash<QString, QString> byFileName;
    for (const QString &document : documents) {
        const QString name = document.sliced(document.lastIndexOf(u'/') + 1);
        const auto found = byFileName.constFind(name);
        byFileName.insert(name, found == byFileName.constEnd() ? document : QString());
    }
    QList<epub::Listing> listings;
    QByteArray bytes;
    if (!m_navigation.isEmpty() && readIfWhole(m_navigation, bytes)) {
        markup::Outline outline;
        outline.navigation = true;
        QByteArray latin1;
        QString text;
        QString html;
        markup::Latin1Text read =
            markup::appendLatin1HtmlText(bytes, latin1, m_limits.maxDepth, nullptr, &outline);
        if (read == markup::Latin1Text::NotLatin1)
            read = markup::appendHtmlText(bytes, text, m_limits.maxDepth, html, nullptr, &outline)
                       ? markup::Latin1Text::Read
                       : markup::Latin1Text::TooDeep;
        if (read == markup::Latin1Text::Read)
            listings.append(chaptersListed(m_navigation, outline.entries, byFileName));
    }
    if (!m_ncx.isEmpty() && readIfWhole(m_ncx, bytes))
        listings.append(chaptersListed(m_ncx, epub::ncxEntries(bytes), byFileName));
    const std::optional<qsizetype> chosen = epub::chooseListing(listings);
    m_plan.emplace(chosen ? listings[*chosen].targets : QList<epub::ChapterPlan::Target>(),
                   documents);
}

// The entries of the table of contents `map`, their addresses relative to it, that point into
// the book, other than into a table of contents. An address that names no file of the book
// but a document read by its file's name (`byFileName`) points to that document: the Ubuntu
// packaging guide's are written as if its chapters were beside its contents.
epub::Listing EpubReader::chaptersListed(const QString &map,
                                         const QList<markup::Outline::Entry> &entries,
                                         const QHash<QString, QString> &byFileName)
{
    const qsizetype slash = map.lastIndexOf(u'/');
    const QString folder = slash < 0 ? QString() : map.first(slash + 1);
    epub::Listing listing;
    listing.entries = entries.size();
    QList<epub::ChapterPlan::Target> &targets = listing.targets;
    // A table of contents points to a few documents many times: each is resolved once.
    QHash<QStringView, std::optional<QString>> documents;
    for (const markup::Outline::Entry &entry : entries) {
        const qsizetype hash = entry.href.indexOf(u'#');
        const QStringView address =
            QStringView(entry.href).first(hash < 0 ? entry.href.size() : hash);
        auto document = documents.constFind(address);
        if (document == documents.constEnd()) {
            std::optional<QString> name = epub::resolveInArchive(folder, address, true);
            if (name && !m_archive.contains(*name)) {
                const QString elsewhere =
                    byFileName.value(name->sliced(name->lastIndexOf(u'/') + 1));
                name = elsewhere.isEmpty() ? std::nullopt : std::optional<QString>(elsewhere);
            }
            document = documents.insert(address, name);
        }
        if (!*document)
            continue;
        ++listing.named;
        if (**document == m_navigation || **document == m_ncx)
            continue;
        QString id;
        if (hash >= 0) {
            const QStringView fragment = QStringView(entry.href).sliced(hash + 1);
            id = fragment.contains(u'%') ? QUrl::fromPercentEncoding(fragment.toUtf8())
                                         : fragment.toString();
        }
        targets.append({entry.title, **document, id});
    }
    return listing;
}

// Whether a document reads as a table of contents, the book's map rather than its text: links
// to two places in the book or more, and at least half its text in such links, its navigation
// left out counted as such. The contents pages of Debian's manuals are 78 to 96 % links,
// their chapters at most a fifth; a page of a part's title alone is a link to itself and a
// word or two (live-manual's "107 基本": half of it).
bool EpubReader::readsAsContents(const epub::DocumentReader::Document &document) const
{
    const qsizetype size = (document.isLatin1 ? document.latin1.size() : document.text.size()) +
                           document.facts.leftOutText;
    return document.facts.links >= 2 && 2 * document.facts.linkedText >= size;
}

bool EpubReader::readDocuments(const QStringList &documents)
{
    if (documents.isEmpty())
        return true;
    epub::DocumentReader reader(m_archive, documents, m_limits.maxUnpackedBytes - m_unpacked,
                                m_limits.maxDepth, m_plan ? &m_plan->outlines() : nullptr);
    for (qsizetype index = 0; index < documents.size(); ++index) {
        const QString &name = documents[index];
        epub::DocumentReader::Document document = reader.next();
        if (document.unpacked != Unpacked::Done)
            return failed(document.unpacked, name);
        if (document.tooDeep)
            return notEpub(EbookText::tr("%1 is nested more than %2 elements deep")
                               .arg(platform::shownText(name), QString::number(m_limits.maxDepth)));
        if (!readsAsContents(document)) {
            if (m_direction)
                tallyDirection(document);
            // A document's chapters are told before its text, which they are placed in as it
            // is laid out.
            const qsizetype length =
                document.isLatin1 ? document.latin1.size() : document.text.size();
            if (m_plan && length > 0) {
                const qint64 base = m_length + (m_anyText ? 1 : 0);
                for (const QString &title : std::as_const(m_waitingTitles))
                    m_chapters->append({base, title});
                m_waitingTitles.clear();
                *m_chapters += m_plan->chaptersIn(index, document.outline, base);
            }
            append(document);
        } else if (m_plan) {
            // A contents page left out is kept for the chapters that name it (Debian Policy's
            // title): they begin where the text goes on.
            m_waitingTitles += m_plan->titlesIn(index);
        }
        reader.recycle(std::move(document));
    }
    return true;
}

// A document's say in which way the book reads weighs as much as its text. Its lines are
// looked at only in a book whose package names no language.
void EpubReader::tallyDirection(const epub::DocumentReader::Document &document)
{
    const qsizetype size = document.isLatin1 ? document.latin1.size() : document.text.size();
    m_dirs.add(document.facts.dir, size);
    m_languages.add(document.facts.language, size);
    if (m_packageLanguage != reading::TextDirection::Unknown || size == 0)
        return;
    // Latin-1 holds no letter that reads from the right.
    if (document.isLatin1)
        m_lines.add(reading::TextDirection::LeftToRight, document.latin1.count('\n') + 1);
    else
        m_lines.add(reading::directionOfText(document.text), document.text.count(u'\n') + 1);
}

void EpubReader::append(const epub::DocumentReader::Document &document)
{
    if (document.isLatin1 ? document.latin1.isEmpty() : document.text.isEmpty())
        return;
    if (m_latin1 && !document.isLatin1) {
        // The first text that Latin-1 cannot hold: the rest of the book goes on in UTF-16.
        m_text += QLatin1StringView(*m_latin1);
        m_latin1->clear();
        m_latin1 = nullptr;
    }
    // Each document begins a line. A receiver of pieces is given a long document a part at a
    // time, so that what it keeps stays short.
    static constexpr qsizetype Part = 256 * 1024;
    const auto appendTo = [](auto &text, auto part, const auto &pieces) {
        for (qsizetype at = 0; at < part.size(); at += Part) {
            text += part.sliced(at, std::min(Part, part.size() - at));
            if (pieces)
                pieces(text);
        }
    };
    m_length +=
        (m_anyText ? 1 : 0) + (document.isLatin1 ? document.latin1.size() : document.text.size());
    if (m_latin1) {
        if (m_anyText)
            *m_latin1 += '\n';
        appendTo(*m_latin1, QByteArrayView(document.latin1), m_latin1Pieces);
    } else {
        if (m_anyText)
            m_text += u'\n';
        if (document.isLatin1)
            appendTo(m_text, QLatin1StringView(document.latin1), m_pieces);
        else
            appendTo(m_text, QStringView(document.text), m_pieces);
    }
    m_anyText = true;
}

bool EpubReader::read()
{
    if (!m_archive.open())
        return notEpub(EbookText::tr("it is not a ZIP archive, or a damaged one"));

    const QString containerName = QStringLiteral("META-INF/container.xml");
    QByteArray bytes;
    if (!readFile(containerName, bytes))
        return false;
    QString packagePath;
    {
        QXmlStreamReader xml(bytes);
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != u"rootfile")
                continue;
            const QXmlStreamAttributes attributes = xml.attributes();
            const QStringView type = attributes.value(QLatin1StringView("media-type"));
            if (packagePath.isEmpty() &&
                (type.isEmpty() || type == u"application/oebps-package+xml"))
                packagePath = attributes.value(QLatin1StringView("full-path")).toString();
        }
        if (xml.hasError())
            return notEpub(EbookText::tr("%1 is not well-formed XML").arg(containerName));
    }
    if (packagePath.isEmpty())
        return notEpub(EbookText::tr("%1 names no package file").arg(containerName));

    QStringList documents;
    if (!readPackage(packagePath, documents) || !checkEncryption(documents))
        return false;
    if (m_chapters)
        planChapters(documents);
    if (!readDocuments(documents))
        return false;
    // A book of pictures: told, where an empty file of text opens as the nothing it is.
    if (!m_anyText)
        return fail(EbookText::tr("its reading order holds no text"));
    if (m_direction) {
        using reading::TextDirection;
        for (const TextDirection said :
             {m_dirs.decided(), m_packageLanguage, m_languages.decided(), m_lines.decided()}) {
            *m_direction = said;
            if (said != TextDirection::Unknown)
                break;
        }
    }
    return true;
}

bool EpubReader::checkEncryption(const QStringList &documents)
{
    // Read, an encrypted chapter would be a page of random letters.
    const QString encryptionName = QStringLiteral("META-INF/encryption.xml");
    if (!m_archive.contains(encryptionName))
        return true;
    QByteArray bytes;
    if (!readFile(encryptionName, bytes))
        return false;
    QSet<QString> encrypted;
    for (const QString &uri : encryptedFiles(bytes)) {
        if (const std::optional<QString> name = epub::resolveInArchive(QString(), uri, true))
            encrypted.insert(*name);
    }
    for (const QString &document : documents) {
        if (encrypted.contains(document))
            return refuseProtected(document);
    }
    return true;
}

bool EpubReader::readPackage(const QString &path, QStringList &documents)
{
    const std::optional<QString> name = epub::resolveInArchive(QString(), path, false);
    if (!name || !m_archive.contains(*name))
        return notEpub(
            EbookText::tr("its package file %1 is missing").arg(platform::shownText(path)));
    QByteArray bytes;
    if (!readFile(*name, bytes))
        return false;
    const qsizetype slash = name->lastIndexOf(u'/');
    const QString folder = slash < 0 ? QString() : name->first(slash + 1);

    QHash<QString, Item> manifest;
    QStringList spine;
    QSet<QString> inSpine;
    QString spineToc;       // the NCX, by the spine's toc attribute
    QString navigationHref; // the first navigation document
    QString ncxId;          // the first NCX, where the spine names none
    QXmlStreamReader xml(bytes);
    int depth = 0;
    QString section;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::EndElement) {
            --depth;
            if (xml.name() == section)
                section.clear();
            continue;
        }
        if (token != QXmlStreamReader::StartElement)
            continue;
        if (++depth > m_limits.maxDepth)
            return notEpub(
                EbookText::tr("%1 is nested more than %2 elements deep")
                    .arg(platform::shownText(*name), QString::number(m_limits.maxDepth)));
        const QStringView element = xml.name();
        const QXmlStreamAttributes attributes = xml.attributes();
        if (element == u"manifest" || element == u"spine") {
            section = element.toString();
            if (element == u"spine")
                spineToc = attributes.value(QLatin1StringView("toc")).toString();
        } else if (element == u"language" && xml.namespaceUri() == DublinCore &&
                   m_packageLanguage == reading::TextDirection::Unknown) {
            // The first of the languages the book names is its own.
            m_packageLanguage = reading::directionOfLanguage(
                xml.readElementText(QXmlStreamReader::SkipChildElements));
            --depth;
        } else if (element == u"item" && section == u"manifest") {
            const QString id = attributes.value(QLatin1StringView("id")).toString();
            const QStringView type = attributes.value(QLatin1StringView("media-type"));
            const bool navigation = attributes.value(QLatin1StringView("properties"))
                                        .split(u' ', Qt::SkipEmptyParts)
                                        .contains(u"nav");
            if (!manifest.contains(id)) {
                manifest.insert(id, Item{attributes.value(QLatin1StringView("href")).toString(),
                                         type.toString(), type == u"application/x-dtbncx+xml",
                                         navigation});
                if (navigation && navigationHref.isEmpty())
                    navigationHref = manifest.value(id).href;
                if (type == u"application/x-dtbncx+xml" && ncxId.isEmpty())
                    ncxId = id;
            }
        } else if (element == u"itemref" && section == u"spine") {
            const QString id = attributes.value(QLatin1StringView("idref")).toString();
            // Notes and the like that the book keeps out of its reading order.
            if (attributes.value(QLatin1StringView("linear")) != u"no")
                spine.append(id);
            inSpine.insert(id);
        }
    }
    if (xml.hasError())
        return notEpub(EbookText::tr("%1 is not well-formed XML").arg(platform::shownText(*name)));
    if (inSpine.isEmpty())
        return notEpub(EbookText::tr("its reading order is empty"));
    if (!navigationHref.isEmpty())
        m_navigation = epub::resolveInArchive(folder, navigationHref, true).value_or(QString());
    const auto ncx =
        manifest.constFind(!spineToc.isEmpty() && manifest.contains(spineToc) ? spineToc : ncxId);
    if (ncx != manifest.constEnd() && !ncx.key().isEmpty())
        m_ncx = epub::resolveInArchive(folder, ncx->href, true).value_or(QString());

    QSet<QString> read;
    for (const QString &id : std::as_const(spine)) {
        const auto item = manifest.constFind(id);
        if (item == manifest.constEnd())
            return notEpub(EbookText::tr("its reading order names %1, which it does not list")
                               .arg(platform::shownText(id)));
        const std::optional<QString> document = epub::resolveInArchive(folder, item->href, true);
        if (!document || !m_archive.contains(*document))
            return notEpub(EbookText::tr("%1, in its reading order, is missing")
                               .arg(platform::shownText(item->href)));
        // Pictures and sound hold no text to read.
        const QString &type = item->mediaType;
        if (type.startsWith(u"image/") || type.startsWith(u"audio/") || type.startsWith(u"video/"))
            continue;
        // A document named again, or by a place in it (live-manual's spine lists "a.xhtml",
        // "a.xhtml#o8", "a.xhtml#o12"...), is read once, where it comes first.
        if (item->ncx || id == spineToc || read.contains(*document))
            continue;
        read.insert(*document);
        documents.append(*document);
    }
    return true;
}

// A damaged archive sends the reader past its end, which QBuffer would warn of each time.
class ArchiveBuffer final : public QBuffer
{
public:
    using QBuffer::QBuffer;
    bool seek(qint64 position) override
    {
        return position >= 0 && position <= size() && QBuffer::seek(position);
    }
};

} // namespace

bool readEpub(QIODevice &archive, QByteArray &latin1, QString &text, QString *reason,
              const EbookLimits &limits, const Latin1Pieces &latin1Pieces, const TextPieces &pieces,
              QList<reading::ChapterMark> *chapters, reading::TextDirection *direction)
{
    EpubReader reader(archive, &latin1, text, limits, latin1Pieces, pieces, chapters, direction);
    if (reader.read())
        return true;
    if (reason)
        *reason = reader.reason();
    return false;
}

bool readEpub(QIODevice &archive, QString &text, QString *reason, const EbookLimits &limits,
              const TextPieces &pieces, QList<reading::ChapterMark> *chapters,
              reading::TextDirection *direction)
{
    EpubReader reader(archive, nullptr, text, limits, {}, pieces, chapters, direction);
    if (reader.read())
        return true;
    if (reason)
        *reason = reader.reason();
    return false;
}

bool readEpub(const QByteArray &archive, QByteArray &latin1, QString &text, QString *reason,
              const EbookLimits &limits, const Latin1Pieces &latin1Pieces, const TextPieces &pieces,
              QList<reading::ChapterMark> *chapters, reading::TextDirection *direction)
{
    QByteArray bytes = archive;
    ArchiveBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    return readEpub(buffer, latin1, text, reason, limits, latin1Pieces, pieces, chapters,
                    direction);
}

bool readEpub(const QByteArray &archive, QString &text, QString *reason, const EbookLimits &limits,
              const TextPieces &pieces, QList<reading::ChapterMark> *chapters,
              reading::TextDirection *direction)
{
    QByteArray bytes = archive;
    ArchiveBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    return readEpub(buffer, text, reason, limits, pieces, chapters, direction);
}

} // namespace sources
