// The main window's background: a vertical gradient, and under the list view a backdrop with
// one stripe behind each item, which shows wherever the control leaves its background unpainted.
#include "app/mainwindow.h"

#include <commctrl.h>

#include "listview/wrapper.h"

namespace {

// Where the client origin of the device context's window lies in the main window's client
// area. The list view forwards its erase and its print requests with its own device context;
// a memory device context belongs to no window and is taken as the main window's.
POINT DeviceOriginInMainWindow(HWND hwndMain, HDC hdc)
{
    POINT pt = {0, 0};
    HWND hwndDC = WindowFromDC(hdc);
    if (hwndDC && hwndDC != hwndMain)
        MapWindowPoints(hwndDC, hwndMain, &pt, 1);
    return pt;
}

// Paints the gradient in main-window coordinates, whatever window the device context is of.
void PaintGradientAt(HWND hwnd, HDC hdc, POINT ptOrigin)
{
    if (ptOrigin.x == 0 && ptOrigin.y == 0) {
        PaintGradient(hwnd, hdc);
        return;
    }
    POINT ptOld;
    if (!OffsetWindowOrgEx(hdc, ptOrigin.x, ptOrigin.y, &ptOld))
        return;
    PaintGradient(hwnd, hdc);
    SetWindowOrgEx(hdc, ptOld.x, ptOld.y, nullptr);
}

}  // namespace

BOOL PaintGradient(HWND hwnd, HDC hdc)
{
    RECT rc;
    GetClientRect(hwnd, &rc);
    TRIVERTEX vertices[2] = {
        {rc.left, rc.top, 0xC000, 0xC000, 0x8000, 0},
        {rc.right, rc.bottom, 0x8000, 0x8000, 0xC000, 0},
    };
    GRADIENT_RECT gradientRect = {0, 1};
    GradientFill(hdc, vertices, 2, &gradientRect, 1, GRADIENT_FILL_RECT_V);
    return TRUE;
}

BOOL CMainWindow::OnEraseBkgnd(HWND hwnd, HDC hdc)
{
    const POINT ptOrigin = DeviceOriginInMainWindow(hwnd, hdc);
    PaintGradientAt(hwnd, hdc, ptOrigin);
    if (!m_pListView)
        return TRUE;

    // The backdrop's coordinates are the list view's client coordinates. Unsigned subtraction,
    // as in OnCreate: a position near INT_MIN wraps as 32-bit arithmetic does.
    const int dx = static_cast<int>(static_cast<UINT>(ptOrigin.x) - static_cast<UINT>(m_xListView));
    const int dy = static_cast<int>(static_cast<UINT>(ptOrigin.y) - static_cast<UINT>(m_yListView));
    POINT ptOld;
    if (!OffsetWindowOrgEx(hdc, dx, dy, &ptOld))
        return TRUE;
    m_pListView->PaintBackdrop(hdc);
    SetWindowOrgEx(hdc, ptOld.x, ptOld.y, nullptr);
    return TRUE;
}

BOOL CMainWindow::OnPrintClient(HWND hwnd, HDC hdc)
{
    PaintGradientAt(hwnd, hdc, DeviceOriginInMainWindow(hwnd, hdc));
    return TRUE;
}

void CListViewWrapper::PaintBackdrop(HDC hdc)
{
    if (!m_hbrBackground)
        return;
    RECT rcClient;
    GetClientRect(m_hwnd, &rcClient);
    FillRect(hdc, &rcClient, m_hbrBackground);
    if (!m_fStripes)
        return;

    // The stripe colour follows the item's index, visible or not.
    const int cItems = GetItemCount();
    int iBrush = 0;
    for (int iItem = 0; iItem < cItems; ++iItem) {
        RECT rcItem;
        if (!GetItemRect(iItem, &rcItem, LVIR_BOUNDS))
            continue;
        if (IntersectRect(&rcItem, &rcItem, &rcClient))
            FillRect(hdc, &rcItem, m_hbrStripe[iBrush]);
        iBrush ^= 1;
    }
}
