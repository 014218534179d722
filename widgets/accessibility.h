#pragma once

#include <QString>

class QLabel;

namespace platform {

// A label that shows a value beside a caption elsewhere (a line number, a count): assistive
// technology hears the caption as its name and the label's text as its value.
void makeReadOut(QLabel *label, const QString &caption);

} // namespace platform
