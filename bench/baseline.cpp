// The floor the program is measured against: one window with one list view that holds the
// same three items, and nothing else. COMCTL32 is bound at run time as the program binds it,
// so both images import the same libraries.
#include <windows.h>
#include <commctrl.h>

#include "res/resource.h"

namespace {

struct Row {
    UINT idIcon;
    LPCWSTR pszKind;
    LPCWSTR pszBreed;
    LPCWSTR pszPrice;
};

const Row c_rgRows[] = {
    {IDI_DOG, L"Dog", L"Poodle", L"$300.00"},
    {IDI_CAT, L"Cat", L"Siamese", L"$100.00"},
    {IDI_FISH, L"Fish", L"Angel Fish", L"$10.00"},
};
const LPCWSTR c_rgpszColumns[] = {L"Kind", L"Breed", L"Price"};

using PfnInitCommonControlsEx = BOOL(WINAPI*)(const INITCOMMONCONTROLSEX*);
using PfnImageListCreate = HIMAGELIST(WINAPI*)(int, int, UINT, int, int);
using PfnImageListReplaceIcon = int(WINAPI*)(HIMAGELIST, int, HICON);

template <typename T>
T Resolve(HMODULE hModule, const char* pszName)
{
    return reinterpret_cast<T>(reinterpret_cast<void*>(GetProcAddress(hModule, pszName)));
}

BOOL Fill(HWND hwndList, HINSTANCE hInstance, HMODULE hComCtl)
{
    auto pfnCreate = Resolve<PfnImageListCreate>(hComCtl, "ImageList_Create");
    auto pfnReplaceIcon = Resolve<PfnImageListReplaceIcon>(hComCtl, "ImageList_ReplaceIcon");
    if (!pfnCreate || !pfnReplaceIcon)
        return FALSE;
    HIMAGELIST himlSmall = pfnCreate(16, 16, ILC_COLOR, 3, 0);
    HIMAGELIST himlLarge = pfnCreate(32, 32, ILC_COLOR, 3, 0);
    if (!himlSmall || !himlLarge)
        return FALSE;
    for (const Row& row : c_rgRows) {
        HICON hIcon = LoadIconW(hInstance, MAKEINTRESOURCEW(row.idIcon));
        pfnReplaceIcon(himlSmall, -1, hIcon);
        pfnReplaceIcon(himlLarge, -1, hIcon);
    }
    SendMessageW(hwndList, LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(himlSmall));
    SendMessageW(hwndList, LVM_SETIMAGELIST, LVSIL_NORMAL, reinterpret_cast<LPARAM>(himlLarge));
    for (int i = 0; i < static_cast<int>(ARRAYSIZE(c_rgpszColumns)); ++i) {
        LVCOLUMNW column = {};
        column.mask = LVCF_WIDTH | LVCF_TEXT;
        column.cx = 100;
        column.pszText = const_cast<LPWSTR>(c_rgpszColumns[i]);
        SendMessageW(hwndList, LVM_INSERTCOLUMNW, i, reinterpret_cast<LPARAM>(&column));
    }
    for (int i = 0; i < static_cast<int>(ARRAYSIZE(c_rgRows)); ++i) {
        LVITEMW item = {};
        item.mask = LVIF_TEXT | LVIF_IMAGE;
        item.iItem = i;
        item.iImage = i;
        item.pszText = const_cast<LPWSTR>(c_rgRows[i].pszKind);
        SendMessageW(hwndList, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
        item.iSubItem = 1;
        item.pszText = const_cast<LPWSTR>(c_rgRows[i].pszBreed);
        SendMessageW(hwndList, LVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&item));
        item.iSubItem = 2;
        item.pszText = const_cast<LPWSTR>(c_rgRows[i].pszPrice);
        SendMessageW(hwndList, LVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&item));
    }
    return TRUE;
}

LRESULT CALLBACK WndProc(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    switch (uMsg) {
    case WM_CREATE: {
        HMODULE hComCtl = LoadLibraryW(L"COMCTL32.dll");
        auto pfnInit = hComCtl ? Resolve<PfnInitCommonControlsEx>(hComCtl, "InitCommonControlsEx") : nullptr;
        INITCOMMONCONTROLSEX icc = {sizeof(icc), ICC_LISTVIEW_CLASSES};
        if (!pfnInit || !pfnInit(&icc))
            return -1;
        RECT rc;
        GetClientRect(hwnd, &rc);
        const HINSTANCE hInstance = reinterpret_cast<const CREATESTRUCTW*>(lParam)->hInstance;
        HWND hwndList = CreateWindowExW(0, WC_LISTVIEWW, L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN,
                                        0, 0, rc.right, rc.bottom, hwnd, reinterpret_cast<HMENU>(100), hInstance,
                                        nullptr);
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
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return static_cast<int>(msg.wParam);
}
