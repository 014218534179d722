#pragma once

#include "reading/bookstructure.h"
#include "sources/bookpieces.h"
#include "sources/htmloutline.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <optional>

namespace sources {

// The text of an HTML or XHTML document from its bytes: UTF-8 unless a byte-order mark, an
// XML declaration or a meta charset says otherwise, Windows-1252 when undeclared and not
// valid UTF-8. Tag soup is read as a browser would show it, near enough: a paragraph,
// heading, list item or other block a line, the white space inside it collapsed to single
// spaces. Nothing, with `reason` set, when its elements other than inline ones nest more than
// limits.maxDepth deep. `chapters`, when given, is appended the chapters its h1, h2 and h3
// headings begin, each the heading's text, white space collapsed; an empty heading is none.
// `direction`, when given, is set to the way the page reads: as its <html> and <body> say
// (their dir, else their lang), else as most of its lines do (reading::directionOfText()).
std::optional<QString> htmlText(QByteArrayView bytes, QString *reason = nullptr,
                                const EbookLimits &limits = {},
                                QList<reading::ChapterMark> *chapters = nullptr,
                                reading::TextDirection *direction = nullptr);

} // namespace sources

// The reader of a book's documents one at a time, into room kept from one to the next.
namespace sources::markup {

// Appends the text of one HTML document's bytes to `text`, as htmlText() reads it; `html` is
// room for the document decoded. False when it nests too deep. `facts`, when given, is set
// to what the document is made of; `outline`, when given, to what it asks of the document.
bool appendHtmlText(QByteArrayView bytes, QString &text, int maxDepth, QString &html,
                    Facts *facts = nullptr, Outline *outline = nullptr);

enum class Latin1Text { Read, TooDeep, NotLatin1 };

// The same in Latin-1, for a document of plain ASCII that decodeHtml() would take as it is:
// read without being decoded, its text half the size. NotLatin1 for any other document, or
// when its text holds a character Latin-1 has not (&#8220;); what it appended to `text` is
// then not the document's text.
Latin1Text appendLatin1HtmlText(QByteArrayView bytes, QByteArray &text, int maxDepth,
                                Facts *facts = nullptr, Outline *outline = nullptr);

} // namespace sources::markup
