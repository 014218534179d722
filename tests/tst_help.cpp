// The help window and Print Help, driven from the menus as a user does; the printed help is
// read back from a real PDF file with pdftotext.
#include "appfixture.h"
#include "platform/translations.h"
#include "windowlogic/helptext.h"
#include "windows/help.h"
#include "windows/helpprint.h"

#include <QAction>
#include <QFontMetricsF>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QtTest>

using namespace platform;

namespace {

// What pdftotext reads from a printed file: its pages, each split into the body and the footer.
struct PrintedPage
{
    QStringList body; // the text lines above the footer, blank lines left out
    int number = 0;   // from "page N"
    QString stamp;
};

// A Help window seen being shown, whichever instance it is.
class ShowWatcher : public QObject
{
public:
    bool helpShown = false;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && qobject_cast<Help *>(watched))
            helpShown = true;
        return false;
    }
};

QString pdfToText(const QString &pdf, const QStringList &options)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), options + QStringList{pdf, QStringLiteral("-")});
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return QStringLiteral("(pdftotext failed: %1)")
            .arg(QString::fromLocal8Bit(process.readAllStandardError()));
    return QString::fromUtf8(process.readAllStandardOutput());
}

QString simplified(QString text)
{
    return text.replace(QChar::Nbsp, u' ').simplified();
}

// The stretches of `block` drawn with a red spelling underline, as text.
QStringList underlinedInRed(const QTextBlock &block)
{
    QStringList words;
    for (const QTextLayout::FormatRange &range : block.layout()->formats()) {
        if (range.format.underlineStyle() == QTextCharFormat::SpellCheckUnderline &&
            range.format.underlineColor() == QColor(Qt::red))
            words << block.text().mid(range.start, range.length);
    }
    return words;
}

// The pixels of `image` that are plainly red: a spelling underline, since nothing else in
// the text area is.
int redPixels(const QImage &image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // The wave is drawn smoothed over the white: red, paler at its edges.
            count += c.red() > 200 && c.green() < 150 && c.blue() < 150 ? 1 : 0;
        }
    }
    return count;
}

int helpWindows()
{
    int count = 0;
    for (QWidget *window : QApplication::topLevelWidgets())
        count += qobject_cast<Help *>(window) ? 1 : 0;
    return count;
}

// The printer the print dialog gives in tests, for measuring the body font on it.
std::unique_ptr<QPrinter> pdfPrinter()
{
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    return printer;
}

QFont courierBold()
{
    QFont font(QStringLiteral("Courier"));
    font.setStyleHint(QFont::TypeWriter);
    font.setPointSizeF(10);
    font.setBold(true);
    return font;
}

// Lines of the body font that fit in a block 672 points high.
int linesPerPage()
{
    const auto printer = pdfPrinter();
    const qreal points =
        QFontMetricsF(courierBold(), printer.get()).height() * 72 / printer->resolution();
    return int(672 / points);
}

// Characters of the body font that fit in a line 492 points wide.
int charactersPerLine()
{
    const auto printer = pdfPrinter();
    const qreal points = QFontMetricsF(courierBold(), printer.get()).horizontalAdvance(u'x') * 72 /
                         printer->resolution();
    return int(492 / points);
}

// Pixels that differ by more than antialiasing does.
int clearlyDifferentPixels(const QImage &a, const QImage &b)
{
    if (a.size() != b.size())
        return -1;
    int count = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            const int difference = std::max(
                {qAbs(qRed(p) - qRed(q)), qAbs(qGreen(p) - qGreen(q)), qAbs(qBlue(p) - qBlue(q))});
            count += difference > 32 ? 1 : 0;
        }
    }
    return count;
}

QString numberedLines(int first, int last)
{
    QStringList lines;
    for (int i = first; i <= last; ++i)
        lines << QStringLiteral("line %1").arg(i);
    return lines.join(u'\n');
}

} // namespace

class TestHelp : public AppTest
{
    Q_OBJECT

public:
    TestHelp() : AppTest(Start::BeforeEachTest) {}

private:
    std::optional<QTemporaryDir> out;
    QDateTime before;
    QDateTime after;

    void setUp() override
    {
        out.emplace();
        QVERIFY(out->isValid());
    }

