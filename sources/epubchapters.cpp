/*
 * Turns a book's tables of contents into chapter offsets. ncxEntries() walks an NCX into title and
 * address entries. chooseListing() picks the first listing whose addresses mostly name the book's
 * files. ChapterPlan files the chosen targets by document and tells each document's outline which
 * ids to look for, or to gather headings when no target lands in any document. chaptersIn() then
 * turns what an outline found into offsets in the whole book's text.
 */
#include "sources/epubchapters.h"

#include <QHash>
#include <QXmlStreamReader>

#include <algorithm>

namespace sources::epub {

QList<markup::Outline::Entry> ncxEntries(const QByteArray &ncx)
{
    QList<markup::Outline::Entry> entries;
    // The entry of each open navPoint, from the outermost; -1 before the map.
    QList<qsizetype> open;
    int maps = 0; // open navMap elements: page lists and other lists are no chapters
    QXmlStreamReader xml(ncx);
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::EndElement) {
            if (xml.name() == u"navMap")
                --maps;
            else if (xml.name() == u"navPoint" && !open.isEmpty())
                open.removeLast();
            continue;
        }
        if (token != QXmlStreamReader::StartElement)
            continue;
        const QStringView name = xml.name();
        if (name == u"navMap") {
            ++maps;
        } else if (maps > 0 && name == u"navPoint") {
            // The entry's index is pushed before any nested navPoint appends its own, so entries
            // come parent first, in document order.
            open.append(entries.size());
            entries.append(markup::Outline::Entry());
        } else if (!open.isEmpty() && name == u"text") {
            // The navPoint's own label comes before those of the navPoints in it.
            markup::Outline::Entry &entry = entries[open.last()];
            const QString title =
                xml.readElementText(QXmlStreamReader::IncludeChildElements).simplified();
            if (entry.title.isEmpty())
                entry.title = title;
        } else if (!open.isEmpty() && name == u"content") {
            markup::Outline::Entry &entry = entries[open.last()];
            // `open.last()` is the innermost open navPoint, so a nested navPoint's content goes to
            // its own entry and not to its parent's.
            if (entry.href.isEmpty())
                entry.href = xml.attributes().value(QLatin1StringView("src")).toString();
        }
    }
    // Filtering waits until parsing ends, because `open` holds indices into `entries` that removal
    // would shift.
    entries.removeIf([](const markup::Outline::Entry &entry) {
        return entry.title.isEmpty() || entry.href.trimmed().isEmpty();
    });
    return entries;
}

std::optional<qsizetype> chooseListing(const QList<Listing> &listings)
{
    for (qsizetype k = 0; k < listings.size(); ++k) {
        // With 3 of 6 entries named, 6 >= 6 passes; with 3 of 7, 6 < 7 fails. A listing naming no
        // file never passes, even with no entries.
        if (listings[k].named > 0 && 2 * listings[k].named >= listings[k].entries)
            return k;
    }
    return std::nullopt;
}

ChapterPlan::ChapterPlan(const QList<Target> &targets, const QStringList &documents)
    : m_outlines(documents.size()), m_all(targets), m_targets(documents.size())
{
    // A name listed twice maps to its last index, since insert replaces the earlier value.
    QHash<QString, qsizetype> indexOf;
    for (qsizetype k = 0; k < documents.size(); ++k)
        indexOf.insert(documents[k], k);
    bool any = false;
    for (qsizetype k = 0; k < m_all.size(); ++k) {
        const Target &target = m_all[k];
        const auto index = indexOf.constFind(target.document);
        if (index == indexOf.constEnd())
            continue;
        // A target without an id marks the document's start and asks nothing of its outline.
        if (!target.id.isEmpty())
            m_outlines[*index].wanted.insert(target.id);
        m_targets[*index].append(k);
        any = true;
    }
    // Headings are asked of every document only when not one target lands in a document that is
    // read.
    if (!any) {
        for (markup::Outline &outline : m_outlines)
            outline.headings = true;
    }
}

QStringList ChapterPlan::titlesIn(qsizetype index) const
{
    QStringList titles;
    for (const qsizetype k : m_targets[index])
        titles.append(m_all[k].title);
    return titles;
}

QList<reading::ChapterMark> ChapterPlan::chaptersIn(qsizetype index, const markup::Outline &found,
                                                    qint64 base) const
{
    QList<reading::ChapterMark> chapters;
    // Offsets found are relative to the document; adding `base` places them in the book. A heading
    // at 40 in a document starting at 1000 becomes 1040.
    for (const reading::ChapterMark &heading : found.headingMarks)
        chapters.append({base + heading.offset, heading.title});
    for (const qsizetype k : m_targets[index]) {
        const Target *target = &m_all[k];
        qint64 offset = 0;
        if (!target->id.isEmpty()) {
            const auto place = found.places.constFind(target->id);
            // A target whose id the outline did not find is dropped rather than moved to the
            // document's start.
            if (place == found.places.constEnd())
                continue;
            offset = *place;
        }
        chapters.append({base + offset, target->title});
    }
    // A table of contents may list a document's places out of their order.
    std::stable_sort(chapters.begin(), chapters.end(),
                     [](const reading::ChapterMark &a, const reading::ChapterMark &b) {
                         return a.offset < b.offset;
                     });
    return chapters;
}

} // namespace sources::epub
