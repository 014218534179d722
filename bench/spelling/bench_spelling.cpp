// The help window's spelling check on the offscreen platform, with the system's en_US
// dictionary: loading it, checking the whole 34-line help text, and what a keystroke in the
// longest paragraph costs with the check and without it.
#include "spelling/spellchecker.h"
#include "widgets/spellhighlighter.h"
#include "windowlogic/helptext.h"
#include "windows/help.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QRandomGenerator>
#include <QTest>
#include <QTextBlock>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

struct Spread
{
    double median;
    double p99;
    double max;
};

Spread spreadOf(std::vector<double> us)
{
    std::sort(us.begin(), us.end());
    return {us[us.size() / 2], us[std::min(us.size() - 1, us.size() * 99 / 100)], us.back()};
}

// Runs `step` `count` times, each timed on its own, in microseconds.
Spread timed(int count, const std::function<void()> &step)
{
    std::vector<double> us;
    QElapsedTimer clock;
    for (int i = 0; i < count; ++i) {
        clock.start();
        step();
        us.push_back(double(clock.nsecsElapsed()) / 1000);
    }
    return spreadOf(us);
}

void print(const char *what, const Spread &s)
{
    std::printf("%-52s median %9.1f us   p99 %9.1f us   max %9.1f us\n", what, s.median, s.p99,
                s.max);
}

std::shared_ptr<spelling::SpellChecker> englishChecker()
{
    std::shared_ptr<spelling::SpellChecker> checker =
        spelling::SpellChecker::forText(QStringLiteral("en"), QStringLiteral("en_US"));
    for (const QString &word : help::ownWords())
        checker->addWord(word);
    return checker;
}

// Types `count` keys of made-up words of 3 to 9 letters, a space after each, into the
// middle of the help text's longest paragraph (line 7), each key timed with the repaint it
// causes.
Spread typeInto(QPlainTextEdit *area, int count)
{
    area->setPlainText(help::helpText());
    QTextCursor cursor(area->document()->findBlockByNumber(6));
    cursor.movePosition(QTextCursor::NextCharacter, QTextCursor::MoveAnchor, 280);
    area->setTextCursor(cursor);
    QRandomGenerator random(17);
    int left = 0;
    return timed(count, [&] {
        Qt::Key key = Qt::Key_Space;
        if (left == 0) {
            left = 3 + int(random.bounded(7));
        } else {
            key = Qt::Key(Qt::Key_A + int(random.bounded(26)));
            --left;
        }
        QTest::keyClick(area, key);
        area->viewport()->repaint();
    });
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (!englishChecker()->hasDictionary()) {
        std::fprintf(stderr, "no en_US dictionary in %s: install hunspell-en-us\n",
                     qUtf8Printable(spelling::systemDictionaryFolder()));
        return 1;
    }

    print("load en_US and the help's own words", timed(20, [] { englishChecker(); }));

    // The whole text checked with every word asked of Hunspell (a new checker each time),
    // as when the window opens; then with the words remembered, as a rehighlight does.
    QTextDocument document(help::helpText());
    std::shared_ptr<spelling::SpellChecker> checker;
    std::vector<double> cold;
    QElapsedTimer clock;
    for (int i = 0; i < 30; ++i) {
        checker = englishChecker();
        clock.start();
        for (QTextBlock b = document.begin(); b.isValid(); b = b.next())
            checker->misspelt(b.text());
        cold.push_back(double(clock.nsecsElapsed()) / 1000);
    }
    print("check the help text, every word new", spreadOf(cold));
    {
        platform::SpellHighlighter check(&document, checker);
        print("rehighlight the help text", timed(200, [&] { check.rehighlight(); }));
        const QTextBlock longest = document.findBlockByNumber(6);
        print("rehighlight line 7 (556 characters)",
              timed(1000, [&] { check.rehighlightBlock(longest); }));
    }

    // Keystrokes in the real help window, shown, taking turns with and without the check
    // after a first round that warms the caches of fonts and glyphs.
    Help window;
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return 1;
    window.activateWindow();
    QPlainTextEdit *area = window.TextArea1;
    area->setFocus();
    auto *highlighter = area->document()->findChild<platform::SpellHighlighter *>();
    const int keys = 2000;
    typeInto(area, keys);
    for (int round = 0; round < 2; ++round) {
        highlighter->setDocument(nullptr);
        print("a keystroke and its repaint, no spelling check", typeInto(area, keys));
        highlighter->setDocument(area->document());
        print("a keystroke and its repaint, spelling checked", typeInto(area, keys));
    }
    return 0;
}
