#include "platform/logging.h"

namespace platform {

Q_LOGGING_CATEGORY(lcStartup, "quickleaf.startup")
// A missing dictionary is the usual case, not a fault: told only when asked for
// ("quickleaf.spelling.info=true").
Q_LOGGING_CATEGORY(lcSpelling, "quickleaf.spelling", QtWarningMsg)
Q_LOGGING_CATEGORY(lcChapters, "quickleaf.chapters")

} // namespace platform
