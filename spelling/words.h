#pragma once

#include <QList>
#include <QStringView>

// Which stretches of a line of text a spelling check looks at.
namespace spelling {

// A stretch of a line in UTF-16 positions, as QString and QTextLayout count them.
struct Span
{
    qsizetype start = 0;
    qsizetype length = 0;

    friend bool operator==(const Span &, const Span &) = default;
};

// The words of `line` worth checking, in order: runs of letters and their combining marks,
// an apostrophe (' or ’) between two letters kept inside ("don't", "reader’s"). Left out,
// since no dictionary holds them: one-letter words, words in capitals only (UTF, PDF),
// words run together with a digit or an underscore, hyphens and all ("4th", "x86",
// "iso-8859-1", "Main_Page"), a suffix after a dot (".txt"), and every word of a web or
// mail address or a dotted name ("https://…", "www.gutenberg.org", "book.txt", "e.g.").
QList<Span> wordsToCheck(QStringView line);

} // namespace spelling
