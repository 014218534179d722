#pragma once

#include <QSyntaxHighlighter>
#include <QTextCharFormat>

#include <memory>

namespace spelling {
class SpellChecker;
}

namespace platform {

// Underlines the words a spelling checker does not know in red, in the platform's spelling
// underline, as the text changes. Without a dictionary it marks nothing.
class SpellHighlighter : public QSyntaxHighlighter
{
    Q_OBJECT
public:
    SpellHighlighter(QTextDocument *document,
                     std::shared_ptr<const spelling::SpellChecker> checker);
    ~SpellHighlighter() override;

    // The look of a misspelt word.
    static QTextCharFormat misspeltFormat();

protected:
    void highlightBlock(const QString &text) override;

private:
    std::shared_ptr<const spelling::SpellChecker> m_checker;
    QTextCharFormat m_misspelt;
};

} // namespace platform
