/*
 * Picks the interface language from the locale environment variables and installs Qt's and the
 * program's translators for it, remembering the language that took effect. uiLanguage() searches
 * the LANGUAGE entries first and then the first non-empty of LC_ALL, LC_MESSAGES and LANG,
 * returning English or the first translated language it finds. installTranslations() removes both
 * translators first, so calling it again switches language, and spokenLanguage() stays English
 * unless the program's own translation loaded.
 */
#include "platform/translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace platform {

namespace {

QString &languageInForce()
{
    static QString language = QStringLiteral("en");
    return language;
}

// The language of a locale name such as "de_DE.UTF-8" or "fr_FR@euro".
QString languageOf(const QString &locale)
{
    qsizetype end = 0;
    // Only letters up to the first non-letter are kept, so "de_DE.UTF-8" gives "de"; an entry that
    // starts with a non-letter gives an empty language, which matches nothing.
    while (end < locale.size() && locale.at(end).isLetter())
        ++end;
    return locale.first(end).toLower();
}

} // namespace

QStringList translatedLanguages()
{
    return {QStringLiteral("de"), QStringLiteral("fr"), QStringLiteral("es")};
}

QString uiLanguage(const std::function<QString(const char *)> &variable)
{
    QString locale;
    for (const char *name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        locale = variable(name);
        if (!locale.isEmpty())
            break;
    }
    const QString english = QStringLiteral("en");
    // A C or POSIX locale ends the search before LANGUAGE is read, so LANGUAGE=de with LANG=C
    // gives English.
    if (locale.isEmpty() || locale == u"C" || locale.startsWith(u"C.") || locale == u"POSIX")
        return english;
    const QStringList spoken = translatedLanguages();
    QStringList wanted = variable("LANGUAGE").split(u':', Qt::SkipEmptyParts);
    wanted.append(locale);
    for (const QString &entry : std::as_const(wanted)) {
        const QString language = languageOf(entry);
        // English in the list is a choice too: it stops the search.
        if (language == english)
            return english;
        if (spoken.contains(language))
            return language;
    }
    return english;
}

QString uiLanguage()
{
    return uiLanguage([](const char *name) { return qEnvironmentVariable(name); });
}

bool installTranslations(const QString &language)
{
    // Kept for the program's life, as the application keeps only a pointer.
    static QTranslator own;
    static QTranslator qt;
    QCoreApplication::removeTranslator(&own);
    QCoreApplication::removeTranslator(&qt);
    languageInForce() = QStringLiteral("en");
    if (!translatedLanguages().contains(language))
        return false;
    if (qt.load(QStringLiteral("qtbase_") + language,
                QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&qt);
    if (!own.load(QStringLiteral(":/i18n/quickleaf_") + language))
        return false;
    QCoreApplication::installTranslator(&own);
    languageInForce() = language;
    return true;
}

QString spokenLanguage()
{
    return languageInForce();
}

} // namespace platform
