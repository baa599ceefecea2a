// The list view as a full control: the double subclasses Wine's control, answers the interface
// query with objects of its own and the background messages Wine refuses as the control
// documents them, and passes everything else on to Wine, which still paints.
#pragma once
#include <windows.h>

namespace listview_double {

void SubclassListView(HWND hwnd);

}  // namespace listview_double
