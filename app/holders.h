// Holders of what start-up acquires: COM and the activation context. Each releases what it
// holds when it goes out of scope, so every start-up path unwinds in reverse order.
#pragma once
#include <windows.h>

// Seam: the platform calls of start-up, its holders and its message loop.
struct StartupApi {
    HRESULT (WINAPI *pfnCoInitialize)(LPVOID);
    void (WINAPI *pfnCoUninitialize)();
    UINT (WINAPI *pfnGetSystemWindowsDirectoryW)(LPWSTR, UINT);
    HANDLE (WINAPI *pfnCreateActCtxW)(PCACTCTXW);
    BOOL (WINAPI *pfnActivateActCtx)(HANDLE, ULONG_PTR*);
    BOOL (WINAPI *pfnDeactivateActCtx)(DWORD, ULONG_PTR);
    void (WINAPI *pfnReleaseActCtx)(HANDLE);
    BOOL (WINAPI *pfnGetMessageW)(LPMSG, HWND, UINT, UINT);
};
extern StartupApi g_startupApi;

class CComInit {
public:
    CComInit() = default;
    ~CComInit();
    CComInit(const CComInit&) = delete;
    CComInit& operator=(const CComInit&) = delete;

    BOOL Init(BOOL fInit);

private:
    BOOL m_fNeedUninit = FALSE;
};

class CActCtx {
public:
    CActCtx() = default;
    ~CActCtx();
    CActCtx(const CActCtx&) = delete;
    CActCtx& operator=(const CActCtx&) = delete;

    BOOL Activate(BOOL fUseManifest);

private:
    HANDLE m_hActCtx = INVALID_HANDLE_VALUE;
    ULONG_PTR m_cookie = 0;
};
