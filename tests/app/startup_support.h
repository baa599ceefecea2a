// Start-up under observation: every platform call of start-up goes through a recording seam
// that calls the real function unless the test asks it to fail. The record is one line per
// call, in order, so that tests compare whole sequences.
#pragma once
#include <windows.h>
#include <commctrl.h>
#include <objbase.h>

#include <string>
#include <vector>

#include "app/holders.h"
#include "app/mainwindow.h"
#include "app/options.h"
#include "app/program.h"
#include "app/report.h"
#include "app/startup.h"
#include "listview/comctl.h"
#include "support/box_recorder.h"
#include "support/seam.h"

#include "command_line_support.h"

namespace startuptest {

// What the seams do and what they saw; reset by each Observer.
struct State {
    std::vector<std::string> log;

    // Faults to inject.
    bool fFailCoInitialize = false;  // answer RPC_E_CHANGED_MODE without calling it
    bool fFakeDirectory = false;     // answer the directory query with directory / dirResult
    std::wstring directory;
    UINT uDirResult = 0;             // when not faking a directory: a raw result to return
    bool fRawDirResult = false;
    bool fFailCreate = false;
    bool fFailActivate = false;
    bool fFailIccStandard = false;
    enum class Loop { CloseWindow, Fail, Quit7 } loop = Loop::CloseWindow;

