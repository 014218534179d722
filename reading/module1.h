#pragma once

#include <QString>
#include <QtGlobal>

// The reading state every window shares. One copy of each, touched only on the
// event thread, so nothing here is guarded.
//
// The row builder needs no text buffers beyond BigBook: it reads the text through a
// position instead of cutting it into pieces (see reading/rowbuilder.h).
namespace Module1 {

// Whole text of a newly opened source; empty once the row builder has used it.
inline QString BigBook;
// Which cell of the row being built was filled last (true: column 0).
inline bool LeftFlag = false;
// True only while an overlong word is being split; false once a build returns.
inline bool ProblemFlag = false;

// Row of the current cell in Book1; -1 before the first row.
inline qint32 M = 0;
// The current cell is (M, 0) when true, (M, 1) when false.
inline bool ColZeroFlag = false;
// Number of rows in Book1 once a book is loaded.
inline qint32 LastLine = 0;
// Rows after the current one; -1 once reading has finished.
inline qint32 LinesLeft = 0;
// Automatic scrolling while reading.
inline bool ScrollFlag = false;

// Copy of the speed slider's value (timer period is 5000 minus this, in ms).
inline qint32 RSpeed = 0;
// Estimated time to finish, in seconds.
inline qint32 RTimeLeft = 0;

// Values carried over from the last run by the settings file.
inline QString RadioButtonSelected;
inline QString SetSpeed;
inline qint32 Z = 0;
inline QString LastLineLastTime;

// Back to the values the program starts with; tests run many sessions in one process.
void resetAll();

} // namespace Module1
