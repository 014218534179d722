#pragma once

#include "spelling/words.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>

class Hunspell;

// Checks the spelling of words with a Hunspell dictionary, as the text areas the reader
// types into show it.
namespace spelling {

// Where the dictionaries are: the first folder of DICPATH, as Hunspell's own tool reads it,
// else where Debian's hunspell-* packages put them.
QString systemDictionaryFolder();

// The dictionaries in `folder`: the names ("en_US") that have both an .aff and a .dic file
// there, sorted.
QStringList installedDictionaries(const QString &folder);

// The dictionary for a text in `language` ("de", or "de_CH" where the text says so) among
// `installed`: the text's variant; else the reader's own variant of the language (`locale` as
// QLocale::name() gives it, when it is of that language: en_GB for a reader in Britain); else
// the language alone ("de"); else its main variant (de_DE, fr_FR, en_US); else the first of
// the language ("de_…"). Empty when there is none: a text checked against another language's
// words would be underlined throughout.
QString chooseDictionary(const QStringList &installed, const QString &language,
                         const QString &locale = {});

class SpellChecker
{
public:
    // Without a dictionary: every word passes.
    SpellChecker();
    // With the dictionary `name` of `folder` (name.aff and name.dic). A dictionary that is
    // missing, cannot be read or is in an encoding other than UTF-8 or ISO 8859-1 leaves
    // the checker without one.
    SpellChecker(const QString &folder, const QString &name);
    ~SpellChecker();
    SpellChecker(const SpellChecker &) = delete;
    SpellChecker &operator=(const SpellChecker &) = delete;

    // The checker for a text in `language`, read by a reader in `locale`, with the dictionary
    // chooseDictionary() picks in `folder`; without one when there is none of the language.
    static std::unique_ptr<SpellChecker> forText(const QString &language, const QString &locale,
                                                 const QString &folder = systemDictionaryFolder());

    bool hasDictionary() const { return m_hunspell != nullptr; }
    // The name of the dictionary in use; empty without one.
    QString dictionary() const { return m_dictionary; }

    // Whether the dictionary knows `word`; true without a dictionary.
    bool isCorrect(QStringView word) const;
    // Takes `word` as correct from now on, as the program's own name.
    void addWord(const QString &word);
    // The words of `line` the dictionary does not know (see wordsToCheck()).
    QList<Span> misspelt(QStringView line) const;

private:
    std::unique_ptr<Hunspell> m_hunspell;
    QString m_dictionary;
    bool m_latin1 = false;
    // Text is checked again at every keystroke, mostly the same words: each is asked once.
    mutable QHash<QString, bool> m_known;
};

} // namespace spelling
