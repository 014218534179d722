#pragma once

// What the markup reader notes of a document beside its text: where its chapters are.

#include "reading/bookstructure.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

namespace sources::markup {

// Where a document's chapters are, noted beside its text when the reader is asked: what is
// asked, then what was found, in code units of the document's own text from its first. Only
// what is asked costs anything, and only in the documents it is asked of.
struct Outline
{
    // An entry of a table of contents: the address it points to and its text.
    struct Entry
    {
        QString href;
        QString title;
    };

    bool headings = false;   // the h1, h2 and h3 headings, as chapters
    bool navigation = false; // the entries of the table of contents of a navigation document
    QSet<QString> wanted;    // the places, by their ids, that a table of contents points to

    // Titled by their text, white space collapsed; an empty heading, or one still open at the
    // document's end, is none.
    QList<reading::ChapterMark> headingMarks;
    // The entries, in document order, of its first <nav> marked as the table of contents
    // (epub:type="toc", under any prefix), or of its first <nav> when none is; titles
    // collapsed, not empty.
    QList<Entry> entries;
    // Of the ids wanted, where the text stands as the element that first holds each begins.
    QHash<QString, qsizetype> places;

    bool asks() const { return headings || navigation || !wanted.isEmpty(); }
    void clearFound()
    {
        headingMarks.clear();
        entries.clear();
        places.clear();
    }
};

} // namespace sources::markup
