#pragma once

#include "widgets/menus.h"

// The program's two menu bars: MenuBar1 for the main window (and every window without a
// bar of its own), MenuBar2 for the help window.
namespace menubars {

QList<platform::MenuSpec> MenuBar1();
QList<platform::MenuSpec> MenuBar2();

} // namespace menubars
