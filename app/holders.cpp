#include "app/holders.h"

#include <objbase.h>
#include <cwchar>

StartupApi g_startupApi = {
    CoInitialize, CoUninitialize, GetSystemWindowsDirectoryW,
    CreateActCtxW, ActivateActCtx, DeactivateActCtx, ReleaseActCtx, GetMessageW,
};

CComInit::~CComInit()
{
    if (m_fNeedUninit)
        g_startupApi.pfnCoUninitialize();
}

BOOL CComInit::Init(BOOL fInit)
{
    if (!fInit)
        return TRUE;
    // S_FALSE (already initialised on this thread) still owes a CoUninitialize.
    if (FAILED(g_startupApi.pfnCoInitialize(nullptr)))
        return FALSE;
    m_fNeedUninit = TRUE;
    return TRUE;
}

CActCtx::~CActCtx()
{
    if (m_hActCtx != INVALID_HANDLE_VALUE) {
        g_startupApi.pfnDeactivateActCtx(0, m_cookie);
        g_startupApi.pfnReleaseActCtx(m_hActCtx);
    }
}

BOOL CActCtx::Activate(BOOL fUseManifest)
{
    if (!fUseManifest)
        return TRUE;

    static const WCHAR c_szManifest[] = L"windowsshell.manifest";
    WCHAR szPath[MAX_PATH];
    const UINT cchDir = g_startupApi.pfnGetSystemWindowsDirectoryW(szPath, MAX_PATH);
    // 0 is failure, and a result of the buffer's size or more is the size it would need.
    if (cchDir == 0 || cchDir >= MAX_PATH)
        return FALSE;

    // The system Windows directory, not a per-user one: the manifest is the shell's own.
    size_t cch = cchDir;
    const bool fHasBackslash = cch > 0 && szPath[cch - 1] == L'\\';
    if (cch + (fHasBackslash ? 0 : 1) + ARRAYSIZE(c_szManifest) > MAX_PATH)
        return FALSE;
    if (!fHasBackslash)
        szPath[cch++] = L'\\';
    wcscpy(szPath + cch, c_szManifest);

    ACTCTXW actctx = {};
    actctx.cbSize = sizeof(actctx);
    actctx.lpSource = szPath;
    m_hActCtx = g_startupApi.pfnCreateActCtxW(&actctx);
    if (m_hActCtx == INVALID_HANDLE_VALUE)
        return FALSE;

    if (!g_startupApi.pfnActivateActCtx(m_hActCtx, &m_cookie)) {
        g_startupApi.pfnReleaseActCtx(m_hActCtx);
        m_hActCtx = INVALID_HANDLE_VALUE;
        return FALSE;
    }
    return TRUE;
}
