// The main window's background: a vertical gradient, and under the list view a backdrop with
// one stripe behind each item, which shows wherever the control leaves its background unpainted.
// Each pixel is painted once: the gradient leaves out what the backdrop covers.
#include "app/mainwindow.h"

#include <commctrl.h>

#include <algorithm>

#include "listview/wrapper.h"

namespace {

// The gradient's ends, top and bottom.
constexpr COLOR16 c_rgTop[3] = {0xC000, 0xC000, 0x8000};
constexpr COLOR16 c_rgBottom[3] = {0x8000, 0x8000, 0xC000};

// Rows painted by one GradientFill call; the vertices live on the stack.
constexpr int c_cRowsPerCall = 32;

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

TRIVERTEX Vertex(LONG x, LONG y, const COLOR16* prgColour)
{
    return {x, y, prgColour[0], prgColour[1], prgColour[2], 0};
}

// The whole-area gradient's value at row y of rc, as the platform interpolates it for a
// vertical GradientFill: linear in the row, truncated to the 16-bit unit. A one-row fill in
// that colour gives the row the pixels the whole-area fill gives it; a band of several rows
// between two such values would not (its own interpolation rounds differently).
TRIVERTEX RowVertex(const RECT& rc, LONG x, LONG y)
{
    const ULONGLONG len = static_cast<ULONGLONG>(rc.bottom - rc.top);
    const ULONGLONG pos = static_cast<ULONGLONG>(y - rc.top);
    COLOR16 rgColour[3];
    for (int i = 0; i < 3; ++i)
        rgColour[i] = static_cast<COLOR16>((c_rgTop[i] * (len - pos) + c_rgBottom[i] * pos) / len);
    return Vertex(x, y, rgColour);
}

// The gradient over the columns [left, right) of the rows [top, bottom) of rc, one fill per
// row in batches.
void PaintGradientRows(HDC hdc, const RECT& rc, LONG left, LONG right, LONG top, LONG bottom)
{
    TRIVERTEX rgVertices[2 * c_cRowsPerCall];
    GRADIENT_RECT rgRects[c_cRowsPerCall];
    ULONG cRects = 0;
    for (LONG y = top; y < bottom; ++y) {
        rgVertices[2 * cRects] = RowVertex(rc, left, y);
        rgVertices[2 * cRects + 1] = rgVertices[2 * cRects];
        rgVertices[2 * cRects + 1].x = right;
        rgVertices[2 * cRects + 1].y = y + 1;
        rgRects[cRects] = {2 * cRects, 2 * cRects + 1};
        if (++cRects == c_cRowsPerCall || y + 1 == bottom) {
            GradientFill(hdc, rgVertices, 2 * cRects, rgRects, cRects, GRADIENT_FILL_RECT_V);
            cRects = 0;
        }
    }
}

// The gradient of rc over the columns [left, right), all rows: the colour of a row does not
// depend on the columns, so the whole-area vertices serve unchanged.
void PaintGradientColumns(HDC hdc, const RECT& rc, LONG left, LONG right)
{
    if (left >= right)
        return;
    TRIVERTEX vertices[2] = {Vertex(left, rc.top, c_rgTop), Vertex(right, rc.bottom, c_rgBottom)};
    GRADIENT_RECT gradientRect = {0, 1};
    GradientFill(hdc, vertices, 2, &gradientRect, 1, GRADIENT_FILL_RECT_V);
}

// The gradient over the client area rc but rcCovered (within it, not empty): full columns left
// and right of it, single rows above and below it, and only those rows the device context can
// show.
void PaintGradientAround(HDC hdc, const RECT& rc, const RECT& rcCovered)
{
    PaintGradientColumns(hdc, rc, rc.left, rcCovered.left);
    PaintGradientColumns(hdc, rc, rcCovered.right, rc.right);
    RECT rcShown = rc;
    RECT rcClip;
    if (GetClipBox(hdc, &rcClip) != ERROR)
        IntersectRect(&rcShown, &rcShown, &rcClip);
    if (rcShown.left >= rcCovered.right || rcShown.right <= rcCovered.left)
        return;
    PaintGradientRows(hdc, rc, rcCovered.left, rcCovered.right, rcShown.top, std::min(rcShown.bottom, rcCovered.top));
    PaintGradientRows(hdc, rc, rcCovered.left, rcCovered.right, std::max(rcShown.top, rcCovered.bottom), rcShown.bottom);
}

// Runs paint(hdc) in main-window coordinates, whatever window the device context is of.
template <typename Paint>
void InMainWindowCoordinates(HDC hdc, POINT ptOrigin, Paint paint)
{
    if (ptOrigin.x == 0 && ptOrigin.y == 0) {
        paint();
        return;
    }
    POINT ptOld;
    if (!OffsetWindowOrgEx(hdc, ptOrigin.x, ptOrigin.y, &ptOld))
        return;
    paint();
    SetWindowOrgEx(hdc, ptOld.x, ptOld.y, nullptr);
}

// The vertical gradient over the client area rc.
void PaintGradient(HDC hdc, const RECT& rc)
{
    PaintGradientColumns(hdc, rc, rc.left, rc.right);
}

// Where the backdrop rcBackdrop, in the client coordinates of a list view placed at ptListView,
// lands in the client area rcClient; false when it paints none of it.
// In 64 bits: for a list view placed near the ends of the int range the sums overflow an int.
bool BackdropInClientArea(const RECT& rcClient, const RECT& rcBackdrop, POINT ptListView, RECT* prc)
{
    const LONGLONG left = std::max<LONGLONG>(rcClient.left, LONGLONG{ptListView.x} + rcBackdrop.left);
    const LONGLONG top = std::max<LONGLONG>(rcClient.top, LONGLONG{ptListView.y} + rcBackdrop.top);
    const LONGLONG right = std::min<LONGLONG>(rcClient.right, LONGLONG{ptListView.x} + rcBackdrop.right);
    const LONGLONG bottom = std::min<LONGLONG>(rcClient.bottom, LONGLONG{ptListView.y} + rcBackdrop.bottom);
    if (left >= right || top >= bottom)
        return false;
    SetRect(prc, static_cast<int>(left), static_cast<int>(top), static_cast<int>(right), static_cast<int>(bottom));
    return true;
}

}  // namespace

