#pragma once

#include <QtGlobal>

namespace platform {

// Maps the pages of a buffer that is about to be filled whole in one call to the system,
// rather than one fault a page as it is first written. Only a hint: its contents stay as they
// are, and where the system cannot do it, nothing happens.
void prepareToFill(void *data, qsizetype bytes);

} // namespace platform
