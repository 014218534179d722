#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QCoreApplication;

// The language the program speaks: English, as it was written, or one it has a translation for.
namespace platform {

// The languages the program is translated into, besides English.
QStringList translatedLanguages();

// The language to speak, from the environment as `variable` reads it, as gettext chooses: a
// locale of C or POSIX means English; otherwise the first language of LANGUAGE's list that the
// program speaks, then that of LC_ALL, LC_MESSAGES or LANG, whichever is set first. English
// ("en") when none is one of translatedLanguages().
QString uiLanguage(const std::function<QString(const char *)> &variable);

// The environment's own.
QString uiLanguage();

// Puts the program's translation and Qt's own for `language` in force, in place of any before;
// English needs none. Says whether the program's was found.
bool installTranslations(const QString &language);

// The language the program's texts are in now: the one installTranslations() last put in
// force, else English ("en").
QString spokenLanguage();

} // namespace platform
