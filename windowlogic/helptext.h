#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

namespace help {

// The help text: 34 lines joined by single carriage returns.
QString helpText();

// The stamp at the foot of every printed page: the short time, ", ", the short date.
QString pageStamp(const QDateTime &when, const QLocale &locale = QLocale::system());

} // namespace help
