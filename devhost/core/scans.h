// What the host can tell about the scans the plug-in runs, for tests: a scan
// that was opened and never closed, or a cursor never destroyed, is a leak.
#pragma once

#include <cstddef>

namespace devhost {

// Cursors made by OpenCursor and not yet destroyed (DestroyCursor).
std::size_t LiveCursorCount();

// Of those, the ones not yet closed (CursorClose).
std::size_t OpenScanCount();

// The host's record-number cells (GetRecordNumberRef, GetRecordSubNumberRef).
int RecordNumberCell();
int RecordSubNumberCell();
// What the host puts into those cells while its editor holds a record.
void SetRecordCells(int number, int sub_number);

}  // namespace devhost
