// The bare window: one window with one list view that holds the same three items, and nothing
// else; what any program of this kind costs the platform. COMCTL32 is bound at run time as the program binds it,
// so both images import the same libraries.
#include <windows.h>
#include <commctrl.h>

#include "bench/sample_content.h"

namespace {

using PfnInitCommonControlsEx = BOOL(WINAPI*)(const INITCOMMONCONTROLSEX*);

// The cast passes through void* because a direct cast between unrelated function pointer types can
// draw a compiler warning. A missing export gives null, and nothing checks T against the real
// signature.
template <typename T>
T Resolve(HMODULE hModule, const char* pszName)
{
    return reinterpret_cast<T>(reinterpret_cast<void*>(GetProcAddress(hModule, pszName)));
}

// A null from either lookup is passed on as it is; FillWithSampleContent answers it with FALSE,
// and that ends the creation.
BOOL Fill(HWND hwndList, HINSTANCE hInstance, HMODULE hComCtl)
{
    return FillWithSampleContent(hwndList, hInstance, Resolve<PfnImageListCreate>(hComCtl, "ImageList_Create"),
                                 Resolve<PfnImageListReplaceIcon>(hComCtl, "ImageList_ReplaceIcon"));
}

LRESULT CALLBACK WndProc(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    switch (uMsg) {
    case WM_CREATE: {
        HMODULE hComCtl = LoadLibraryW(L"COMCTL32.dll");
        auto pfnInit = hComCtl ? Resolve<PfnInitCommonControlsEx>(hComCtl, "InitCommonControlsEx") : nullptr;
        // This registers the list view's window class, so it has to succeed before CreateWindowExW
        // names WC_LISTVIEWW.
        INITCOMMONCONTROLSEX icc = {sizeof(icc), ICC_LISTVIEW_CLASSES};
        // Returning -1 from WM_CREATE makes the outer CreateWindowExW destroy the window and
        // return null, so wWinMain exits with -1 before it reaches the message loop.
        if (!pfnInit || !pfnInit(&icc))
            return -1;
        RECT rc;
        GetClientRect(hwnd, &rc);
        const HINSTANCE hInstance = reinterpret_cast<const CREATESTRUCTW*>(lParam)->hInstance;
        HWND hwndList = CreateWindowExW(0, WC_LISTVIEWW, L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN,
                                        0, 0, rc.right, rc.bottom, hwnd, reinterpret_cast<HMENU>(100), hInstance,
                                        nullptr);
        // The condition groups as (hwndList && Fill(...)) ? 0 : -1, so Fill never runs without a
        // list view.
        return hwndList && Fill(hwndList, hInstance, hComCtl) ? 0 : -1;
    }
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(hwnd, uMsg, wParam, lParam);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE hInstance, HINSTANCE, LPWSTR, int nCmdShow)
{
    WNDCLASSW wc = {};
    wc.lpfnWndProc = WndProc;
    wc.hInstance = hInstance;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = L"TarnwellBaseline";
    if (!RegisterClassW(&wc))
        return -1;
    HWND hwnd = CreateWindowExW(0, wc.lpszClassName, L"Baseline", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT,
                                CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, hInstance, nullptr);
    if (!hwnd)
        return -1;
    ShowWindow(hwnd, nCmdShow);
    UpdateWindow(hwnd);
    MSG msg;
    // GetMessageW returns 0 for WM_QUIT and -1 for an error; comparing with > 0 ends the loop on
    // both.
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return static_cast<int>(msg.wParam);
}
