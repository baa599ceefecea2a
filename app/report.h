// Message boxes: every report of the program goes through these, with the title as caption.
#pragma once
#include <windows.h>
#include <commctrl.h>
#include <cstdarg>

// Seam: the box itself. Tests record boxes here instead of showing them.
extern int (WINAPI *g_pfnMessageBoxW)(HWND, LPCWSTR, LPCWSTR, UINT);

// In every format, %s takes a wide string.
void ReportMessageV(HWND hwndOwner, UINT uStyle, LPCWSTR pszFormat, va_list args);
void ReportInfo(HWND hwndOwner, LPCWSTR pszFormat, ...);
void ReportWarning(HWND hwndOwner, LPCWSTR pszFormat, ...);
void ReportError(HWND hwndOwner, LPCWSTR pszFormat, ...);
void ReportOutOfMemory(HWND hwndOwner);
void ReportColour(HWND hwndOwner, LPCWSTR pszName, COLORREF clr);
