#pragma once

#include <QString>

// The user's folders, in one place.
namespace platform {

// $XDG_CONFIG_HOME/quickleaf, ~/.config/quickleaf by default. Not created here.
QString preferencesFolder();

// The user's documents folder (XDG_DOCUMENTS_DIR, ~/Documents by default).
QString documentsFolder();

// A file directly inside the preferences folder; creates the folder when it is missing.
QString preferencesFile(const QString &name);

} // namespace platform
