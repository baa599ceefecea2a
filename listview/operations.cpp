// The list-view operations. On the message road each sends one LVM_ message and returns its
// result as is; on the interface road each calls one IListView slot and turns the outcome into
// a result of the same form.
#include "listview/wrapper.h"

#include <shobjidl.h>

namespace {

// {E693CF68-D967-4112-8763-99172AEE5E5A}: our own copy, so that the image does not carry the
// whole table of the platform's interface identifiers for this one.
constexpr IID c_iidVisualProperties = {0xE693CF68, 0xD967, 0x4112, {0x87, 0x63, 0x99, 0x17, 0x2A, 0xEE, 0x5E, 0x5A}};

// Any HRESULT that is not negative counts as success: S_FALSE, which is 1, gives TRUE, while
// E_FAIL, 0x80004005, is negative as a signed value and gives FALSE. A plain conversion to BOOL
// would turn both around or blur them, since S_OK is 0.
BOOL Succeeded(HRESULT hr)
{
    return hr >= 0 ? TRUE : FALSE;
}

// The selected column's colour lives behind IVisualProperties; null when there is none. The
// caller releases the reference before it returns.
IVisualProperties* QueryVisualProperties(IListView* pListView)
{
    IVisualProperties* pVisualProperties = nullptr;
    // The sort colour methods call this without looking at m_fUseMessages, so a control that gave
    // no IListView arrives here as null.
    if (!pListView)
        return nullptr;
    // A successful query adds a reference, which passes to the caller along with the pointer.
    if (pListView->QueryInterface(c_iidVisualProperties, reinterpret_cast<void**>(&pVisualProperties)) < 0)
        return nullptr;
    return pVisualProperties;
}

}  // namespace

COLORREF CListViewWrapper::GetBkColor()
{
    if (m_fUseMessages)
        return static_cast<COLORREF>(SendMessageW(m_hwnd, LVM_GETBKCOLOR, 0, 0));
    // The HRESULT is not looked at; the preset decides what the caller sees when the slot stores
    // no colour.
    COLORREF clr = CLR_NONE;
    m_pIListView->GetBackgroundColor(&clr);
    return clr;
}

BOOL CListViewWrapper::SetBkColor(COLORREF clr)
{
    if (m_fUseMessages)
        return static_cast<BOOL>(SendMessageW(m_hwnd, LVM_SETBKCOLOR, 0, clr));
    return Succeeded(m_pIListView->SetBackgroundColor(clr));
}

BOOL CListViewWrapper::SetTextBkColor(COLORREF clr)
{
    if (m_fUseMessages)
        return static_cast<BOOL>(SendMessageW(m_hwnd, LVM_SETTEXTBKCOLOR, 0, clr));
    m_pIListView->SetTextBackgroundColor(clr);
    return TRUE;
}

BOOL CListViewWrapper::GetBkImage(LVBKIMAGEW* pImage)
{
    if (m_fUseMessages)
        return static_cast<BOOL>(SendMessageW(m_hwnd, LVM_GETBKIMAGEW, 0, reinterpret_cast<LPARAM>(pImage)));
    return Succeeded(m_pIListView->GetBackgroundImage(pImage));
}

BOOL CListViewWrapper::SetBkImage(LVBKIMAGEW* pImage)
{
    if (m_fUseMessages)
        return static_cast<BOOL>(SendMessageW(m_hwnd, LVM_SETBKIMAGEW, 0, reinterpret_cast<LPARAM>(pImage)));
    return Succeeded(m_pIListView->SetBackgroundImage(pImage));
}

int CListViewWrapper::GetSelectedColumn()
{
    if (m_fUseMessages)
        return static_cast<int>(SendMessageW(m_hwnd, LVM_GETSELECTEDCOLUMN, 0, 0));
    // The same value as the message's answer when no column is selected.
    int iColumn = -1;
    m_pIListView->GetSelectedColumn(&iColumn);
    return iColumn;
}

BOOL CListViewWrapper::SetSelectedColumn(int iColumn)
{
    if (m_fUseMessages)
        return static_cast<BOOL>(SendMessageW(m_hwnd, LVM_SETSELECTEDCOLUMN, static_cast<WPARAM>(iColumn), 0));
    return Succeeded(m_pIListView->SetSelectedColumn(iColumn));
}

int CListViewWrapper::GetItemCount()
{
    if (m_fUseMessages)
        return static_cast<int>(SendMessageW(m_hwnd, LVM_GETITEMCOUNT, 0, 0));
    int cItems = 0;
    m_pIListView->GetItemCount(&cItems);
    return cItems;
}

// Both roads take nCode as a parameter, though they pass it on differently. On the message road it
// overwrites prc->left before the call, so whatever the caller had there is lost even if the call
// fails.
BOOL CListViewWrapper::GetItemRect(int iItem, RECT* prc, int nCode)
{
    if (m_fUseMessages) {
        // The message takes the rectangle code in the rectangle's left member.
        if (prc)
            prc->left = nCode;
        return static_cast<BOOL>(SendMessageW(m_hwnd, LVM_GETITEMRECT, static_cast<WPARAM>(iItem),
                                              reinterpret_cast<LPARAM>(prc)));
    }
    // The second member is the group; -1 names none, so the item is found by its index alone.
    const LVITEMINDEX itemIndex = {iItem, -1};
    return Succeeded(m_pIListView->GetItemRect(itemIndex, nCode, prc));
}