    // Observations.
    ACTCTXW actctx = {};
    std::wstring source;
    HANDLE hCreated = INVALID_HANDLE_VALUE;
    ULONG_PTR cookie = 0;
    bool fComctlLoadedAtActivate = false;
    bool fComctlLoadedAtIccStandard = false;
    int cGetMessage = 0;
    int (WINAPI *pfnNextBox)(HWND, LPCWSTR, LPCWSTR, UINT) = nullptr;
};

inline State& S()
{
    static State s_state;
    return s_state;
}

inline std::string Hex(ULONG_PTR value)
{
    char sz[32];
    wsprintfA(sz, "%lx", static_cast<unsigned long>(value));
    return sz;
}

inline bool ComctlLoaded()
{
    return GetModuleHandleW(L"comctl32.dll") != nullptr;
}

// Whether the context that start-up created is the active one right now.
inline std::string ActiveContext()
{
    HANDLE hCurrent = nullptr;
    if (!GetCurrentActCtx(&hCurrent))
        return "unknown";
    const bool fCreated = hCurrent && hCurrent == S().hCreated;
    if (hCurrent)
        ReleaseActCtx(hCurrent);
    return fCreated ? "created" : (hCurrent ? "other" : "none");
}

inline HRESULT WINAPI RecordCoInitialize(LPVOID pvReserved)
{
    const HRESULT hr = S().fFailCoInitialize ? RPC_E_CHANGED_MODE : CoInitialize(pvReserved);
    S().log.push_back(hr == S_OK ? "CoInitialize" : "CoInitialize=" + Hex(static_cast<ULONG>(hr)));
    return hr;
}

inline void WINAPI RecordCoUninitialize()
{
    S().log.push_back("CoUninitialize");
    CoUninitialize();
}

inline UINT WINAPI RecordGetSystemWindowsDirectoryW(LPWSTR pszBuffer, UINT cch)
{
    S().log.push_back("GetSystemWindowsDirectoryW");
    if (S().fRawDirResult)
        return S().uDirResult;
    if (!S().fFakeDirectory)
        return GetSystemWindowsDirectoryW(pszBuffer, cch);
    // As the real call: the length when it fits, else the size needed with the terminator.
    const UINT cchDir = static_cast<UINT>(S().directory.size());
    if (cchDir + 1 > cch)
        return cchDir + 1;
    lstrcpyW(pszBuffer, S().directory.c_str());
    return cchDir;
}

inline HANDLE WINAPI RecordCreateActCtxW(PCACTCTXW pActCtx)
{
    S().log.push_back("CreateActCtxW");
    S().actctx = *pActCtx;
    S().source = pActCtx->lpSource ? pActCtx->lpSource : L"";
    if (S().fFailCreate) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    S().hCreated = CreateActCtxW(pActCtx);
    return S().hCreated;
}

inline BOOL WINAPI RecordActivateActCtx(HANDLE hActCtx, ULONG_PTR* pCookie)
{
    S().log.push_back(hActCtx == S().hCreated ? "ActivateActCtx" : "ActivateActCtx(other handle)");
    S().fComctlLoadedAtActivate = ComctlLoaded();
    if (S().fFailActivate) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const BOOL fResult = ActivateActCtx(hActCtx, pCookie);
    S().cookie = *pCookie;
    return fResult;
}

inline BOOL WINAPI RecordDeactivateActCtx(DWORD dwFlags, ULONG_PTR cookie)
{
    S().log.push_back("DeactivateActCtx" + std::string(dwFlags == 0 && cookie == S().cookie ? "" : "(other arguments)"));
    return DeactivateActCtx(dwFlags, cookie);
}

inline void WINAPI RecordReleaseActCtx(HANDLE hActCtx)
{
    S().log.push_back(hActCtx == S().hCreated ? "ReleaseActCtx" : "ReleaseActCtx(other handle)");
    ReleaseActCtx(hActCtx);
}

inline BOOL WINAPI RecordGetMessageW(LPMSG pMsg, HWND hwnd, UINT uFirst, UINT uLast)
{
    if (hwnd || uFirst || uLast)
        S().log.push_back("GetMessageW(filtered)");
    if (S().cGetMessage++ == 0) {
        switch (S().loop) {
        case State::Loop::CloseWindow:
            // As the user would: the window's own close ends the loop.
            PostMessageW(FindWindowW(L"Tarnwell", nullptr), WM_CLOSE, 0, 0);
            break;
        case State::Loop::Fail:
            S().log.push_back("GetMessageW=-1");
            return -1;
        case State::Loop::Quit7:
            PostQuitMessage(7);
            break;
        }
    }
    const BOOL fResult = GetMessageW(pMsg, hwnd, uFirst, uLast);
    if (fResult == 0)
        S().log.push_back("WM_QUIT");
    return fResult;
}

inline BOOL WINAPI RecordInitCommonControlsEx(const INITCOMMONCONTROLSEX* picce)
{
    const bool fStandard = picce->dwICC == ICC_STANDARD_CLASSES;
    if (fStandard)
        S().fComctlLoadedAtIccStandard = ComctlLoaded();
    S().log.push_back("InitCommonControlsEx(" + std::to_string(picce->dwSize) + "," + Hex(picce->dwICC) + ") " +
                      ActiveContext());
    if (fStandard && S().fFailIccStandard)
        return FALSE;
    const ComCtl32::Functions* pFunctions = ComCtl32::Bind();
    return pFunctions && pFunctions->pfnInitCommonControlsEx(picce);
}

inline HIMAGELIST WINAPI RecordImageListCreate(int cx, int cy, UINT flags, int cInitial, int cGrow)
{
    S().log.push_back("ImageList_Create " + ActiveContext());
    const ComCtl32::Functions* pFunctions = ComCtl32::Bind();
    return pFunctions ? pFunctions->pfnImageList_Create(cx, cy, flags, cInitial, cGrow) : nullptr;
}

// Boxes enter the same record, so that the record shows what was undone before and after.
inline int WINAPI RecordBox(HWND hwndOwner, LPCWSTR pszText, LPCWSTR pszCaption, UINT uStyle)
{
    S().log.push_back("box");
    return S().pfnNextBox(hwndOwner, pszText, pszCaption, uStyle);
}

// While alive: the recording seams, a box recorder and the given command line. On the way
// out it removes what a run that did not end by the window's close leaves behind.
class Observer {
public:
    explicit Observer(const std::wstring& args)
        : m_reset(), m_commandLine(args),
          m_startup(g_startupApi,
                    {RecordCoInitialize, RecordCoUninitialize, RecordGetSystemWindowsDirectoryW, RecordCreateActCtxW,
                     RecordActivateActCtx, RecordDeactivateActCtx, RecordReleaseActCtx, RecordGetMessageW}),
          m_comctl(ComCtl32::g_overrides, {RecordInitCommonControlsEx, RecordImageListCreate, nullptr, nullptr}),
          m_boxes(), m_boxSeam(g_pfnMessageBoxW, ChainBox())
    {
        Options = CommandLineOptions();
    }
    ~Observer()
    {
        // When the loop ends without the close, the window outlives its deleted object:
        // unbind it before destroying it.
        if (HWND hwnd = FindWindowW(L"Tarnwell", nullptr)) {
            SetWindowLongPtrW(hwnd, 0, 0);
            DestroyWindow(hwnd);
            UnregisterClassW(L"Tarnwell", g_hInstance);
        }
        MSG msg;
        while (PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
        }
        Options = CommandLineOptions();
    }
    Observer(const Observer&) = delete;
    Observer& operator=(const Observer&) = delete;

    int Run() { return RunTarnwell(g_hInstance, SW_HIDE); }
    const std::vector<RecordedBox>& Boxes() const { return m_boxes.Boxes(); }

private:
    struct Reset {
        Reset() { S() = State(); }
    };
    // Called once the box recorder is in place: boxes go through the record on to it.
    static decltype(g_pfnMessageBoxW) ChainBox()
    {
        S().pfnNextBox = g_pfnMessageBoxW;
        return RecordBox;
    }

    Reset m_reset;
    FakeCommandLine m_commandLine;
    ScopedSeam<StartupApi> m_startup;
    ScopedSeam<ComCtl32::Functions> m_comctl;
    BoxRecorder m_boxes;
    ScopedSeam<decltype(g_pfnMessageBoxW)> m_boxSeam;
};

}  // namespace startuptest
