/*
 * Picks a Hunspell dictionary for a text's language and answers whether words are spelt right.
 * forText() lists the folder's dictionaries, chooseDictionary() picks a name, and the constructor
 * keeps the Hunspell object only when both files open and the encoding is UTF-8 or ISO 8859-1.
 * isCorrect() converts each word to that encoding and caches the answer by word; addWord() teaches
 * Hunspell a word and drops its cached answer; misspelt() runs isCorrect() over the spans
 * wordsToCheck() gives.
 */
#include "spelling/spellchecker.h"

#include "platform/logging.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <hunspell.hxx>

#include <algorithm>
#include <optional>
#include <string>

namespace spelling {

namespace {

// A word the dictionary's encoding cannot hold is no word of its language: it passes.
std::optional<std::string> encoded(QStringView word, bool latin1)
{
    if (!latin1)
        return word.toUtf8().toStdString();
    for (QChar c : word) {
        // A unit above 0xFF, such as U+0142, has no Latin-1 byte, so the word gets no encoding and
        // isCorrect() takes it as correct.
        if (c.unicode() > 0xff)
            return std::nullopt;
    }
    return word.toLatin1().toStdString();
}

} // namespace

QString systemDictionaryFolder()
{
    // Only the text before the first colon is kept: "/a:/b" gives "/a"; an unset or empty DICPATH
    // gives the default folder.
    const QString path = qEnvironmentVariable("DICPATH").section(u':', 0, 0);
    return path.isEmpty() ? QStringLiteral("/usr/share/hunspell") : path;
}

QStringList installedDictionaries(const QString &folder)
{
    QStringList names;
    const QDir dir(folder);
    for (const QFileInfo &aff : dir.entryInfoList({QStringLiteral("*.aff")}, QDir::Files)) {
        // completeBaseName() keeps all before the last dot, so "en_US.aff" gives "en_US", which
        // counts only with an "en_US.dic" beside it.
        const QString name = aff.completeBaseName();
        if (QFileInfo(dir.filePath(name + QStringLiteral(".dic"))).isFile())
            names << name;
    }
    names.sort();
    return names;
}

QString chooseDictionary(const QStringList &installed, const QString &language,
                         const QString &locale)
{
    // "de_CH" gives "de"; an empty language, or one that starts with '_', has no dictionary.
    const QString base = language.section(u'_', 0, 0);
    if (base.isEmpty())
        return {};
    // The variant the text is in where it says, else the reader's.
    QStringList wanted{language};
    // For language "en" and locale "en_GB" the order tried is en, en_GB, en, en_US; for "de_CH"
    // read in "fr_FR" it is de_CH, de, de_DE.
    if (locale.section(u'_', 0, 0) == base)
        wanted << locale;
    wanted << base;
    // The program was written in American English.
    wanted << (base == u"en" ? QStringLiteral("en_US") : base + u'_' + base.toUpper());
    for (const QString &name : std::as_const(wanted)) {
        if (installed.contains(name))
            return name;
    }
    const QString prefix = base + u'_';
    // The first match in `installed`'s own order, which installedDictionaries() sorts by name.
    const auto same = std::find_if(installed.begin(), installed.end(),
                                   [&](const QString &name) { return name.startsWith(prefix); });
    return same != installed.end() ? *same : QString();
}

SpellChecker::SpellChecker() = default;

SpellChecker::SpellChecker(const QString &folder, const QString &name)
{
    if (name.isEmpty()) {
        qCInfo(platform::lcSpelling, "No spelling dictionary in %s", qUtf8Printable(folder));
        return;
    }
    const QDir dir(folder);
    const QString aff = dir.filePath(name + QStringLiteral(".aff"));
    const QString dic = dir.filePath(name + QStringLiteral(".dic"));
    // Hunspell makes an empty dictionary of files it cannot open, which would take every
    // word for misspelt: they are tried first.
    for (const QString &path : {aff, dic}) {
        QFile file(path);
        // Both files must exist and open here, so Hunspell is never built from a file it cannot
        // read.
        if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) {
            qCInfo(platform::lcSpelling, "No spelling dictionary %s", qUtf8Printable(path));
            return;
        }
    }
    auto hunspell = std::make_unique<Hunspell>(QFile::encodeName(aff).constData(),
                                               QFile::encodeName(dic).constData());
    // Upper-cased so that "iso8859-1" and "utf-8" match as well.
    const QString encoding = QString::fromStdString(hunspell->get_dict_encoding()).toUpper();
    if (encoding == QLatin1String("ISO8859-1") || encoding == QLatin1String("ISO-8859-1")) {
        m_latin1 = true;
    } else if (encoding != QLatin1String("UTF-8")) {
        qCInfo(platform::lcSpelling, "The spelling dictionary %s is in %s, which is not read",
               qUtf8Printable(aff), qUtf8Printable(encoding));
        return;
    }
    // Set only once the encoding is accepted: every earlier return leaves hasDictionary() false.
    m_hunspell = std::move(hunspell);
    m_dictionary = name;
}

SpellChecker::~SpellChecker() = default;

std::unique_ptr<SpellChecker> SpellChecker::forText(const QString &language, const QString &locale,
                                                    const QString &folder)
{
    return std::make_unique<SpellChecker>(
        folder, chooseDictionary(installedDictionaries(folder), language, locale));
}

bool SpellChecker::isCorrect(QStringView word) const
{
    if (!m_hunspell)
        return true;
    const QString key = word.toString();
    if (const auto known = m_known.constFind(key); known != m_known.cend())
        return *known;
    const std::optional<std::string> bytes = encoded(word, m_latin1);
    // A word with no encoding passes without asking Hunspell.
    const bool correct = !bytes || m_hunspell->spell(*bytes);
    // Bounded however much is typed; a page of text holds a few hundred words.
    if (m_known.size() >= 20000)
        m_known.clear();
    m_known.insert(key, correct);
    return correct;
}

void SpellChecker::addWord(const QString &word)
{
    if (!m_hunspell)
        return;
    if (const std::optional<std::string> bytes = encoded(word, m_latin1))
        m_hunspell->add(*bytes);
    // A cached false answer for the word would otherwise outlive add(); without it the next
    // isCorrect() asks Hunspell again.
    m_known.remove(word);
}

QList<Span> SpellChecker::misspelt(QStringView line) const
{
    QList<Span> wrong;
    if (!m_hunspell)
        return wrong;
    for (const Span &word : wordsToCheck(line)) {
        if (!isCorrect(line.sliced(word.start, word.length)))
            wrong << word;
    }
    return wrong;
}

} // namespace spelling
