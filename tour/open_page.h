// /open: the page just written, shown in the default browser.
#pragma once

#include <windows.h>
#include <shellapi.h>

#include <string>

namespace tour {

extern HINSTANCE(WINAPI* g_pfnShellExecuteW)(HWND, LPCWSTR, LPCWSTR, LPCWSTR, LPCWSTR, INT);

// False with a message naming the page when no program would open it.
bool OpenPage(const std::wstring& pagePath, std::wstring* pError);

}  // namespace tour
