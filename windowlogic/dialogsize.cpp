/*
 * Fits the file dialogs' wanted size to nine tenths of the screen: a 1000x600 area gives 900x540.
 */
#include "windowlogic/dialogsize.h"

namespace dialogsize {

QSize fileDialogSize(const QSize &available)
{
    if (available.isEmpty())
        return FileDialogWanted;
    return FileDialogWanted.boundedTo(available * 9 / 10);
}

} // namespace dialogsize
