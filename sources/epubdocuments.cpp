/*
 * Runs a few threads that unpack documents and convert them to text ahead of the caller. One mutex
 * guards the shared counters. m_started is the next document to take from the archive, m_taken the
 * next to hand to the caller, and m_end the first never to start. The condition variable wakes
 * waiters whenever any of these moves. Archive reads happen under the lock in book order, while
 * inflating and conversion run unlocked. Each result lands in its own slot for next() to hand over
 * in order.
 */
#include "sources/epubdocuments.h"

#include "sources/markup.h"

#include <algorithm>

namespace sources::epub {

using zip::Unpacked;

DocumentReader::DocumentReader(zip::Archive &archive, const QStringList &names, qint64 budget,
                               int maxDepth, const std::vector<markup::Outline> *outlines)
    : m_archive(archive), m_names(names), m_outlines(outlines), m_budget(budget),
      m_maxDepth(maxDepth), m_documents(names.size())
{
    // The caller's thread reads documents too while it waits for the next one.
    const qsizetype helpers = std::min<qsizetype>(
        names.size() - 1, std::clamp(std::thread::hardware_concurrency(), 2u, 4u) - 1);
    // m_ahead counts the caller as a reader. With 8 hardware threads and 10 documents, clamp gives
    // 4, so there are 3 helpers and m_ahead is 8.
    m_ahead = 2 * (helpers + 1);
    m_threads.reserve(helpers);
    for (qsizetype i = 0; i < helpers; ++i)
        m_threads.emplace_back([this] { run(); });
}

DocumentReader::~DocumentReader()
{
    {
        const std::lock_guard lock(m_mutex);
        // m_stop is set under the lock so that a helper cannot test its predicate and then miss
        // the notify.
        m_stop = true;
    }
    m_changed.notify_all();
    for (std::thread &thread : m_threads)
        thread.join();
}

DocumentReader::Document DocumentReader::next()
{
    std::unique_lock lock(m_mutex);
    // Rather than only waiting, the caller reads the next document itself with its own room
    // whenever the window allows.
    while (!m_documents[m_taken].has_value()) {
        if (canStart())
            readOne(lock, m_room);
        else
            m_changed.wait(lock);
    }
    Document document = std::move(*m_documents[m_taken]);
    // Emptying the slot and advancing m_taken widen the read-ahead window, so waiting helpers are
    // woken once the lock is dropped.
    m_documents[m_taken++].reset();
    lock.unlock();
    m_changed.notify_all();
    return document;
}

void DocumentReader::recycle(Document &&document)
{
    const std::lock_guard lock(m_mutex);
    m_spare.push_back(std::move(document));
}

void DocumentReader::run()
{
    Room room;
    std::unique_lock lock(m_mutex);
    for (;;) {
        // A helper exits on stop or when nothing remains to start. A failure lowers m_end, which
        // ends the helpers there too.
        m_changed.wait(lock, [this] { return m_stop || m_started == m_end || canStart(); });
        if (m_stop || m_started == m_end)
            return;
        readOne(lock, room);
    }
}

void DocumentReader::readOne(std::unique_lock<std::mutex> &lock, Room &room)
{
    Document document;
    const qsizetype index = m_started++;
    // Only a spare's text buffers are taken over; its facts and outline stay fresh.
    if (!m_spare.empty()) {
        document.latin1 = std::move(m_spare.back().latin1);
        document.text = std::move(m_spare.back().text);
        m_spare.pop_back();
        document.latin1.truncate(0);
        document.text.truncate(0);
    }
    // What is asked holds the ids wanted, shared by the copy, which the threads only read.
    if (m_outlines)
        document.outline = (*m_outlines)[index];
    // Quick, and in order: the archive is one file read in one place.
    document.unpacked = m_archive.read(m_names[index], room.packed, m_budget);
    // The budget shrinks in book order under the lock. A failing read sets m_end so no later
    // document starts.
    if (document.unpacked == Unpacked::Done)
        m_budget -= room.packed.size;
    else
        m_end = m_started;
    lock.unlock();

    // From here to the relock, threads overlap.
    if (document.unpacked == Unpacked::Done)
        document.unpacked = room.inflater.unpack(room.packed, room.bytes);
    if (document.unpacked == Unpacked::Done) {
        markup::Outline *outline = document.outline.asks() ? &document.outline : nullptr;
        switch (markup::appendLatin1HtmlText(room.bytes, document.latin1, m_maxDepth,
                                             &document.facts, outline)) {
        case markup::Latin1Text::Read:
            document.isLatin1 = true;
            break;
        case markup::Latin1Text::TooDeep:
            document.tooDeep = true;
            break;
        case markup::Latin1Text::NotLatin1:
            // A failure of the UTF-16 conversion is reported as tooDeep.
            document.tooDeep = !markup::appendHtmlText(room.bytes, document.text, m_maxDepth,
                                                       room.html, &document.facts, outline);
            break;
        }
    }

    lock.lock();
    // Documents started after this one may still finish, but min keeps any lower cap already set.
    if (document.unpacked != Unpacked::Done || document.tooDeep)
        m_end = std::min(m_end, m_started);
    m_documents[index] = std::move(document);
    m_changed.notify_all();
}

} // namespace sources::epub