int CListViewWrapper::InsertColumn(int iColumn, LVCOLUMNW* pColumn)
{
    if (m_fUseMessages)
        return static_cast<int>(SendMessageW(m_hwnd, LVM_INSERTCOLUMNW, static_cast<WPARAM>(iColumn),
                                             reinterpret_cast<LPARAM>(pColumn)));
    // 0 is a valid column index, so only -1 can stand for failure, as AddSampleContent expects.
    int iNew = -1;
    m_pIListView->InsertColumn(iColumn, pColumn, &iNew);
    return iNew;
}

int CListViewWrapper::InsertItem(LVITEMW* pItem)
{
    if (m_fUseMessages)
        return static_cast<int>(SendMessageW(m_hwnd, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(pItem)));
    int iNew = -1;
    m_pIListView->InsertItem(pItem, &iNew);
    return iNew;
}

BOOL CListViewWrapper::SetItem(LVITEMW* pItem)
{
    if (m_fUseMessages)
        return static_cast<BOOL>(SendMessageW(m_hwnd, LVM_SETITEMW, 0, reinterpret_cast<LPARAM>(pItem)));
    return Succeeded(m_pIListView->SetItem(pItem));
}

// Returns the list that was attached before. Null is ambiguous: the first list ever attached
// replaces nothing, and a failed call gives null as well. A caller that must know who owns himl
// now has to pass pfTaken.
HIMAGELIST CListViewWrapper::SetImageList(HIMAGELIST himl, int iImageList, BOOL* pfTaken)
{
    // The message takes the type first, as wParam; so does the slot.
    if (m_fUseMessages) {
        HIMAGELIST himlOld = reinterpret_cast<HIMAGELIST>(
            SendMessageW(m_hwnd, LVM_SETIMAGELIST, static_cast<WPARAM>(iImageList), reinterpret_cast<LPARAM>(himl)));
        // The message's result cannot tell a refusal from an empty place, so the list of the same
        // type is read back and compared with himl. The extra message is sent only when the caller
        // asks.
        if (pfTaken) {
            *pfTaken = reinterpret_cast<HIMAGELIST>(
                           SendMessageW(m_hwnd, LVM_GETIMAGELIST, static_cast<WPARAM>(iImageList), 0)) == himl;
        }
        return himlOld;
    }
    HIMAGELIST himlOld = nullptr;
    const HRESULT hr = m_pIListView->SetImageList(iImageList, himl, &himlOld);
    if (pfTaken)
        *pfTaken = Succeeded(hr);
    return Succeeded(hr) ? himlOld : nullptr;
}

DWORD CListViewWrapper::SetExtendedStyle(DWORD dwMask, DWORD dwStyles)
{
    if (m_fUseMessages)
        return static_cast<DWORD>(SendMessageW(m_hwnd, LVM_SETEXTENDEDLISTVIEWSTYLE, dwMask, dwStyles));
    // Without a stored value the previous styles read as 0, the same as a control that had none.
    DWORD dwOld = 0;
    m_pIListView->SetExtendedStyle(dwMask, dwStyles, &dwOld);
    return dwOld;
}

int CListViewWrapper::SetView(DWORD dwView)
{
    if (m_fUseMessages)
        return static_cast<int>(SendMessageW(m_hwnd, LVM_SETVIEW, dwView, 0));
    // The message's own convention: 1 on success, -1 on failure.
    return m_pIListView->SetView(dwView) >= 0 ? 1 : -1;
}

// Changes the view through the window style on both roads, replacing only the type bits. With a
// style of 0x50000001 and a dwType of 2 the result is 0x50000002. A dwType with a bit outside
// LVS_TYPEMASK, such as 4, is ignored, so it cannot disturb other styles.
void CListViewWrapper::SetStyle(DWORD dwType)
{
    if (dwType & ~LVS_TYPEMASK)
        return;
    const LONG lStyle = GetWindowLongW(m_hwnd, GWL_STYLE);
    SetWindowLongW(m_hwnd, GWL_STYLE, static_cast<LONG>((static_cast<DWORD>(lStyle) & ~LVS_TYPEMASK) | dwType));
}

// Has no message road: it needs m_pIListView even while m_fUseMessages is TRUE. CLR_DEFAULT is the
// answer for no interface, no visual properties and a failed read.
COLORREF CListViewWrapper::GetSortColor()
{
    IVisualProperties* pVisualProperties = QueryVisualProperties(m_pIListView);
    if (!pVisualProperties)
        return CLR_DEFAULT;
    COLORREF clr = CLR_DEFAULT;
    const HRESULT hr = pVisualProperties->GetColor(VPCF_SORTCOLUMN, &clr);
    pVisualProperties->Release();
    return hr >= 0 ? clr : CLR_DEFAULT;
}

BOOL CListViewWrapper::SetSortColor(COLORREF clr)
{
    IVisualProperties* pVisualProperties = QueryVisualProperties(m_pIListView);
    if (!pVisualProperties)
        return FALSE;
    // The outcome is kept in hr so that the reference can be released before returning, whether or
    // not the colour was accepted.
    const HRESULT hr = pVisualProperties->SetColor(VPCF_SORTCOLUMN, clr);
    pVisualProperties->Release();
    return Succeeded(hr);
}
