/*
 * Creates the list-view window, asks it for IListView and tears both down again. Create runs the
 * steps in order and hands the caller a finished wrapper, or null. m_fUseMessages picks the road
 * for the operations and is FALSE only while m_pIListView is set, so they can use the pointer
 * without a check.
 */
#include "listview/wrapper.h"

#include <new>

#include "app/options.h"
#include "app/program.h"
#include "app/report.h"
#include "listview/comctl.h"

HBRUSH (WINAPI *g_pfnCreateSolidBrush)(COLORREF) = CreateSolidBrush;

CListViewWrapper::CListViewWrapper()
    : m_hwnd(nullptr), m_pIListView(nullptr), m_fUseMessages(TRUE)
{
    m_hbrBackground = g_pfnCreateSolidBrush(RGB(128, 128, 192));
    m_hbrStripe[0] = g_pfnCreateSolidBrush(RGB(192, 128, 128));
    m_hbrStripe[1] = g_pfnCreateSolidBrush(RGB(128, 192, 128));
    // Stripes need both brushes; with one missing they are turned off, and the destructor still
    // deletes the other.
    m_fStripes = m_hbrStripe[0] && m_hbrStripe[1];
}

CListViewWrapper::~CListViewWrapper()
{
    if (m_hbrBackground)
        DeleteObject(m_hbrBackground);
    for (HBRUSH hbr : m_hbrStripe) {
        if (hbr)
            DeleteObject(hbr);
    }
    DestroyControl();
}

CListViewWrapper* CListViewWrapper::Create(DWORD dwExStyle, DWORD dwStyle, int x, int y, int cx, int cy,
                                           HWND hwndParent, UINT id)
{
    CListViewWrapper* pWrapper = new (std::nothrow) CListViewWrapper;
    if (!pWrapper)
        return nullptr;
    if (!pWrapper->CreateControl(dwExStyle, L"", dwStyle, x, y, cx, cy, hwndParent, id, g_hInstance)) {
        // The destructor copes with a wrapper that never got a window, so it also serves this
        // half-built one.
        delete pWrapper;
        return nullptr;
    }
    if (!pWrapper->QueryListViewInterface(Options.messages)) {
        ReportWarning(pWrapper->m_hwnd,
                      L"No IListView interface found - falling back to sending window messages. "
                      L"To avoid this warning, run without /messages:off.");
    }
    return pWrapper;
}

BOOL CListViewWrapper::CreateControl(DWORD dwExStyle, LPCWSTR pszCaption, DWORD dwStyle, int x, int y,
                                     int cx, int cy, HWND hwndParent, UINT id, HINSTANCE hInstance)
{
    if (Options.icclv) {
        INITCOMMONCONTROLSEX icc = {sizeof(icc), ICC_LISTVIEW_CLASSES};
        if (!ComCtl32::InitCommonControlsEx(&icc)) {
            ReportError(nullptr, L"InitCommonControlsEx failed for List-View control");
            return FALSE;
        }
    }
    m_hwnd = CreateWindowExW(dwExStyle, WC_LISTVIEWW, pszCaption, dwStyle, x, y, cx, cy, hwndParent,
                             reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), hInstance, nullptr);
    return m_hwnd != nullptr;
}

// With an interface the result is TRUE and fMessages picks the road. Without one messages are the
// only road, and returning fMessages makes the result FALSE just when the caller had asked for the
// interface, which is when Create warns.
BOOL CListViewWrapper::QueryListViewInterface(BOOL fMessages)
{
    const LRESULT lResult = SendMessageW(m_hwnd, LVM_QUERYINTERFACE,
                                         reinterpret_cast<WPARAM>(&IID_IListView),
                                         reinterpret_cast<LPARAM>(&m_pIListView));
    // A yes that stored no pointer is no interface at all. A no hands out no reference, so
    // anything it left in the pointer is not ours to keep or release.
    if (lResult != 0 && m_pIListView) {
        m_fUseMessages = fMessages;
        return TRUE;
    }
    m_pIListView = nullptr;
    m_fUseMessages = TRUE;
    return fMessages;
}

void CListViewWrapper::DestroyControl()
{
    // Set before the pointer goes, so no operation takes the interface road with a null pointer.
    // The reference is released while the window that gave it still exists.
    m_fUseMessages = TRUE;
    if (m_pIListView) {
        m_pIListView->Release();
        m_pIListView = nullptr;
    }
    if (m_hwnd) {
        DestroyWindow(m_hwnd);
        m_hwnd = nullptr;
    }
}
