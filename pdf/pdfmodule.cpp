// The PDF reader module: a PDF's words, page by page, read with Poppler. Loaded only when a
// PDF is opened, so that neither the command nor the window loads Poppler and Qt's graphics
// for any other book.
#include "sources/pdftext.h"

#include <poppler-qt6.h>

#include <QThread>

#include <algorithm>
#include <atomic>
#include <future>
#include <memory>
#include <vector>

namespace {

// Reads pages [first, end) of the document at `path` with a document of its own: Poppler's
// documents are not to be shared between threads.
bool readPages(const QString &path, int first, int end, sources::PdfPage *pages,
               std::atomic<qint64> &bytes, qint64 mostBytes)
{
    const std::unique_ptr<Poppler::Document> document = Poppler::Document::load(path);
    if (!document || document->isLocked())
        return false;
    for (int index = first; index < end; ++index) {
        const std::unique_ptr<Poppler::Page> page = document->page(index);
        sources::PdfPage &words = pages[index];
        if (!page)
            continue;
        words.size = page->pageSizeF();
        const std::vector<std::unique_ptr<Poppler::TextBox>> boxes = page->textList();
        words.words.reserve(qsizetype(boxes.size()));
        qint64 pageBytes = 0;
        for (const std::unique_ptr<Poppler::TextBox> &box : boxes) {
            sources::PdfWord word;
            word.text = box->text();
            word.box = box->boundingBox();
            word.spaceAfter = box->hasSpaceAfter();
            word.lineEnd = box->nextWord() == nullptr;
            // A word's text and what holding it costs beside.
            pageBytes += 2 * word.text.size() + qint64(sizeof(sources::PdfWord)) + 32;
            words.words.append(std::move(word));
        }
        if ((bytes += pageBytes) > mostBytes)
            return false;
    }
    return true;
}

} // namespace

extern "C" Q_DECL_EXPORT sources::PdfRead
quickleafReadPdfPages(const QString &path, QList<sources::PdfPage> &pages, qint64 mostBytes)
{
    const std::unique_ptr<Poppler::Document> document = Poppler::Document::load(path);
    if (!document)
        return sources::PdfRead::NotPdf;
    if (document->isLocked())
        return sources::PdfRead::Locked;
    const int count = document->numPages();
    pages.clear();
    pages.resize(count);
    // Pages in as many runs as there are cores, each on a thread with a document of its own.
    const int runs = std::clamp(QThread::idealThreadCount(), 1, std::max(1, count / 8));
    std::atomic<qint64> bytes = 0;
    sources::PdfPage *const out = pages.data();
    std::vector<std::future<bool>> reads;
    for (int run = 0; run < runs; ++run) {
        const int first = int(qint64(count) * run / runs);
        const int end = int(qint64(count) * (run + 1) / runs);
        reads.push_back(std::async(std::launch::async, [&, first, end] {
            return readPages(path, first, end, out, bytes, mostBytes);
        }));
    }
    bool read = true;
    for (std::future<bool> &future : reads)
        read = future.get() && read;
    if (bytes > mostBytes)
        return sources::PdfRead::TooLarge;
    return read ? sources::PdfRead::Read : sources::PdfRead::NotPdf;
}
