// The spelling check below the windows: which stretches of a line are words worth checking,
// which dictionary serves which language, and the checker over the real en_US dictionary
// and small hand-made ones.
#include "spelling/spellchecker.h"
#include "spelling/words.h"
#include "testfiles.h"
#include "windowlogic/helptext.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace spelling;

namespace {

// Turns spans, given as start and length in UTF-16 units of the line, into the words they cover,
// so results compare as text.
QStringList textsOf(const QString &line, const QList<Span> &spans)
{
    QStringList texts;
    for (const Span &span : spans)
        texts << line.mid(span.start, span.length);
    return texts;
}

// The real dictionary the tests check with: Debian's hunspell-en-us.
std::unique_ptr<SpellChecker> englishChecker()
{
    auto checker =
        std::make_unique<SpellChecker>(systemDictionaryFolder(), QStringLiteral("en_US"));
    // qFatal ends the whole run when the dictionary is missing, so the English tests cannot pass
    // without checking anything.
    if (!checker->hasDictionary())
        qFatal("No en_US dictionary in %s: install hunspell-en-us (scripts/setup.sh)",
               qUtf8Printable(systemDictionaryFolder()));
    return checker;
}

} // namespace

class TestSpelling : public QObject
{
    Q_OBJECT

private slots:
    void wordsToCheck_data();
    void wordsToCheck();
    void chooseDictionary_data();
    void chooseDictionary();
    void installedDictionaries();
    void englishWords_data();
    void englishWords();
    void misspeltWordsOfALine_data();
    void misspeltWordsOfALine();
    void addedWordPassesThoughAskedBefore();
    void helpTextWithItsOwnWordsIsSpeltRight();
    void noDictionary_data();
    void noDictionary();
    void latin1Dictionary();
    void forText();
};

void TestSpelling::wordsToCheck_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QStringList>("words");

    QTest::newRow("plain words") << "Quickleaf was developed"
                                 << QStringList{"Quickleaf", "was", "developed"};
    QTest::newRow("punctuation around words")
        << "\"Pause\" (button), key: pause." << QStringList{"Pause", "button", "key", "pause"};
    QTest::newRow("apostrophes inside a word are kept, around it dropped")
        << QStringLiteral("don't reader\u2019s 'quoted' readers'")
        << QStringList{"don't", QStringLiteral("reader\u2019s"), "quoted", "readers"};
    // Numbers are skipped, and so is any word with a digit in it, such as 4th, x86 or mp3.
    QTest::newRow("numbers and words joined to them")
        << "50 to 1500 words, the 4th x86 mp3 2nd" << QStringList{"to", "words", "the"};
    QTest::newRow("numbers joined by hyphens") << "us-ascii, not iso-8859-1 or a 1500-word text"
                                               << QStringList{"us", "ascii", "not", "or", "text"};
    QTest::newRow("a suffix after a dot")
        << "with \".txt\" suffix" << QStringList{"with", "suffix"};
    QTest::newRow("identifiers with underscores")
        << "Main_Page and snake_case" << QStringList{"and"};
    // Words in capitals only, such as UTF and PDF, are skipped; a word with only an initial
    // capital is checked.
    QTest::newRow("capitals only") << "plain text Unicode (UTF-8) and PDF files"
                                   << QStringList{"plain", "text", "Unicode", "and", "files"};
    QTest::newRow("one-letter words")
        << "     a. Find the text I want" << QStringList{"Find", "the", "text", "want"};
    QTest::newRow("web address in brackets")
        << "Gutenberg (https://www.gutenberg.org/wiki/Main_Page) is"
        << QStringList{"Gutenberg", "is"};
    QTest::newRow("www and mail addresses")
        << "see www.exmaple.org or autor@exmaple.org now" << QStringList{"see", "or", "now"};
    QTest::newRow("dotted names") << "save as bok.txt, e.g. this"
                                  << QStringList{"save", "as", "this"};
    // A dot followed by spaces ends a sentence; only a dot between letters, as in bok.txt or e.g.,
    // makes a dotted name that is skipped.
    QTest::newRow("a full stop before the next word is no dotted name")
        << "end.  Next" << QStringList{"end", "Next"};
    QTest::newRow("hyphens part words")
        << "us-ascii self-test" << QStringList{"us", "ascii", "self", "test"};
    QTest::newRow("slash parts words") << "Return/Enter" << QStringList{"Return", "Enter"};
    QTest::newRow("no-break space parts words")
        << QStringLiteral("on\u00a0the") << QStringList{"on", "the"};
    QTest::newRow("combining marks stay in the word")
        << QStringLiteral("cafe\u0301 na\u00efve")
        << QStringList{QStringLiteral("cafe\u0301"), QStringLiteral("na\u00efve")};
    // The two letters each take a surrogate pair, and the span covers all four units; x and y are
    // dropped as single letters.
    QTest::newRow("letters beyond the first plane")
        << QStringLiteral("x \U0001D41A\U0001D41B y")
        << QStringList{QStringLiteral("\U0001D41A\U0001D41B")};
    QTest::newRow("empty line") << "" << QStringList{};
    QTest::newRow("spaces only") << "   \t " << QStringList{};
}

