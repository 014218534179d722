#pragma once

#include "sources/bookpieces.h"
#include "sources/sourcetext.h"

#include <QString>

#include <optional>

// The books the program opens, by their names: EPUB and HTML books through their readers
// (sources/epubpackage.h, sources/markup.h), any other through readSourceText().
namespace sources {

// True for the names the e-book reader takes: .epub, .html, .htm, .xhtml in any letter
// case (sources/booktypes.h).
bool isEbookFile(const QString &path);

// Any source the program opens: an EPUB or HTML book's text with the chapters its markup
// names (readEpub(), htmlText()), its paragraphs a line each and the way it reads, a PDF's
// (readPdfBook()), otherwise readSourceText().
// On failure nothing, and `error` one sentence naming the file and the reason.
// `working` as readSourceText() takes it.
std::optional<SourceText> readBookSource(const QString &path, QString *error = nullptr,
                                         const std::function<void()> &working = {});

// readBookSource() for an EPUB or HTML book (by its name), within `limits`.
std::optional<SourceText> readEbook(const QString &path, QString *error,
                                    const EbookLimits &limits = {});

} // namespace sources
