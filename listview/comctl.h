// The common-controls library, bound by name at the first call of any of its functions, so
// that the activation context active at that moment decides which COMCTL32 is used. The
// program's image has no load-time import of it, and it is never unloaded.
#pragma once
#include <windows.h>
#include <commctrl.h>

namespace ComCtl32 {

struct Functions {
    BOOL (WINAPI *pfnInitCommonControlsEx)(const INITCOMMONCONTROLSEX*);
    HIMAGELIST (WINAPI *pfnImageList_Create)(int, int, UINT, int, int);
    int (WINAPI *pfnImageList_ReplaceIcon)(HIMAGELIST, int, HICON);
    BOOL (WINAPI *pfnImageList_Destroy)(HIMAGELIST);
};

// Loads COMCTL32.dll and resolves the functions on the first call; null if that failed.
const Functions* Bind();

// Seam: a non-null entry takes the call instead of the library (the library is then not bound
// for that call).
extern Functions g_overrides;

// Seam: how Bind loads the library and looks its functions up; the real calls by default.
struct Loader {
    HMODULE (WINAPI *pfnLoadLibraryW)(LPCWSTR);
    FARPROC (WINAPI *pfnGetProcAddress)(HMODULE, LPCSTR);
};
extern Loader g_loader;

BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* picce);
HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int cInitial, int cGrow);
int ImageList_ReplaceIcon(HIMAGELIST himl, int i, HICON hicon);
BOOL ImageList_Destroy(HIMAGELIST himl);

}  // namespace ComCtl32
