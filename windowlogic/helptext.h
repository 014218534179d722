#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QStringList>

namespace help {

// The help text: 34 lines joined by single carriage returns.
QString helpText();

// Words of the help text that dictionaries lack, which its spelling check takes as
// correct: the program's own names and the names of things the text speaks of.
QStringList ownWords();

// The stamp at the foot of every printed page: the short time, ", ", the short date.
QString pageStamp(const QDateTime &when, const QLocale &locale = QLocale::system());

} // namespace help
