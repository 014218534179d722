#pragma once

#include <QLatin1StringView>
#include <QStringView>

namespace sources {

// The character a named HTML entity stands for (the 253 of HTML 4 and &apos;), or 0. The
// name comes without its '&' and ';', and its letter case counts: &Eacute; is not &eacute;.
char16_t htmlEntity(QStringView name);
char16_t htmlEntity(QLatin1StringView name);

} // namespace sources
