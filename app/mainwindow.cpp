/*
 * Builds the main window, binds it to a heap-allocated CMainWindow and routes its messages to that
 * object. CreateMainWindow passes the object through CreateWindowExW; MainWndProc stores it in the
 * window's extra bytes at WM_NCCREATE and fetches it from there for later messages. WM_CREATE
 * makes the list view, placed and sized from Options, and WM_DESTROY deletes it and posts the quit
 * message. WM_DESTROY does not delete the object itself: that falls to CreateMainWindow's caller,
 * or to CreateMainWindow when creation fails.
 */
#include "app/mainwindow.h"

#include <commctrl.h>
#include <new>

#include "app/options.h"
#include "app/program.h"
#include "app/report.h"
#include "commands/colordlg.h"
#include "commands/imagedlg.h"
#include "listview/wrapper.h"
#include "res/resource.h"

MainWindowApi g_mainWindowApi = {RegisterClassW, CreateWindowExW};

namespace {

constexpr DWORD c_dwListViewStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;

// The object lives at offset 0 of the window's extra bytes: a class's own storage.
CMainWindow* GetBoundObject(HWND hwnd)
{
    return reinterpret_cast<CMainWindow*>(GetWindowLongPtrW(hwnd, 0));
}

}  // namespace

CMainWindow::CMainWindow()
    : m_pListView(nullptr), m_xListView(0), m_yListView(0), m_pBkColorDlg(nullptr), m_pBitmapDlg(nullptr),
      m_pUrlDlg(nullptr), m_pWatermarkDlg(nullptr), m_pSortColorDlg(nullptr)
{
    WNDCLASSW wc = {};
    // The gradient spans the client height, so a change of height must repaint the whole window; a
    // change of width leaves the existing columns right.
    wc.style = CS_VREDRAW;
    wc.lpfnWndProc = MainWndProc;
    // Room for one pointer. The system zeroes these bytes, so GetBoundObject yields null until
    // WM_NCCREATE has stored the object.
    wc.cbWndExtra = sizeof(LONG_PTR);
    wc.hInstance = g_hInstance;
    wc.hIcon = LoadIconW(nullptr, IDI_APPLICATION);
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszMenuName = MAKEINTRESOURCEW(IDM_MAIN);
    wc.lpszClassName = g_szTitle;
    m_atom = g_mainWindowApi.pfnRegisterClassW(&wc);
}

CMainWindow::~CMainWindow()
{
    delete m_pBkColorDlg;
    delete m_pBitmapDlg;
    delete m_pUrlDlg;
    delete m_pWatermarkDlg;
    delete m_pSortColorDlg;
    delete m_pListView;
    if (m_atom)
        UnregisterClassW(MAKEINTATOM(m_atom), g_hInstance);
}

CMainWindow* CreateMainWindow(int nCmdShow)
{
    CMainWindow* pMainWindow = new (std::nothrow) CMainWindow;
    if (!pMainWindow) {
        ReportOutOfMemory(nullptr);
        return nullptr;
    }
    if (!pMainWindow->m_atom) {
        ReportError(nullptr, L"Error registering window class");
        delete pMainWindow;
        return nullptr;
    }
    HWND hwnd = g_mainWindowApi.pfnCreateWindowExW(0, g_szTitle, g_szTitle, WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                                                   CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr,
                                                   g_hInstance, pMainWindow);
    // Also null when OnCreate fails: the -1 returned for it makes the system destroy the window
    // before the call returns, so no window still points at the object deleted here.
    if (!hwnd) {
        ReportError(nullptr, L"Error creating main window");
        delete pMainWindow;
        return nullptr;
    }
    ShowWindow(hwnd, nCmdShow);
    UpdateWindow(hwnd);
    return pMainWindow;
}

