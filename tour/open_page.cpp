#include "tour/open_page.h"

namespace tour {

HINSTANCE(WINAPI* g_pfnShellExecuteW)(HWND, LPCWSTR, LPCWSTR, LPCWSTR, LPCWSTR, INT) = ShellExecuteW;

bool OpenPage(const std::wstring& pagePath, std::wstring* pError)
{
    // Above 32 is success; the value is no handle, only a code.
    const INT_PTR nResult =
        reinterpret_cast<INT_PTR>(g_pfnShellExecuteW(nullptr, L"open", pagePath.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
    if (nResult > 32)
        return true;
    *pError = L"could not open " + pagePath + L" (ShellExecute answered " + std::to_wstring(nResult) + L")";
    return false;
}

}  // namespace tour
