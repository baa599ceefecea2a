// The double's interface objects. IListView is a table of plain functions in the control's
// calling convention, written from the control's binary interface and not from the program's
// declaration of it, so that the shipped image's slots and argument layouts are checked against
// an independent table. Each slot forwards to the control by message; a hollow object answers
// every call with E_FAIL.
#pragma once
#include <windows.h>

namespace listview_double {

// Each comes with one reference, the caller's.
void* CreateListView(HWND hwndControl, bool fHollow);
void* CreateVisualProperties(bool fHollow);

}  // namespace listview_double
