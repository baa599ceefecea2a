// The double's record of what reached it, written to the file named by TARNWELL_DOUBLE_LOG when
// the process ends: a line per slot call ("slot 24"), per IVisualProperties call ("visual 4"), per
// list-view message the program sent itself rather than through a slot ("message 0x108A"), per
// call with arguments no control would accept ("bad slot 35"), and last "references N", the
// references to the double's objects still held.
#pragma once
#include <windows.h>

namespace listview_double {

void LogLine(const char* pszFormat, ...);
// Slots forward to the control by message; those messages belong to the slot, not to the road.
void EnterSlot();
void LeaveSlot();
bool InSlot();
void AddReference();
void DropReference();
// Written once, at the end of the process.
void WriteLog();

}  // namespace listview_double
