#include "sources/epubencryption.h"

#include <QXmlStreamReader>

namespace sources {

namespace {

// The two ways of obfuscating fonts, IDPF's and Adobe's: not encryption of the text.
bool obfuscatesFont(QStringView algorithm)
{
    return algorithm == u"http://www.idpf.org/2008/embedding" ||
           algorithm == u"http://ns.adobe.com/pdf/enc#RC";
}

} // namespace

QStringList encryptedFiles(const QByteArray &encryptionXml)
{
    QStringList files;
    QXmlStreamReader xml(encryptionXml);
    // Within an EncryptedData: its own method and the files its CipherData names, in either
    // order; a key's method and data inside its KeyInfo are not the file's.
    int depth = 0;
    int dataDepth = 0; // of the EncryptedData at hand, 0 for none
    QString algorithm;
    QStringList named;
    const auto endData = [&] {
        if (dataDepth > 0 && !obfuscatesFont(algorithm))
            files += named;
        dataDepth = 0;
        algorithm.clear();
        named.clear();
    };
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::EndElement) {
            if (depth-- == dataDepth)
                endData();
            continue;
        }
        if (token != QXmlStreamReader::StartElement)
            continue;
        ++depth;
        const QStringView name = xml.name();
        if (dataDepth == 0) {
            if (name == u"EncryptedData")
                dataDepth = depth;
        } else if (depth == dataDepth + 1 && name == u"EncryptionMethod") {
            algorithm = xml.attributes().value(QLatin1StringView("Algorithm")).toString();
        } else if (depth == dataDepth + 2 && name == u"CipherReference") {
            const QStringView uri = xml.attributes().value(QLatin1StringView("URI"));
            if (!uri.isEmpty())
                named.append(uri.toString());
        }
    }
    // An EncryptedData cut off by a fault still names encrypted files.
    endData();
    return files;
}

} // namespace sources