BOOL CMainWindow::OnCreate(HWND hwnd)
{
    const int x = Options.pos.x;
    const int y = Options.pos.y;
    int cx = Options.size.cx;
    int cy = Options.size.cy;
    // A zero component runs from the position to the client edge, or stays 0 when the position is
    // at or past that edge. With a client width of 800, x = 100 gives 700, x = -50 gives 850 and x
    // = 900 gives 0.
    if (cx == 0 || cy == 0) {
        RECT rc;
        GetClientRect(hwnd, &rc);
        const int cxClient = rc.right - rc.left;
        const int cyClient = rc.bottom - rc.top;
        // Unsigned subtraction: a position near INT_MIN wraps as 32-bit arithmetic does.
        if (cx == 0)
            cx = cxClient > x ? static_cast<int>(static_cast<UINT>(cxClient) - static_cast<UINT>(x)) : 0;
        if (cy == 0)
            cy = cyClient > y ? static_cast<int>(static_cast<UINT>(cyClient) - static_cast<UINT>(y)) : 0;
    }

    m_pListView = CListViewWrapper::Create(0, c_dwListViewStyle, x, y, cx, cy, hwnd, IDC_LISTVIEW);
    if (!m_pListView)
        return FALSE;
    // Kept because painting uses these offsets to shift the backdrop from the list view's client
    // coordinates to the main window's.
    m_yListView = y;
    m_xListView = x;

    m_pListView->SetTextBkColor(CLR_NONE);
    if (m_pListView->AddSampleContent())
        return TRUE;

    delete m_pListView;
    m_pListView = nullptr;
    return FALSE;
}

void CMainWindow::OnDestroy()
{
    // The pointer is cleared as well, so that later messages and the destructor do not use the
    // deleted wrapper.
    delete m_pListView;
    m_pListView = nullptr;
}

// The system sends this to top-level windows, so the control learns of it only by forwarding.
void CMainWindow::OnSysColorChange(WPARAM wParam, LPARAM lParam)
{
    if (m_pListView)
        SendMessageW(m_pListView->m_hwnd, WM_SYSCOLORCHANGE, wParam, lParam);
}

void CMainWindow::OnWinIniChange(WPARAM wParam, LPARAM lParam)
{
    if (m_pListView)
        SendMessageW(m_pListView->m_hwnd, WM_WININICHANGE, wParam, lParam);
}

BOOL CMainWindow::OnNotify(WPARAM, LPARAM lParam)
{
    const NMHDR* pHeader = reinterpret_cast<const NMHDR*>(lParam);
    if (pHeader->idFrom != IDC_LISTVIEW || !m_pListView || pHeader->code != LVN_COLUMNCLICK)
        return FALSE;
    const int iColumn = reinterpret_cast<const NMLISTVIEW*>(lParam)->iSubItem;
    // A click on the selected column clears the selection: with column 2 selected, a click on 2
    // passes -1 and a click on 3 passes 3.
    m_pListView->SetSelectedColumn(iColumn == m_pListView->GetSelectedColumn() ? -1 : iColumn);
    return TRUE;
}

LRESULT CALLBACK MainWndProc(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    CMainWindow* pThis;
    if (uMsg == WM_NCCREATE) {
        pThis = static_cast<CMainWindow*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        if (pThis)
            SetWindowLongPtrW(hwnd, 0, reinterpret_cast<LONG_PTR>(pThis));
    } else {
        pThis = GetBoundObject(hwnd);
    }
    // Some messages, such as WM_GETMINMAXINFO, arrive before WM_NCCREATE and find no object yet.
    if (!pThis)
        return DefWindowProcW(hwnd, uMsg, wParam, lParam);

    switch (uMsg) {
    case WM_CREATE:
        return pThis->OnCreate(hwnd) ? 0 : -1;
    case WM_DESTROY:
        pThis->OnDestroy();
        PostQuitMessage(0);
        return 0;
    case WM_ERASEBKGND:
        pThis->OnEraseBkgnd(hwnd, reinterpret_cast<HDC>(wParam));
        return 1;
    case WM_PRINTCLIENT:
        pThis->OnPrintClient(hwnd, reinterpret_cast<HDC>(wParam));
        return 1;
    case WM_SYSCOLORCHANGE:
        pThis->OnSysColorChange(wParam, lParam);
        break;
    case WM_WININICHANGE:
        pThis->OnWinIniChange(wParam, lParam);
        break;
    case WM_NOTIFY:
        if (pThis->OnNotify(wParam, lParam))
            return 0;
        break;
    case WM_COMMAND:
        if (pThis->OnCommand(hwnd, wParam, lParam))
            return 0;
        break;
    }
    return DefWindowProcW(hwnd, uMsg, wParam, lParam);
}
