// CMainWindow: the object behind the main window. It owns the list-view wrapper and the
// dialog objects that the commands create on first use.
#pragma once
#include <windows.h>

class CListViewWrapper;
class CBkColorDlg;
class CBitmapDlg;
class CUrlDlg;
class CWatermarkDlg;
class CSortColorDlg;

// Seam: the window-class and window calls of the main window.
struct MainWindowApi {
    ATOM (WINAPI *pfnRegisterClassW)(const WNDCLASSW*);
    HWND (WINAPI *pfnCreateWindowExW)(DWORD, LPCWSTR, LPCWSTR, DWORD, int, int, int, int, HWND, HMENU,
                                      HINSTANCE, LPVOID);
};
extern MainWindowApi g_mainWindowApi;

class CMainWindow {
public:
    CMainWindow();
    ~CMainWindow();
    CMainWindow(const CMainWindow&) = delete;
    CMainWindow& operator=(const CMainWindow&) = delete;

    BOOL OnCreate(HWND hwnd);
    void OnDestroy();
    void OnSysColorChange(WPARAM wParam, LPARAM lParam);
    void OnWinIniChange(WPARAM wParam, LPARAM lParam);
    BOOL OnNotify(WPARAM wParam, LPARAM lParam);
    BOOL OnEraseBkgnd(HWND hwnd, HDC hdc);
    BOOL OnPrintClient(HWND hwnd, HDC hdc);
    BOOL OnCommand(HWND hwnd, WPARAM wParam, LPARAM lParam);

    // Read by the tests; the commands and painting use them as the window's state.
    ATOM m_atom;
    CListViewWrapper* m_pListView;
    int m_xListView;
    int m_yListView;
    CBkColorDlg* m_pBkColorDlg;
    CBitmapDlg* m_pBitmapDlg;
    CUrlDlg* m_pUrlDlg;
    CWatermarkDlg* m_pWatermarkDlg;
    CSortColorDlg* m_pSortColorDlg;
};

// Registers the class and creates, shows and paints the main window; null after reporting.
CMainWindow* CreateMainWindow(int nCmdShow);
LRESULT CALLBACK MainWndProc(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam);