    void tearDown() override { out.reset(); }

    QString pdfPath() const { return out->filePath(QStringLiteral("help.pdf")); }

    Help *showHelp()
    {
        chooseMenuItem(f.w, QStringLiteral("HelpShow"));
        Help *help = shared<Help>();
        if (!QTest::qWaitForWindowExposed(help))
            qWarning("the help window was not exposed");
        return help;
    }

    // Chooses Print Help on `window`'s menu bar with the print dialog answered by a PDF file
    // (or cancelled), noting the time around it.
    void printFrom(QWidget *window, bool cancel = false)
    {
        script::queuePrinter(cancel ? QString() : pdfPath());
        before = QDateTime::currentDateTime();
        chooseMenuItem(window, QStringLiteral("FilePrintHelp"));
        after = QDateTime::currentDateTime();
        QCOMPARE(script::pending(), 0);
        deleteClosedWindows();
    }

    // The stamps the command may have put on its pages: those of every second it took.
    QStringList possibleStamps() const
    {
        QStringList stamps;
        for (QDateTime t = before.addMSecs(-before.time().msec()); t <= after; t = t.addSecs(1))
            stamps << help::pageStamp(t);
        return stamps;
    }

    QList<PrintedPage> printedPages() const
    {
        static const QRegularExpression footer(QStringLiteral(R"(^\s*page (\d+)\s+(\S.*?)\s*$)"));
        QList<PrintedPage> pages;
        QStringList texts = pdfToText(pdfPath(), {QStringLiteral("-layout")}).split(u'\f');
        // Every page ends with a form feed, the last one too.
        if (!texts.isEmpty() && texts.last().trimmed().isEmpty())
            texts.removeLast();
        for (const QString &text : std::as_const(texts)) {
            PrintedPage page;
            QStringList lines = text.split(u'\n');
            while (!lines.isEmpty() && lines.last().trimmed().isEmpty())
                lines.removeLast();
            const QRegularExpressionMatch match = footer.match(lines.value(lines.size() - 1));
            if (match.hasMatch()) {
                page.number = match.captured(1).toInt();
                page.stamp = match.captured(2);
                lines.removeLast();
            }
            for (const QString &line : std::as_const(lines))
                if (!line.trimmed().isEmpty())
                    page.body << line.trimmed().replace(QChar::Nbsp, u' ');
            pages << page;
        }
        return pages;
    }

    // The pages are numbered from 1 with one stamp of the time the command ran.
    void verifyFooters(const QList<PrintedPage> &pages)
    {
        QVERIFY(!pages.isEmpty());
        const QStringList stamps = possibleStamps();
        for (int i = 0; i < pages.size(); ++i) {
            QCOMPARE(pages.at(i).number, i + 1);
            QCOMPARE(pages.at(i).stamp, pages.first().stamp);
        }
        QVERIFY2(stamps.contains(pages.first().stamp),
                 qPrintable(pages.first().stamp + QStringLiteral(" is none of ") +
                            stamps.join(QStringLiteral(" | "))));
    }

