#pragma once

// EPUB books made on the spot with QuaZip, file by file, in the order given.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <quazip/quacrc32.h>
#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipnewinfo.h>

struct ZipEntry
{
    QString name;
    QByteArray bytes;
    bool stored = false;      // kept as it is rather than deflated
    QByteArray password = {}; // encrypted with it, the way ZIP always could, when not empty
};

inline bool writeZip(const QString &path, const QList<ZipEntry> &entries)
{
    QuaZip zip(path);
    if (!zip.open(QuaZip::mdCreate))
        return false;
    for (const ZipEntry &entry : entries) {
        QuaZipFile file(&zip);
        const int method = entry.stored ? 0 : 8;
        const char *password = entry.password.isEmpty() ? nullptr : entry.password.constData();
        // Encryption needs the checksum before the bytes.
        const quint32 crc = password ? quint32(QuaCrc32().calculate(entry.bytes)) : 0;
        if (!file.open(QIODevice::WriteOnly, QuaZipNewInfo(entry.name), password, crc, method,
                       entry.stored ? 0 : 6) ||
            file.write(entry.bytes) != entry.bytes.size())
            return false;
        file.close();
        if (file.getZipError() != 0)
            return false;
    }
    zip.close();
    return zip.getZipError() == 0;
}

inline QByteArray containerXml(const QString &packagePath)
{
    return "<?xml version=\"1.0\"?>\n"
           "<container version=\"1.0\" "
           "xmlns=\"urn:oasis:names:tc:opendocument:xmlns:container\">\n"
           "  <rootfiles><rootfile full-path=\"" +
           packagePath.toUtf8() +
           "\" media-type=\"application/oebps-package+xml\"/></rootfiles>\n"
           "</container>\n";
}

// A package listing `manifest` (id, href, media type, three to an item; the media type may be
// followed by " properties=WORDS") and reading `spine` (ids; "id linear=no" adds that
// attribute). `spineToc` is the spine's toc attribute, `guide` the guide's references (type,
// href, two to a reference); neither is written when empty.
inline QByteArray packageXml(const QStringList &manifest, const QStringList &spine,
                             const QString &spineToc = {}, const QStringList &guide = {})
{
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                     "<package xmlns=\"http://www.idpf.org/2007/opf\" version=\"3.0\">\n"
                     "  <metadata xmlns:dc=\"http://purl.org/dc/elements/1.1/\">"
                     "<dc:title>Test</dc:title></metadata>\n  <manifest>\n";
    for (qsizetype i = 0; i + 2 < manifest.size(); i += 3) {
        const QStringList type = manifest[i + 2].split(QStringLiteral(" properties="));
        xml += "    <item id=\"" + manifest[i].toUtf8() + "\" href=\"" + manifest[i + 1].toUtf8() +
               "\" media-type=\"" + type[0].toUtf8() + "\"";
        if (type.size() > 1)
            xml += " properties=\"" + type[1].toUtf8() + "\"";
        xml += "/>\n";
    }
    xml += "  </manifest>\n  <spine";
    if (!spineToc.isEmpty())
        xml += " toc=\"" + spineToc.toUtf8() + "\"";
    xml += ">\n";
    for (const QString &ref : spine) {
        const QStringList words = ref.split(u' ');
        xml += "    <itemref idref=\"" + words[0].toUtf8() + "\"";
        if (words.size() > 1)
            xml += " linear=\"no\"";
        xml += "/>\n";
    }
    xml += "  </spine>\n";
    if (!guide.isEmpty()) {
        xml += "  <guide>\n";
        for (qsizetype i = 0; i + 1 < guide.size(); i += 2)
            xml += "    <reference type=\"" + guide[i].toUtf8() + "\" title=\"T\" href=\"" +
                   guide[i + 1].toUtf8() + "\"/>\n";
        xml += "  </guide>\n";
    }
    xml += "</package>\n";
    return xml;
}

// A chapter body of `depth` nested divs around a word.
inline QByteArray nested(int depth)
{
    return QByteArray("<div>").repeated(depth) + "deep" + QByteArray("</div>").repeated(depth);
}

inline QByteArray xhtml(const QByteArray &body)
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
           "<!DOCTYPE html>\n<html xmlns=\"http://www.w3.org/1999/xhtml\">\n"
           "<head><title>A chapter</title></head>\n<body>\n" +
           body + "\n</body>\n</html>\n";
}

// META-INF/encryption.xml naming `files` (addresses from the archive's root), each encrypted
// by `algorithm`.
inline QByteArray encryptionXml(const QStringList &files, const QString &algorithm)
{
    QByteArray xml = "<?xml version=\"1.0\"?>\n"
                     "<encryption xmlns=\"urn:oasis:names:tc:opendocument:xmlns:container\" "
                     "xmlns:enc=\"http://www.w3.org/2001/04/xmlenc#\">\n";
    for (const QString &file : files)
        xml += "  <enc:EncryptedData>\n    <enc:EncryptionMethod Algorithm=\"" +
               algorithm.toUtf8() + "\"/>\n    <enc:CipherData><enc:CipherReference URI=\"" +
               file.toUtf8() + "\"/></enc:CipherData>\n  </enc:EncryptedData>\n";
    return xml + "</encryption>\n";
}

// The files of a small well-made book of chapters with the given bodies, in reading order,
// its package at OEBPS/content.opf: the mimetype, container, package, then the chapters.
inline QList<ZipEntry> simpleBook(const QList<QByteArray> &bodies)
{
    QStringList manifest;
    QStringList spine;
    QList<ZipEntry> chapters;
    for (qsizetype i = 0; i < bodies.size(); ++i) {
        const QString id = QStringLiteral("c%1").arg(i + 1);
        const QString href = QStringLiteral("chapter%1.xhtml").arg(i + 1);
        manifest << id << href << QStringLiteral("application/xhtml+xml");
        spine << id;
        chapters.append({QStringLiteral("OEBPS/") + href, xhtml(bodies[i])});
    }
    QList<ZipEntry> entries = {{QStringLiteral("mimetype"), "application/epub+zip", true},
                               {QStringLiteral("META-INF/container.xml"),
                                containerXml(QStringLiteral("OEBPS/content.opf"))},
                               {QStringLiteral("OEBPS/content.opf"), packageXml(manifest, spine)}};
    entries += chapters;
    return entries;
}
