// The program's sample content for the bench's own programs: two image lists of the three
// icons, three columns and three rows, given to a list view with the calls the program makes,
// in its order. COMCTL32 is bound at run time, as in the program: its two functions are passed.
#pragma once
#include <windows.h>
#include <commctrl.h>

using PfnImageListCreate = HIMAGELIST(WINAPI*)(int, int, UINT, int, int);
using PfnImageListReplaceIcon = int(WINAPI*)(HIMAGELIST, int, HICON);

BOOL FillWithSampleContent(HWND hwndList, HINSTANCE hInstance, PfnImageListCreate pfnCreate,
                           PfnImageListReplaceIcon pfnReplaceIcon);