void TestSpelling::wordsToCheck()
{
    QFETCH(QString, line);
    QFETCH(QStringList, words);
    QCOMPARE(textsOf(line, spelling::wordsToCheck(line)), words);
}

// The rows go from the closest match to none: the text's own variant, the reader's variant of the
// same language, the language's main country, a bare language code, then any other country. No row
// picks a dictionary of another language, so such cases give an empty name.
void TestSpelling::chooseDictionary_data()
{
    QTest::addColumn<QStringList>("installed");
    QTest::addColumn<QString>("language"); // the text's
    QTest::addColumn<QString>("locale");   // the reader's
    QTest::addColumn<QString>("chosen");

    const QStringList english = {"en_US"};
    // clang-format off
    QTest::newRow("German text, German reader")         << QStringList{"de_DE", "en_US"} << "de" << "de_DE" << "de_DE";
    QTest::newRow("the reader's own variant")            << QStringList{"de_AT", "de_DE"} << "de" << "de_AT" << "de_AT";
    QTest::newRow("the language's own country")          << QStringList{"de_AT", "de_DE", "en_US"} << "de" << "de_CH" << "de_DE";
    QTest::newRow("the language without a country")      << QStringList{"de", "en_US"} << "de" << "de_DE" << "de";
    QTest::newRow("another country of the language")     << QStringList{"de_AT", "en_US"} << "de" << "de_CH" << "de_AT";
    QTest::newRow("German text, only English installed") << english << "de" << "de_DE" << "";
    QTest::newRow("French text, only English installed") << english << "fr" << "fr_FR" << "";
    QTest::newRow("Spanish text, only English installed") << english << "es" << "es_MX" << "";
    QTest::newRow("Spanish text, a Mexican reader")      << QStringList{"es_ES", "es_MX"} << "es" << "es_MX" << "es_MX";
    QTest::newRow("French text, a Canadian dictionary")  << QStringList{"en_US", "fr_CA"} << "fr" << "fr_FR" << "fr_CA";
    QTest::newRow("English text, a British reader")      << QStringList{"en_GB", "en_US"} << "en" << "en_GB" << "en_GB";
    QTest::newRow("English text, British without its own") << english << "en" << "en_GB" << "en_US";
    QTest::newRow("English text, American first")        << QStringList{"en_AU", "en_US"} << "en" << "de_DE" << "en_US";
    QTest::newRow("English text for a reader of an untranslated language")
        << QStringList{"en_US", "nb_NO"} << "en" << "nb_NO" << "en_US";
    QTest::newRow("English text for a German reader")    << QStringList{"de_DE", "en_US"} << "en" << "de_DE" << "en_US";
    // The C locale names no language, so English text falls back to en_US.
    QTest::newRow("English text, the C locale")          << english << "en" << "C" << "en_US";
    QTest::newRow("English text, only another variant")  << QStringList{"de_DE", "en_GB"} << "en" << "C" << "en_GB";
    QTest::newRow("the text's own variant")              << QStringList{"de_CH", "de_DE"} << "de_CH" << "de_DE" << "de_CH";
    // With no language given, nothing is chosen even though en_US is installed.
    QTest::newRow("no language")                         << english << "" << "en_US" << "";
    QTest::newRow("none installed")                      << QStringList{} << "en" << "en_US" << "";
    // clang-format on
}

void TestSpelling::chooseDictionary()
{
    QFETCH(QStringList, installed);
    QFETCH(QString, language);
    QFETCH(QString, locale);
    QFETCH(QString, chosen);
    QCOMPARE(spelling::chooseDictionary(installed, language, locale), chosen);
}