BOOL CMainWindow::OnEraseBkgnd(HWND hwnd, HDC hdc)
{
    const POINT ptOrigin = DeviceOriginInMainWindow(hwnd, hdc);
    RECT rcClient;
    GetClientRect(hwnd, &rcClient);
    RECT rcBackdrop, rcCovered;
    if (!m_pListView || !m_pListView->BackdropRect(&rcBackdrop) ||
        !BackdropInClientArea(rcClient, rcBackdrop, {m_xListView, m_yListView}, &rcCovered)) {
        InMainWindowCoordinates(hdc, ptOrigin, [&] { PaintGradient(hdc, rcClient); });
        return TRUE;
    }

    // The backdrop's coordinates are the list view's client coordinates. Unsigned subtraction,
    // as in OnCreate: a position near INT_MIN wraps as 32-bit arithmetic does.
    const int dx = static_cast<int>(static_cast<UINT>(ptOrigin.x) - static_cast<UINT>(m_xListView));
    const int dy = static_cast<int>(static_cast<UINT>(ptOrigin.y) - static_cast<UINT>(m_yListView));
    POINT ptOld;
    if (!OffsetWindowOrgEx(hdc, dx, dy, &ptOld)) {
        InMainWindowCoordinates(hdc, ptOrigin, [&] { PaintGradient(hdc, rcClient); });
        return TRUE;
    }
    m_pListView->PaintBackdrop(hdc, rcBackdrop);
    SetWindowOrgEx(hdc, ptOld.x, ptOld.y, nullptr);
    InMainWindowCoordinates(hdc, ptOrigin, [&] { PaintGradientAround(hdc, rcClient, rcCovered); });
    return TRUE;
}

BOOL CMainWindow::OnPrintClient(HWND hwnd, HDC hdc)
{
    RECT rcClient;
    GetClientRect(hwnd, &rcClient);
    InMainWindowCoordinates(hdc, DeviceOriginInMainWindow(hwnd, hdc), [&] { PaintGradient(hdc, rcClient); });
    return TRUE;
}

BOOL CListViewWrapper::BackdropRect(RECT* prc)
{
    if (!m_hbrBackground)
        return FALSE;
    GetClientRect(m_hwnd, prc);
    return !IsRectEmpty(prc);
}

void CListViewWrapper::PaintBackdrop(HDC hdc)
{
    RECT rcBackdrop;
    if (BackdropRect(&rcBackdrop))
        PaintBackdrop(hdc, rcBackdrop);
}

void CListViewWrapper::PaintBackdrop(HDC hdc, const RECT& rcBackdrop)
{
    FillRect(hdc, &rcBackdrop, m_hbrBackground);
    if (!m_fStripes)
        return;

    // The stripe colour follows the item's index, visible or not.
    const int cItems = GetItemCount();
    int iBrush = 0;
    for (int iItem = 0; iItem < cItems; ++iItem) {
        RECT rcItem;
        if (!GetItemRect(iItem, &rcItem, LVIR_BOUNDS))
            continue;
        if (IntersectRect(&rcItem, &rcItem, &rcBackdrop))
            FillRect(hdc, &rcItem, m_hbrStripe[iBrush]);
        iBrush ^= 1;
    }
}