    static QStringList bodyOf(const QList<PrintedPage> &pages)
    {
        QStringList body;
        for (const PrintedPage &page : pages)
            body << page.body;
        return body;
    }

private slots:
    void madeHiddenWithItsLook()
    {
        QPointer<Help> help = shared<Help>();
        QVERIFY(!help->isVisible());
        QCOMPARE(help->windowTitle(), QStringLiteral("Help"));
        QCOMPARE(help->contentWidth(), 500);
        QCOMPARE(help->contentHeight(), 537);
        const Qt::WindowFlags flags = help->windowFlags();
        QVERIFY(flags & Qt::WindowCloseButtonHint);
        QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
        QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));

        showHelp();
        QCOMPARE(shared<Help>(), help.data());
        QCOMPARE(help->contentWidth(), 500);
        QCOMPARE(help->contentHeight(), 537);
        // The user cannot resize it.
        QCOMPARE(help->minimumSize(), help->maximumSize());
        QCOMPARE(help->size(), help->minimumSize());
    }

    void menuBar_data()
    {
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<QStringList>("items"); // name|caption|shortcut, "-" for a separator
        QTest::newRow("File, Print Help only")
            << "FileMenu"
            << "&File" << true << QStringList{"FilePrintHelp|Print Help|Ctrl+P"};
        QTest::newRow("Edit") << "EditMenu"
                              << "&Edit" << true
                              << QStringList{"EditUndo|&Undo|Ctrl+Z",   "-",
                                             "EditCut|Cu&t|Ctrl+X",     "EditCopy|&Copy|Ctrl+C",
                                             "EditPaste|&Paste|Ctrl+V", "EditClear|Clear|"};
        QTest::newRow("untitled, About Quickleaf")
            << "Menu" << QString() << false << QStringList{"untitledAboutBox|About Quickleaf|"};
    }

    void menuBar()
    {
        QFETCH(QString, menu);
        QFETCH(QString, title);
        QFETCH(bool, shown);
        QFETCH(QStringList, items);
        Help *help = shared<Help>();
        QStringList order;
        for (QAction *m : help->menuBar()->actions())
            order << m->menu()->objectName();
        QCOMPARE(order, (QStringList{"FileMenu", "EditMenu", "Menu"}));
        QMenu *found = help->menuBar()->findChild<QMenu *>(menu);
        QVERIFY(found);
        QCOMPARE(found->title(), title);
        QCOMPARE(found->menuAction()->isVisible(), shown);
        QStringList shownItems;
        for (QAction *a : found->actions())
            shownItems << (a->isSeparator()
                               ? QStringLiteral("-")
                               : a->objectName() + u'|' + a->text() + u'|' +
                                     a->shortcut().toString(QKeySequence::PortableText));
        QCOMPARE(shownItems, items);
    }

    void textArea()
    {
        Help *help = showHelp();
        QPlainTextEdit *area = help->TextArea1;
        QCOMPARE(area->parentWidget(), help->content());
        QCOMPARE(area->geometry(), QRect(20, 17, 460, 500));
        QVERIFY(!area->isReadOnly());
        QCOMPARE(area->font(), QApplication::font(area));
        QCOMPARE(area->lineWrapMode(), QPlainTextEdit::WidgetWidth);
        QVERIFY(area->verticalScrollBar()->isVisible());
        QVERIFY(!area->horizontalScrollBar()->isVisible());
        QCOMPARE(area->horizontalScrollBar()->maximum(), 0);

        // Each line of the help text is a paragraph, no-break spaces and all.
        QTextDocument *document = area->document();
        QCOMPARE(document->blockCount(), 34);
        QCOMPARE(document->toRawText().replace(QChar::ParagraphSeparator, u'\r'), help::helpText());
        QCOMPARE(document->findBlockByNumber(24).text().left(6), QStringLiteral("     a"));
    }

    void typingAndTab()
    {
        Help *help = showHelp();
        QPlainTextEdit *area = help->TextArea1;
        help->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(help));
        area->setFocus();
        area->moveCursor(QTextCursor::Start);
        QTest::keyClick(area, Qt::Key_Tab);
        QTest::keyClick(area, Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(area->toPlainText(),
                 help::helpText().replace(u'\r', u'\n').replace(QChar::Nbsp, u' '));
        QTest::keyClicks(area, QStringLiteral("Hello. "));
        QVERIFY(area->toPlainText().startsWith(QStringLiteral("Hello. Quickleaf was")));
    }

    // The text is checked as it is typed: a misspelt word is underlined in red, a correct one
    // is not, and mending the word takes the underline away. The help text itself shows none.
    void misspeltWordsUnderlinedAsTyped()
    {
        Help *help = showHelp();
        QPlainTextEdit *area = help->TextArea1;
        QTextDocument *document = area->document();
        for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
            QVERIFY2(underlinedInRed(block).isEmpty(),
                     qPrintable(underlinedInRed(block).join(u' ') + QStringLiteral(" in ") +
                                block.text()));
        const auto viewport = [area] {
            area->viewport()->repaint();
            return area->viewport()->grab().toImage();
        };
        QCOMPARE(redPixels(viewport()), 0);

        help->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(help));
        area->setFocus();
        area->moveCursor(QTextCursor::Start);
        QTest::keyClicks(area, QStringLiteral("Teh speling is checked. "));
        const QTextBlock first = document->firstBlock();
        QCOMPARE(underlinedInRed(first), (QStringList{"Teh", "speling"}));
        for (const QTextLayout::FormatRange &range : first.layout()->formats())
            QVERIFY(range.start >= int(first.text().indexOf(u"checked")) + 7 ||
                    range.start + range.length <= int(first.text().indexOf(u"checked")));
        QVERIFY(redPixels(viewport()) > 20);

        // "speling" mended to "spelling" as a reader would: a letter typed into it.
        area->moveCursor(QTextCursor::Start);
        for (int i = 0; i < 7; ++i)
            QTest::keyClick(area, Qt::Key_Right);
        QTest::keyClicks(area, QStringLiteral("l"));
        QCOMPARE(document->firstBlock().text().left(17), QStringLiteral("Teh spelling is c"));
        QCOMPARE(underlinedInRed(document->firstBlock()), QStringList{"Teh"});
    }

    // The help text is checked with a dictionary of the language it is in, the program's,
    // and with none when no dictionary of that language is installed: English words would
    // mark every German one.
    void spellingFollowsTheTextsLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QStringList>("installed");
        QTest::addColumn<bool>("marked");

        const QStringList english = {"en_US"};
        QTest::newRow("German, only English installed") << "de" << english << false;
        QTest::newRow("French, only English installed") << "fr" << english << false;
        QTest::newRow("Spanish, only English installed") << "es" << english << false;
        QTest::newRow("German, with a German dictionary")
            << "de" << QStringList{"en_US", "de_DE"} << true;
        QTest::newRow("English, only a German dictionary") << "en" << QStringList{"de_DE"} << false;
        QTest::newRow("English, with the English dictionary") << "en" << english << false;
    }

    void spellingFollowsTheTextsLanguage()
    {
        QFETCH(QString, language);
        QFETCH(QStringList, installed);
        QFETCH(bool, marked);
        const QString english = QStringLiteral("/usr/share/hunspell/en_US");
        if (!QFile::exists(english + QStringLiteral(".dic")))
            QSKIP("Debian's hunspell-en-us is not installed");
        // The real English dictionary, and a German one of two words.
        QTemporaryDir dictionaries;
        for (const QString &name : installed) {
            const QString to = dictionaries.filePath(name);
            if (name == u"en_US") {
                QVERIFY(QFile::link(english + QStringLiteral(".aff"), to + QStringLiteral(".aff")));
                QVERIFY(QFile::link(english + QStringLiteral(".dic"), to + QStringLiteral(".dic")));
            } else {
                QVERIFY(writeFile(to + QStringLiteral(".aff"), "SET UTF-8\n"));
                QVERIFY(writeFile(to + QStringLiteral(".dic"), "2\nund\nder\n"));
            }
        }
        qputenv("DICPATH", QFile::encodeName(dictionaries.path()));
        const auto restore = qScopeGuard([] {
            qunsetenv("DICPATH");
            installTranslations(QStringLiteral("en"));
        });
        QCOMPARE(installTranslations(language), language != u"en");
        Help *help = showHelp();
        QStringList underlined;
        QTextDocument *document = help->TextArea1->document();
        for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
            underlined << underlinedInRed(block);
        if (!marked) {
            QCOMPARE(underlined, QStringList());
            return;
        }
        // Checked in German: the words the dictionary lacks, never the ones it has.
        QVERIFY2(underlined.size() > 50, qPrintable(underlined.join(u' ')));
        QVERIFY(!underlined.contains(QStringLiteral("und")));
        QVERIFY(!underlined.contains(QStringLiteral("Quickleaf")));
    }

    void selectionHiddenWithoutFocus()
    {
        Help *help = showHelp();
        QPlainTextEdit *area = help->TextArea1;
        help->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(help));
        // A cursor that does not blink is drawn the same in every grab.
        const int flashTime = QApplication::cursorFlashTime();
        QApplication::setCursorFlashTime(0);
        const auto restore =
            qScopeGuard([flashTime] { QApplication::setCursorFlashTime(flashTime); });
        const auto grab = [area](bool selectAll) {
            // The cursor ends at the end either way, so the text is scrolled the same.
            QTextCursor cursor(area->document());
            cursor.movePosition(QTextCursor::End,
                                selectAll ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor);
            area->setTextCursor(cursor);
            area->viewport()->repaint();
            return area->viewport()->grab().toImage();
        };

        area->setFocus();
        QVERIFY(area->hasFocus());
        QVERIFY(clearlyDifferentPixels(grab(true), grab(false)) > 1000);
        area->clearFocus();
        QVERIFY(!area->hasFocus());
        // Selected text drawn over itself may shade a few edge pixels, and no more.
        QCOMPARE(clearlyDifferentPixels(grab(true), grab(false)), 0);
    }

    // The help window's own handler takes Print Help and ends the routing there: the
    // application's handler would open a second print dialog.
    void helpWindowHandlesPrintHelpItself()
    {
        QPointer<Help> help = showHelp();
        QVERIFY(CommandRouter::instance().hasWindowHandler(help, QStringLiteral("FilePrintHelp")));
        script::queuePrinter(QString());
        QCOMPARE(CommandRouter::instance().dispatch(help, QStringLiteral("FilePrintHelp")),
                 CommandRouter::Route::Window);
        QCOMPARE(script::printDialogs(), 1);
        deleteClosedWindows();
        QVERIFY(!help);
    }

    void showHelpTwiceGivesOneWindow()
    {
        Help *first = showHelp();
        f.w->activateWindow();
        Help *second = showHelp();
        QCOMPARE(second, first);
        QCOMPARE(helpWindows(), 1);
        QVERIFY(first->isVisible());
    }

    void reopenedWindowHasTheInitialText()
    {
        QPointer<Help> help = showHelp();
        help->TextArea1->setPlainText(QStringLiteral("edited"));
        help->close();
        deleteClosedWindows();
        QVERIFY(!help);
        QCOMPARE(showHelp()->TextArea1->document()->blockCount(), 34);
        QCOMPARE(shared<Help>()->TextArea1->document()->toRawText().replace(
                     QChar::ParagraphSeparator, u'\r'),
                 help::helpText());
    }

    // Where Print Help is chosen and what the help window holds then; either way the help
    // window is gone afterwards.
    void printing_data()
    {
        QTest::addColumn<QString>("from"); // whose menu bar: "main" or "help"
        QTest::addColumn<bool>("helpOpen");
        QTest::addColumn<QString>("edit"); // the help window's new text; null for none
        QTest::addColumn<bool>("cancel");

        QTest::newRow("main window, help not open: the initial text, never shown")
            << "main" << false << QString() << false;
        QTest::newRow("main window, help open behind: the edited text")
            << "main" << true << "Edited help text." << false;
        QTest::newRow("main window, help open behind, unedited")
            << "main" << true << QString() << false;
        QTest::newRow("help window's own menu: the edited text")
            << "help" << true << "Edited in the help window." << false;
        QTest::newRow("cancelled from the main window, help not open")
            << "main" << false << QString() << true;
        QTest::newRow("cancelled from the main window, help open behind")
            << "main" << true << "Not printed." << true;
        QTest::newRow("cancelled from the help window") << "help" << true << QString() << true;
    }

    void printing()
    {
        QFETCH(QString, from);
        QFETCH(bool, helpOpen);
        QFETCH(QString, edit);
        QFETCH(bool, cancel);

        ShowWatcher watcher;
        QPointer<Help> help;
        if (helpOpen) {
            help = showHelp();
            if (!edit.isNull()) {
                help->TextArea1->selectAll();
                QTest::keyClicks(help->TextArea1, edit);
            }
        }
        QWidget *window = f.w;
        if (from == QLatin1String("help"))
            window = help;
        else
            f.w->activateWindow();
        qApp->installEventFilter(&watcher);
        printFrom(window, cancel);
        qApp->removeEventFilter(&watcher);

        QCOMPARE(script::printDialogs(), 1);
        QCOMPARE(script::messages(), QStringList());
        QVERIFY(!help);
        QCOMPARE(helpWindows(), 0);
        QVERIFY(!watcher.helpShown);
        QVERIFY(f.w->isVisible());
        if (cancel) {
            QVERIFY(!QFile::exists(pdfPath()));
            return;
        }
        const QList<PrintedPage> pages = printedPages();
        verifyFooters(pages);
        const QString expected = edit.isNull() ? help::helpText() : edit;
        QCOMPARE(simplified(bodyOf(pages).join(u' ')), simplified(expected));
    }

    void helpTextPages()
    {
        printFrom(f.w);
        const QList<PrintedPage> pages = printedPages();
        verifyFooters(pages);
        // The help text takes more than a page, so it is broken into blocks.
        QVERIFY(pages.size() >= 2);
        for (const PrintedPage &page : pages) {
            QVERIFY(!page.body.isEmpty());
            QVERIFY(page.body.size() <= linesPerPage());
        }
        // Nothing lost or doubled at a page break, and in order.
        QCOMPARE(simplified(bodyOf(pages).join(u' ')), simplified(help::helpText()));
        QVERIFY(pages.first().body.first().startsWith(QStringLiteral("Quickleaf was developed")));
        QCOMPARE(pages.last().body.last(),
                 QStringLiteral("Enjoy practicing your speed reading skills."));
        // The help text's indented steps keep their indent.
        const QString text = pdfToText(pdfPath(), {QStringLiteral("-layout")});
        QVERIFY(text.contains(QStringLiteral("     a. Find the text")));
    }

    void emptyTextPrintsOnePageWithTheFooter()
    {
        Help *help = showHelp();
        help->TextArea1->setFocus();
        help->TextArea1->selectAll();
        QTest::keyClick(help->TextArea1, Qt::Key_Delete);
        QVERIFY(help->TextArea1->document()->isEmpty());
        printFrom(help);
        const QList<PrintedPage> pages = printedPages();
        QCOMPARE(pages.size(), 1);
        verifyFooters(pages);
        QCOMPARE(pages.first().body, QStringList());
    }

    // Pages hold whole lines, as many as fit 672 points; a page break comes only before
    // more text.
    void pageBreaks_data()
    {
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("pages");
        const int perPage = linesPerPage();
        QTest::newRow("one line") << 1 << 1;
        QTest::newRow("exactly one page") << perPage << 1;
        QTest::newRow("one line more than a page") << perPage + 1 << 2;
        QTest::newRow("exactly three pages") << 3 * perPage << 3;
        QTest::newRow("one line more than three pages") << 3 * perPage + 1 << 4;
    }

    void pageBreaks()
    {
        QFETCH(int, lines);
        QFETCH(int, pages);
        const int perPage = linesPerPage();
        // Sanity: a 10-point Courier takes 10 to 17 points a line.
        QVERIFY2(perPage >= 40 && perPage <= 67, qPrintable(QString::number(perPage)));
        Help *help = showHelp();
        help->TextArea1->setPlainText(numberedLines(1, lines));
        printFrom(help);
        const QList<PrintedPage> printed = printedPages();
        QCOMPARE(printed.size(), pages);
        verifyFooters(printed);
        for (int p = 0; p < pages; ++p) {
            const int first = p * perPage + 1;
            const int last = std::min(lines, first + perPage - 1);
            QCOMPARE(printed.at(p).body, numberedLines(first, last).split(u'\n'));
        }
    }

    // Lines break at spaces, not at no-break spaces, and a word too long for a line anywhere.
    void wrapping_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("printed");
        const int width = charactersPerLine();
        // Sanity: Courier 10 points is about 6 points a character.
        QVERIFY2(width >= 78 && width <= 82, qPrintable(QString::number(width)));
        const QString filler = QString(width - 5, u'a');
        QTest::newRow("at an ordinary space") << filler + QStringLiteral(" bb cc")
                                              << QStringList{filler + QStringLiteral(" bb"), "cc"};
        QTest::newRow("not at a no-break space")
            << filler + QStringLiteral(" bb\u00A0cc") << QStringList{filler, "bb cc"};
        const QString word = QString(width, u'w') + QString(width, u'x') + QStringLiteral("yz");
        QTest::newRow("a word longer than a line, anywhere")
            << word << QStringList{QString(width, u'w'), QString(width, u'x'), "yz"};
        QTest::newRow("a line that just fits")
            << QString(width, u'f') << QStringList{QString(width, u'f')};
    }

    void wrapping()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, printed);
        // Printed from behind the main window, so the text goes from the window to the page.
        Help *help = showHelp();
        help->TextArea1->setPlainText(text);
        f.w->activateWindow();
        printFrom(f.w);
        const QList<PrintedPage> pages = printedPages();
        QCOMPARE(pages.size(), 1);
        QCOMPARE(pages.first().body, printed);
    }

    // Each line end starts a new line, a carriage return with its line feed being one line
    // end; an empty paragraph takes a line of its own.
    void lineEnds_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("secondLine"); // the line "second" is printed on, from 0

        QTest::newRow("line feed") << QStringLiteral("first\nsecond") << 1;
        QTest::newRow("carriage return") << QStringLiteral("first\rsecond") << 1;
        QTest::newRow("carriage return and line feed") << QStringLiteral("first\r\nsecond") << 1;
        QTest::newRow("paragraph separator") << QStringLiteral("first\u2029second") << 1;
        QTest::newRow("line separator") << QStringLiteral("first\u2028second") << 1;
        QTest::newRow("line feed, then carriage return: two")
            << QStringLiteral("first\n\rsecond") << 2;
        QTest::newRow("carriage return, then a pair: two")
            << QStringLiteral("first\r\r\nsecond") << 2;
        QTest::newRow("two pairs") << QStringLiteral("first\r\n\r\nsecond") << 2;
    }

    void lineEnds()
    {
        QFETCH(QString, text);
        QFETCH(int, secondLine);
        const std::unique_ptr<QPrinter> printer = pdfPrinter();
        printer->setOutputFileName(pdfPath());
        QCOMPARE(help::printHelpText(*printer, text, QStringLiteral("stamp")), 1);

        const QString html = pdfToText(pdfPath(), {QStringLiteral("-bbox")});
        static const QRegularExpression wordTop(
            QStringLiteral(R"re(<word xMin="[\d.]+" yMin="([\d.]+)"[^>]*>([^<]*)</word>)re"));
        QHash<QString, qreal> tops;
        for (const QRegularExpressionMatch &m : wordTop.globalMatch(html))
            tops.insert(m.captured(2), m.captured(1).toDouble());
        QVERIFY2(tops.contains(QStringLiteral("first")) && tops.contains(QStringLiteral("second")),
                 qPrintable(html.left(2000)));
        const qreal lineHeight =
            QFontMetricsF(courierBold(), printer.get()).height() * 72 / printer->resolution();
        const qreal lines =
            (tops.value(QStringLiteral("second")) - tops.value(QStringLiteral("first"))) /
            lineHeight;
        QVERIFY2(qAbs(lines - secondLine) < 0.25, qPrintable(QString::number(lines)));
    }

    // Where the text and the footer go on the page, in points.
    void positions()
    {
        printFrom(f.w);
        const QString html =
            pdfToText(pdfPath(), {QStringLiteral("-bbox"), QStringLiteral("-f"),
                                  QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1")});
        static const QRegularExpression wordBox(QStringLiteral(
            R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
        QList<QRectF> boxes;
        QStringList words;
        for (const QRegularExpressionMatch &m : wordBox.globalMatch(html)) {
            boxes << QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                            QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()));
            words << m.captured(5);
        }
        const qsizetype page = words.lastIndexOf(QStringLiteral("page"));
        QVERIFY2(page > 0, qPrintable(html.left(2000)));
        const QRectF body = boxes.first();
        QCOMPARE(words.first(), QStringLiteral("Quickleaf"));
        // The text starts at x 36, "page" at x 40 and the stamp at x 100.
        QCOMPARE(qRound(boxes.at(page).left() - body.left()), 4);
        QCOMPARE(qRound(boxes.at(page + 2).left() - body.left()), 64);
        // The footer's baseline is 684 points below the text's top; nothing is below it.
        const qreal footerBottom = boxes.at(page).bottom();
        QVERIFY2(qAbs(footerBottom - body.top() - 684) < 6,
                 qPrintable(QString::number(footerBottom - body.top())));
        for (qsizetype i = 0; i < page; ++i)
            QVERIFY(boxes.at(i).bottom() < boxes.at(page).top());
    }
};

QTEST_MAIN(TestHelp)
#include "tst_help.moc"
