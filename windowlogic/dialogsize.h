#pragma once

#include <QSize>

// The size the file dialogs open at, worked out without a window.
namespace dialogsize {

// Wide enough for the places beside every column of the file list (name, size, type,
// date modified) and tall enough for a dozen files.
inline constexpr QSize FileDialogWanted{900, 560};

// FileDialogWanted within nine tenths of the screen's `available` area each way, leaving
// room for the frame and the desktop's panels; FileDialogWanted when no screen is known
// (an empty `available`).
QSize fileDialogSize(const QSize &available);

} // namespace dialogsize
