#pragma once

#include "sources/markup.h"
#include "sources/ziparchive.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace sources::epub {

// Reads the documents of a book and puts their text together on threads of their own, each
// document whole: a document's text does not depend on those before it. Files are taken
// from the archive, and counted against the budget, one at a time in the book's order, so
// that which document fails, and why, does not depend on the threads. A few documents are
// read ahead of the one the caller takes, and none after one that fails.
class DocumentReader
{
public:
    struct Document
    {
        zip::Unpacked unpacked = zip::Unpacked::Done;
        bool tooDeep = false;
        bool isLatin1 = false; // the text is in `latin1`, else in `text`
        QByteArray latin1;
        QString text;
        markup::Facts facts;     // what it is made of, and which way it says it reads
        markup::Outline outline; // what `outlines` asked of it, and what was found
    };

    // `archive`, `names` and `outlines` are used for as long as the reader is. `outlines`,
    // when given, holds what is asked of each document's outline, in the order of `names`.
    DocumentReader(zip::Archive &archive, const QStringList &names, qint64 budget, int maxDepth,
                   const std::vector<markup::Outline> *outlines = nullptr);
    ~DocumentReader();
    DocumentReader(const DocumentReader &) = delete;
    DocumentReader &operator=(const DocumentReader &) = delete;

    // The documents in order; one that failed is the last.
    Document next();
    // Hands a document back once its text is used, so that its room serves another: memory
    // the system hands out anew costs more to fill.
    void recycle(Document &&document);

private:
    // What a thread needs to read documents, kept from one to the next.
    struct Room
    {
        zip::Inflater inflater;
        zip::PackedFile packed;
        QByteArray bytes;
        QString html;
    };

    bool canStart() const { return m_started < m_end && m_started < m_taken + m_ahead; }
    void run();
    // Reads the next document, with `lock` held but while its text is put together.
    void readOne(std::unique_lock<std::mutex> &lock, Room &room);

    zip::Archive &m_archive;
    const QStringList &m_names;
    const std::vector<markup::Outline> *m_outlines;
    qint64 m_budget;
    const int m_maxDepth;
    qsizetype m_ahead = 0;
    Room m_room; // the caller's
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<std::optional<Document>> m_documents;
    std::vector<Document> m_spare;
    qsizetype m_started = 0;
    qsizetype m_taken = 0;
    qsizetype m_end = m_documents.size(); // none is started from here on
    bool m_stop = false;
    std::vector<std::thread> m_threads; // last, to start once all else is ready
};

} // namespace sources::epub