void TestSpelling::installedDictionaries()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    for (const char *name : {"en_US.aff", "en_US.dic", "de_DE.aff", "fr_FR.dic", "da_DK.aff",
                             "da_DK.dic", "readme.txt"})
        QVERIFY(writeFile(dir.filePath(QString::fromUtf8(name)), "x"));
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("nl_NL.aff")));
    QVERIFY(writeFile(dir.filePath(QStringLiteral("nl_NL.dic")), "x"));
    // Only names with both an .aff and a .dic file count: de_DE lacks its .dic, fr_FR its .aff,
    // nl_NL.aff is a folder, and readme.txt is ignored. The result is in alphabetical order.
    QCOMPARE(spelling::installedDictionaries(dir.path()), (QStringList{"da_DK", "en_US"}));
    // A folder that does not exist gives an empty list, not an error.
    QCOMPARE(spelling::installedDictionaries(dir.filePath(QStringLiteral("missing"))),
             QStringList{});
}

void TestSpelling::englishWords_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<bool>("correct");

    QTest::newRow("a word") << "developed" << true;
    QTest::newRow("capitalised") << "Reading" << true;
    QTest::newRow("in capitals") << "READING" << true;
    QTest::newRow("a contraction") << "don't" << true;
    QTest::newRow("a possessive") << "reader's" << true;
    QTest::newRow("a typographic apostrophe") << QStringLiteral("reader\u2019s") << true;
    QTest::newRow("letters swapped") << "recieve" << false;
    QTest::newRow("a letter missing") << "speling" << false;
    QTest::newRow("the program's name") << "Quickleaf" << false;
    QTest::newRow("a word of another language") << QStringLiteral("Stra\u00dfe") << false;
}

void TestSpelling::englishWords()
{
    QFETCH(QString, word);
    QFETCH(bool, correct);
    const std::unique_ptr<SpellChecker> checker = englishChecker();
    // The second call is answered from what the checker remembered, and it must match the first.
    QCOMPARE(checker->isCorrect(word), correct);
    // Asked again, the remembered answer is the same.
    QCOMPARE(checker->isCorrect(word), correct);
}

void TestSpelling::misspeltWordsOfALine_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QStringList>("misspelt");

    QTest::newRow("two misspellings among good words")
        << "Teh reader's speling is fine." << QStringList{"Teh", "speling"};
    QTest::newRow("a misspelling twice")
        << "recieve and recieve" << QStringList{"recieve", "recieve"};
    // Addresses, numbers and capitals are never checked, so the misspellings inside them are not
    // reported either.
    QTest::newRow("addresses, numbers and capitals pass")
        << "See https://www.gutenberg.org/wikki, autor@exmaple.org, 42nd, x86, UTF-8 and QWERTZ."
        << QStringList{};
    QTest::newRow("the help text's first line")
        << "Quickleaf was developed to help you practice speed reading at speeds from 50 to "
           "1500 words per minute using plain text Unicode (UTF-8) encoded files."
        << QStringList{"Quickleaf"};
}

void TestSpelling::misspeltWordsOfALine()
{
    QFETCH(QString, line);
    QFETCH(QStringList, misspelt);
    QCOMPARE(textsOf(line, englishChecker()->misspelt(line)), misspelt);
}

void TestSpelling::addedWordPassesThoughAskedBefore()
{
    const std::unique_ptr<SpellChecker> checker = englishChecker();
    // This first call stores a wrong answer; addWord must replace that remembered answer, not only
    // add the word to the dictionary.
    QVERIFY(!checker->isCorrect(u"Quickleaf"));
    checker->addWord(QStringLiteral("Quickleaf"));
    QVERIFY(checker->isCorrect(u"Quickleaf"));
    QVERIFY(checker->misspelt(u"Quickleaf leads the eye").isEmpty());
}

// The program's own help shows no misspelling until the reader makes one.
void TestSpelling::helpTextWithItsOwnWordsIsSpeltRight()
{
    const std::unique_ptr<SpellChecker> checker = englishChecker();
    for (const QString &word : help::ownWords()) {
        // Every own word must really be unknown to the dictionary, so the list holds no word that
        // needs no adding.
        QVERIFY2(!checker->isCorrect(word), qPrintable(word + QStringLiteral(" needs no adding")));
        checker->addWord(word);
    }
    QStringList misspelt;
    // The help text separates its lines with carriage returns.
    for (const QString &line : help::helpText().split(u'\r'))
        misspelt << textsOf(line, checker->misspelt(line));
    QCOMPARE(misspelt, QStringList{});
}

void TestSpelling::noDictionary_data()
{
    QTest::addColumn<QByteArray>("aff"); // empty: no files at all
    QTest::addColumn<QByteArray>("dic");

    QTest::newRow("no files") << QByteArray() << QByteArray();
    // A dictionary in KOI8-R loads as no dictionary at all.
    QTest::newRow("an encoding the checker cannot write")
        << QByteArray("SET KOI8-R\n") << QByteArray("1\n\xc4\xc1\n");
}

