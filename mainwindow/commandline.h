#pragma once

#include <optional>

// Handles the command line before any window exists. Returns the exit status when the
// arguments ask for something done on the command line (--prepare, --help, --version, or
// a usage error), or nothing when there are no arguments and the reading window should open.
// Leaves no application object behind.
std::optional<int> runCommandLine(int argc, char **argv);
