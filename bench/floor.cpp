// The start-up floor: the platform calls tarnwell.exe makes from its start to its first paint
// with the default options, in the same order, and nothing of its own between them: no option
// parsing, no seams, no objects, no failure boxes. What the program takes beyond this is its
// own. "/manifest:off" as the first argument leaves out the activation context, as it does in
// the program.
#include <windows.h>
#include <commctrl.h>
#include <objbase.h>
#include <shellapi.h>

#include "bench/sample_content.h"
#include "listview/ilistview.h"
#include "res/resource.h"

namespace {

using PfnInitCommonControlsEx = BOOL(WINAPI*)(const INITCOMMONCONTROLSEX*);
using PfnImageListDestroy = BOOL(WINAPI*)(HIMAGELIST);

// BindComCtl32 sets these three pointers during WM_CREATE, before CreateListView calls through
// them.
PfnInitCommonControlsEx g_pfnInitCommonControlsEx;
PfnImageListCreate g_pfnImageListCreate;
PfnImageListReplaceIcon g_pfnImageListReplaceIcon;
// Must be set before the main window is created, because CreateListView reads it while
// CreateWindowExW is still running.
HINSTANCE g_hInstance;
HWND g_hwndList;
HBRUSH g_hbrBackdrop;
// Indexed by the item's number modulo 2, so neighbouring rows differ in colour.
HBRUSH g_rghbrStripe[2];

template <typename T>
T Resolve(HMODULE hModule, const char* pszName)
{
    return reinterpret_cast<T>(reinterpret_cast<void*>(GetProcAddress(hModule, pszName)));
}

// Looks up four exports and keeps three. The ImageList_Destroy lookup is made for its cost alone,
// so its result is dropped.
void BindComCtl32()
{
    HMODULE hModule = LoadLibraryW(L"COMCTL32.dll");
    g_pfnInitCommonControlsEx = Resolve<PfnInitCommonControlsEx>(hModule, "InitCommonControlsEx");
    g_pfnImageListCreate = Resolve<PfnImageListCreate>(hModule, "ImageList_Create");
    g_pfnImageListReplaceIcon = Resolve<PfnImageListReplaceIcon>(hModule, "ImageList_ReplaceIcon");
    Resolve<PfnImageListDestroy>(hModule, "ImageList_Destroy");
}

void CreateListView(HWND hwnd)
{
    RECT rc;
    GetClientRect(hwnd, &rc);
    g_hbrBackdrop = CreateSolidBrush(RGB(128, 128, 192));
    g_rghbrStripe[0] = CreateSolidBrush(RGB(192, 128, 128));
    g_rghbrStripe[1] = CreateSolidBrush(RGB(128, 192, 128));
    // The order matters: the pointers must be bound before InitCommonControlsEx is called through
    // one of them, and that call must register the list view class before the window is created.
    BindComCtl32();
    INITCOMMONCONTROLSEX icc = {sizeof(icc), ICC_LISTVIEW_CLASSES};
    g_pfnInitCommonControlsEx(&icc);
    g_hwndList = CreateWindowExW(0, WC_LISTVIEWW, L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, 0,
                                 0, rc.right, rc.bottom, hwnd, reinterpret_cast<HMENU>(100), g_hInstance, nullptr);
    IListView* pListView = nullptr;
    SendMessageW(g_hwndList, LVM_QUERYINTERFACE, reinterpret_cast<WPARAM>(&IID_IListView),
                 reinterpret_cast<LPARAM>(&pListView));
    // With CLR_NONE the control draws item text without filling a rectangle behind it, so what
    // lies under the text stays visible.
    SendMessageW(g_hwndList, LVM_SETTEXTBKCOLOR, 0, CLR_NONE);

    FillWithSampleContent(g_hwndList, g_hInstance, g_pfnImageListCreate, g_pfnImageListReplaceIcon);
}

// The program's erase with the list view over the whole client area: the backdrop and its
// stripes there, and the gradient where they leave the client area uncovered (nowhere).
void Erase(HWND hwnd, HDC hdc)
{
    RECT rcMain, rc;
    // The result is dropped, as is that of LVM_GETITEMCOUNT below; both calls are here only to be
    // counted in the floor's time.
    WindowFromDC(hdc);
    GetClientRect(hwnd, &rcMain);
    // The list view sits at 0,0 of the main window, so its client coordinates serve for the main
    // window's device context without any shift.
    GetClientRect(g_hwndList, &rc);
    FillRect(hdc, &rc, g_hbrBackdrop);
    SendMessageW(g_hwndList, LVM_GETITEMCOUNT, 0, 0);
    // The fixed 3 matches the number of rows that FillWithSampleContent inserts.
    for (int i = 0; i < 3; ++i) {
        // LVM_GETITEMRECT reads the wanted portion from the left member and then overwrites the
        // whole rectangle, so LVIR_BOUNDS has to be set anew for each item.
        RECT rcItem = {LVIR_BOUNDS, 0, 0, 0};
        SendMessageW(g_hwndList, LVM_GETITEMRECT, i, reinterpret_cast<LPARAM>(&rcItem));
        // Clips the row to the list view's client area. For a row scrolled out of view the result
        // is empty and FillRect paints nothing.
        IntersectRect(&rcItem, &rcItem, &rc);
        // Items 0 and 2 take the first brush, item 1 the second.
        FillRect(hdc, &rcItem, g_rghbrStripe[i % 2]);
    }
}

// The program's print request: the gradient alone.
void Print(HWND hwnd, HDC hdc)
{
    RECT rc;
    GetClientRect(hwnd, &rc);
    // TRIVERTEX colours have 16 bits per channel with the intensity in the high byte: 0xC000 is
    // 192 and 0x8000 is 128. The fill therefore runs from RGB(192, 192, 128) at the top to
    // RGB(128, 128, 192) at the bottom.
    TRIVERTEX vertices[2] = {
        {rc.left, rc.top, 0xC000, 0xC000, 0x8000, 0},
        {rc.right, rc.bottom, 0x8000, 0x8000, 0xC000, 0},
    };
    // The two numbers are indexes into vertices: the upper left corner is entry 0, the lower right
    // is entry 1.
    GRADIENT_RECT gradientRect = {0, 1};
    GradientFill(hdc, vertices, 2, &gradientRect, 1, GRADIENT_FILL_RECT_V);
}

LRESULT CALLBACK WndProc(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    switch (uMsg) {
    case WM_CREATE:
        CreateListView(hwnd);
        return 0;
    case WM_ERASEBKGND:
        Erase(hwnd, reinterpret_cast<HDC>(wParam));
        // Nonzero reports the background as erased. Passing the message on to DefWindowProcW would
        // fill the area with the class brush as well.
        return 1;
    case WM_PRINTCLIENT:
        Print(hwnd, reinterpret_cast<HDC>(wParam));
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(hwnd, uMsg, wParam, lParam);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE hInstance, HINSTANCE, LPWSTR, int nCmdShow)
{
    g_hInstance = hInstance;
    int cArgs = 0;
    LPWSTR* rgpszArgs = CommandLineToArgvW(GetCommandLineW(), &cArgs);
    // Element 0 is the program's name, so the first real argument is element 1. The count is
    // tested first, which keeps element 1 from being read when there is none. The comparison
    // ignores case.
    const bool fManifest = cArgs < 2 || lstrcmpiW(rgpszArgs[1], L"/manifest:off") != 0;
    // CommandLineToArgvW returns the array and its strings in one block, so a single LocalFree
    // releases them, and only after the comparison has read them.
    LocalFree(rgpszArgs);
    CoInitialize(nullptr);

    HANDLE hActCtx = INVALID_HANDLE_VALUE;
    ULONG_PTR cookie = 0;
    if (fManifest) {
        WCHAR szPath[MAX_PATH];
        // The returned length leaves out the terminating null, so szPath + cch is where the file
        // name must start: for "C:\Windows" it is 10, the position of the null.
        const UINT cch = GetSystemWindowsDirectoryW(szPath, MAX_PATH);
        lstrcpyW(szPath + cch, L"\\windowsshell.manifest");
        ACTCTXW actctx = {};
        actctx.cbSize = sizeof(actctx);
        actctx.lpSource = szPath;
        hActCtx = CreateActCtxW(&actctx);
        // The context has to be active on this thread before the window is created, because
        // COMCTL32 is loaded by name during WM_CREATE and the active context decides which version
        // that name resolves to. The cookie is needed later to deactivate it.
        ActivateActCtx(hActCtx, &cookie);
    }

    WNDCLASSW wc = {};
    // A change in height invalidates the whole client area, not just the newly exposed strip.
    wc.style = CS_VREDRAW;
    wc.lpfnWndProc = WndProc;
    wc.cbWndExtra = sizeof(LONG_PTR);
    wc.hInstance = hInstance;
    wc.hIcon = LoadIconW(nullptr, IDI_APPLICATION);
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszMenuName = MAKEINTRESOURCEW(IDM_MAIN);
    wc.lpszClassName = L"TarnwellFloor";
    const ATOM atom = RegisterClassW(&wc);
    // WM_CREATE is handled inside this call, so the list view is already created and filled when
    // it returns.
    HWND hwnd = CreateWindowExW(0, wc.lpszClassName, L"Floor", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT,
                                CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, hInstance, nullptr);
    ShowWindow(hwnd, nCmdShow);
    UpdateWindow(hwnd);
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }

    DestroyWindow(g_hwndList);
    // A class can be unregistered only once no window of it exists. The loop above ends after
    // WM_DESTROY has posted the quit message, so the main window is gone by now.
    UnregisterClassW(MAKEINTATOM(atom), hInstance);
    if (fManifest) {
        // Undone in reverse order: the context is taken off the thread with its cookie first, and
        // then the reference from CreateActCtxW is released.
        DeactivateActCtx(0, cookie);
        ReleaseActCtx(hActCtx);
    }
    CoUninitialize();
    return static_cast<int>(msg.wParam);
}
