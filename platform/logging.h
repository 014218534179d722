#pragma once

// The program's logging categories, one for each area that logs: what goes wrong in the
// background, where nobody asked and the program carries on, is told here and never to the
// reader's face. QT_LOGGING_RULES turns them on and off ("quickleaf.startup=false").
#include <QLoggingCategory>

namespace platform {

// Start-up: the eBookshelf folder that could not be made.
Q_DECLARE_LOGGING_CATEGORY(lcStartup)
// Spelling: the dictionary that was not found or could not be read (info).
Q_DECLARE_LOGGING_CATEGORY(lcSpelling)
// Chapters: a book's chapters that could not be kept beside it.
Q_DECLARE_LOGGING_CATEGORY(lcChapters)

} // namespace platform