// Without a usable dictionary nothing is marked, and nothing is said about it.
void TestSpelling::noDictionary()
{
    QFETCH(QByteArray, aff);
    QFETCH(QByteArray, dic);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    if (!aff.isEmpty()) {
        QVERIFY(writeFile(dir.filePath(QStringLiteral("xx_XX.aff")), aff));
        QVERIFY(writeFile(dir.filePath(QStringLiteral("xx_XX.dic")), dic));
    }
    // Any warning at all, matched by ".*", fails the test, so a missing or unusable dictionary
    // must go unreported.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    const SpellChecker checker(dir.path(), QStringLiteral("xx_XX"));
    QVERIFY(!checker.hasDictionary());
    QCOMPARE(checker.dictionary(), QString());
    // Without a dictionary, every word counts as correct.
    QVERIFY(checker.isCorrect(u"speling"));
    QVERIFY(checker.misspelt(u"Teh speling").isEmpty());

    // A default-constructed checker behaves the same way.
    const SpellChecker none;
    QVERIFY(!none.hasDictionary());
    QVERIFY(none.misspelt(u"Teh speling").isEmpty());
}

// An older dictionary in ISO 8859-1: its words are found, and a word it cannot hold passes.
void TestSpelling::latin1Dictionary()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(writeFile(dir.filePath(QStringLiteral("xx_XX.aff")), "SET ISO8859-1\n"));
    // The word list is written in ISO 8859-1 bytes, as the SET line in the .aff file declares.
    QVERIFY(writeFile(dir.filePath(QStringLiteral("xx_XX.dic")), "2\ncaf\xe9\nna\xefve\n"));
    const SpellChecker checker(dir.path(), QStringLiteral("xx_XX"));
    QVERIFY(checker.hasDictionary());
    QCOMPARE(checker.dictionary(), QStringLiteral("xx_XX"));
    // The Japanese word cannot be written in ISO 8859-1, so it passes; cafe without its accent is
    // not in the list and is reported.
    const QString line = QStringLiteral("caf\u00e9 na\u00efve cafe \u65e5\u672c\u8a9e");
    QCOMPARE(textsOf(line, checker.misspelt(line)), QStringList{"cafe"});
}

void TestSpelling::forText()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    for (const char *name : {"en_US", "de_DE"}) {
        QVERIFY(writeFile(dir.filePath(QString::fromUtf8(name) + QStringLiteral(".aff")),
                          "SET UTF-8\n"));
        QVERIFY(
            writeFile(dir.filePath(QString::fromUtf8(name) + QStringLiteral(".dic")), "1\nwort\n"));
    }
    // No de_AT dictionary is installed, so a de_AT reader gets de_DE for German text.
    QCOMPARE(SpellChecker::forText(QStringLiteral("de"), QStringLiteral("de_AT"), dir.path())
                 ->dictionary(),
             QStringLiteral("de_DE"));
    QCOMPARE(
        SpellChecker::forText(QStringLiteral("en"), QStringLiteral("C"), dir.path())->dictionary(),
        QStringLiteral("en_US"));
    // No dictionary of the text's language: every word passes.
    const std::unique_ptr<SpellChecker> french =
        SpellChecker::forText(QStringLiteral("fr"), QStringLiteral("fr_FR"), dir.path());
    QVERIFY(!french->hasDictionary());
    QCOMPARE(french->misspelt(QStringLiteral("Lisez vite")), QList<spelling::Span>());
    QVERIFY(!SpellChecker::forText(QStringLiteral("de"), QStringLiteral("de_DE"),
                                   dir.filePath(QStringLiteral("none")))
                 ->hasDictionary());
    // Hunspell's own DICPATH says where they are.
    const QByteArray before = qgetenv("DICPATH");
    // DICPATH holds folders separated by colons, and the first one is taken as the dictionary
    // folder.
    qputenv("DICPATH", QFile::encodeName(dir.path()) + ":/elsewhere");
    QCOMPARE(spelling::systemDictionaryFolder(), dir.path());
    QCOMPARE(SpellChecker::forText(QStringLiteral("de"), QStringLiteral("de_DE"))->dictionary(),
             QStringLiteral("de_DE"));
    // Unset, the folder falls back to /usr/share/hunspell.
    qunsetenv("DICPATH");
    QCOMPARE(spelling::systemDictionaryFolder(), QStringLiteral("/usr/share/hunspell"));
    // qgetenv returns a null array for an unset variable, which keeps unset apart from set to
    // empty when the old value is restored.
    if (!before.isNull())
        qputenv("DICPATH", before);
}

QTEST_GUILESS_MAIN(TestSpelling)
#include "tst_spelling.moc"
