#include "platform/logging.h"

namespace platform {

Q_LOGGING_CATEGORY(lcStartup, "quickleaf.startup")

} // namespace platform
