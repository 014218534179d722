#pragma once

#include "reading/bookstructure.h"
#include "sources/markup.h"

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// The chapters of an EPUB book: the entries of its table of contents (the navigation
// document's, or the NCX's of EPUB 2), or, in a book without one, its documents' headings.
namespace sources::epub {

// The entries of an NCX's navMap, nested ones in document order: each navPoint's label and
// address. Those without either are left out; a damaged file gives the entries before the
// damage.
QList<markup::Outline::Entry> ncxEntries(const QByteArray &ncx);

// Where a book's chapters lie, worked out a document at a time as its documents are read:
// what to look for in each is known before any is read, and found while its text is put
// together, on the thread that reads it.
class ChapterPlan
{
public:
    // A chapter a table of contents names: its title and where it begins, the document (a
    // name in the archive) and the id of the place in it, none for the document's start.
    struct Target
    {
        QString title;
        QString document;
        QString id;
    };

    // The chapters `targets` names over the documents read, `documents`, in reading order:
    // one that points to a document not among them is none. When none points to one, the
    // chapters are the documents' h1-h3 headings.
    ChapterPlan(const QList<Target> &targets, const QStringList &documents);

    // What to ask of each document's outline, in the order of the documents.
    const std::vector<markup::Outline> &outlines() const { return m_outlines; }

    // The chapters in document `index`, whose text begins at `base` in the book's, by what
    // its outline found, in the order of their offsets (targets in one place keep theirs).
    // A target whose id the document does not hold is no chapter.
    QList<reading::ChapterMark> chaptersIn(qsizetype index, const markup::Outline &found,
                                           qint64 base) const;
    // The titles of the targets in document `index`, in the table's order.
    QStringList titlesIn(qsizetype index) const;

private:
    std::vector<markup::Outline> m_outlines;
    QList<Target> m_all;
    std::vector<QList<qsizetype>> m_targets; // of each document, in m_all
};

// A table of contents as the book holds it: the chapters it names, and how well its addresses
// name the book's files.
struct Listing
{
    // Its entries that point into the book, other than into a table of contents.
    QList<ChapterPlan::Target> targets;
    qsizetype entries = 0; // all of them
    qsizetype named = 0;   // those whose address names a file of the book
};

// Which of a book's tables of contents, in the order it prefers them (the navigation
// document's, then the NCX's), names its chapters: the first of which at least half the
// entries name a file of the book. None when none does, as in a book whose contents were
// written for another layout of its files: the chapters are then its headings.
std::optional<qsizetype> chooseListing(const QList<Listing> &listings);

} // namespace sources::epub
