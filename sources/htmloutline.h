#pragma once

// What the markup reader notes of a document beside its text: what it is made of, and where
// its chapters are.

#include "reading/bookstructure.h"
#include "reading/textdirection.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

namespace sources::markup {

// What the reader tells of every document it reads, at no cost worth the name.
struct Facts
{
    // Code units of the text in links to places in the book, as in a table of contents, and
    // of the page's navigation left out (which counts among them).
    qsizetype linkedText = 0;
    qsizetype leftOutText = 0;
    qsizetype links = 0; // links to places in the book that hold text
    // Which way it reads, as the dir and the lang (or xml:lang) of its <html> and <body> say,
    // the body's over the html's; Unknown where they say nothing.
    reading::TextDirection dir = reading::TextDirection::Unknown;
    reading::TextDirection language = reading::TextDirection::Unknown;

    // What the document says of its direction: its dir, else its language.
    reading::TextDirection direction() const
    {
        return dir != reading::TextDirection::Unknown ? dir : language;
    }
};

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
