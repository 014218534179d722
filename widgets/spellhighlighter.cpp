#include "widgets/spellhighlighter.h"

#include "spelling/spellchecker.h"

namespace platform {

SpellHighlighter::SpellHighlighter(QTextDocument *document,
                                   std::shared_ptr<const spelling::SpellChecker> checker)
    : QSyntaxHighlighter(document), m_checker(std::move(checker)), m_misspelt(misspeltFormat())
{
    // Marked at once, not a turn of the event loop later as QSyntaxHighlighter would: the
    // text is never shown unmarked first.
    rehighlight();
}

SpellHighlighter::~SpellHighlighter() = default;

QTextCharFormat SpellHighlighter::misspeltFormat()
{
    QTextCharFormat format;
    format.setUnderlineStyle(QTextCharFormat::SpellCheckUnderline);
    format.setUnderlineColor(Qt::red);
    return format;
}

void SpellHighlighter::highlightBlock(const QString &text)
{
    if (!m_checker)
        return;
    for (const spelling::Span &word : m_checker->misspelt(text))
        setFormat(int(word.start), int(word.length), m_misspelt);
}

} // namespace platform
