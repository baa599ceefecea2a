// Program-wide names: the module instance and the title that names the window class, the
// main window and every message box.
#pragma once
#include <windows.h>

extern HINSTANCE g_hInstance;
extern const WCHAR g_szTitle[];
