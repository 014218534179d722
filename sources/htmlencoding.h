#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// The encoding of an HTML or XHTML document's bytes, as browsers tell it.
namespace sources::markup {

// The encoding an XML declaration or a meta element names, lower-cased, or nothing.
QByteArray declaredEncoding(QByteArrayView bytes);

// Whether decodeHtml() takes the ASCII bytes of a document as they are: it does but for
// UTF-16 and the encodings named other than Unicode's and Latin-1's, some of which are not
// ASCII at heart.
bool readsAsciiAsIs(QByteArrayView bytes);

// Decodes a document into `html`, whose room is kept from one document to the next: UTF-8
// unless a byte-order mark, an XML declaration or a meta charset says otherwise,
// Windows-1252 when undeclared and not valid UTF-8.
void decodeHtml(QByteArrayView bytes, QString &html);

} // namespace sources::markup
