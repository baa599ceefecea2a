/*
 * Puts a recording layer between CListViewWrapper and a real list-view control. CreateWrapper
 * parks a spy in s_pSpyForNextChild, the parent's WndProc attaches it when the control announces
 * its creation, and from then on SubclassProc sees the control's messages first. It answers the
 * interface query with the test's CTestListView, whose slots go through Enter, which records and
 * may refuse the call, and then through Forward to the control's original window procedure. Slot
 * calls therefore land in m_calls and direct messages in m_log. The spy has to be attached before
 * any slot forwards.
 */
#include "listview_doubles.h"

#include "app/options.h"
#include "res/resource.h"

// ---- CTestVisualProperties ----

HRESULT CTestVisualProperties::QueryInterface(REFIID riid, void** ppv)
{
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IVisualProperties)) {
        *ppv = static_cast<IVisualProperties*>(this);
        AddRef();
        return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
}

HRESULT CTestVisualProperties::SetColor(VPCOLORFLAGS vpcf, COLORREF cr)
{
    // Counted ahead of the failure test, so a refused call still shows in the counters; m_clr
    // changes only on success.
    ++m_cSetColor;
    if (vpcf != VPCF_SORTCOLUMN)
        ++m_cWrongFlags;
    if (m_fFail)
        return E_FAIL;
    m_clr = cr;
    return m_hrSuccess;
}

HRESULT CTestVisualProperties::GetColor(VPCOLORFLAGS vpcf, COLORREF* pcr)
{
    ++m_cGetColor;
    if (vpcf != VPCF_SORTCOLUMN)
        ++m_cWrongFlags;
    if (m_fFail)
        return E_FAIL;
    *pcr = m_clr;
    return m_hrSuccess;
}

// ---- CTestListView ----

HRESULT CTestListView::QueryInterface(REFIID riid, void** ppv)
{
    ++m_cQueryInterface;
    *ppv = nullptr;
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IListView)) {
        *ppv = static_cast<IListView*>(this);
        AddRef();
        return S_OK;
    }
    // The reference is taken on the visual object, so its own m_cRef shows a leak there and the
    // list view's count stays as it was.
    if (IsEqualIID(riid, IID_IVisualProperties) && m_pVisual && !m_fFailAll)
        return m_pVisual->QueryInterface(riid, ppv);
    return E_NOINTERFACE;
}

std::vector<UINT> CTestListView::Slots() const
{
    std::vector<UINT> slots;
    for (const LoggedCall& call : m_calls)
        slots.push_back(call.uCode);
    return slots;
}

bool CTestListView::Enter(UINT uSlot, WPARAM wParam, LPARAM lParam)
{
    // Logged before any refusal, so tests see failed calls too.
    m_calls.push_back({uSlot, wParam, lParam, {}});
    if (m_fFailAll)
        return false;
    // The count moves only for the chosen slot and is 1-based. With m_uFailSlot 31 and m_iFailAt
    // 2, the first InsertItem counts 1 and passes, the second counts 2 and fails, the third counts
    // 3 and passes again.
    if (uSlot == m_uFailSlot && ++m_cFailSlotSeen == m_iFailAt)
        return false;
    return true;
}

LRESULT CTestListView::Forward(UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    return m_pSpy->CallControl(uMsg, wParam, lParam);
}

HRESULT CTestListView::SetImageList(int iImageList, HIMAGELIST himl, HIMAGELIST* phimlOld)
{
    if (!Enter(6, static_cast<WPARAM>(iImageList), reinterpret_cast<LPARAM>(himl)))
        return E_FAIL;
    *phimlOld = reinterpret_cast<HIMAGELIST>(Forward(LVM_SETIMAGELIST, static_cast<WPARAM>(iImageList),
                                                     reinterpret_cast<LPARAM>(himl)));
    // A null previous list is an ordinary answer, so the message's result is stored and not tested
    // for failure.
    return m_hrSuccess;
}

HRESULT CTestListView::GetBackgroundColor(COLORREF* pclr)
{
    if (!Enter(7, 0, 0))
        return E_FAIL;
    *pclr = static_cast<COLORREF>(Forward(LVM_GETBKCOLOR, 0, 0));
    return m_hrSuccess;
}

HRESULT CTestListView::SetBackgroundColor(COLORREF clr)
{
    if (!Enter(8, 0, clr))
        return E_FAIL;
    return Forward(LVM_SETBKCOLOR, 0, clr) ? m_hrSuccess : E_FAIL;
}

HRESULT CTestListView::SetTextBackgroundColor(COLORREF clr)
{
    if (!Enter(12, 0, clr))
        return E_FAIL;
    return Forward(LVM_SETTEXTBKCOLOR, 0, clr) ? m_hrSuccess : E_FAIL;
}

HRESULT CTestListView::GetItemCount(int* pcItems)
{
    if (!Enter(15, 0, 0))
        return E_FAIL;
    *pcItems = static_cast<int>(Forward(LVM_GETITEMCOUNT, 0, 0));
    return m_hrSuccess;
}

HRESULT CTestListView::SetItem(LVITEMW* pItem)
{
    // Enter's answer is held back until the record is copied, so that a refused call is logged
    // with its item as well. The copy is shallow: pszText still points at the caller's text.
    const bool fGo = Enter(18, 0, reinterpret_cast<LPARAM>(pItem));
    m_calls.back().item = *pItem;
    if (!fGo)
        return E_FAIL;
    return Forward(LVM_SETITEMW, 0, reinterpret_cast<LPARAM>(pItem)) ? m_hrSuccess : E_FAIL;
}

HRESULT CTestListView::GetBackgroundImage(LVBKIMAGEW* pImage)
{
    if (!Enter(23, 0, reinterpret_cast<LPARAM>(pImage)))
        return E_FAIL;
    return Forward(LVM_GETBKIMAGEW, 0, reinterpret_cast<LPARAM>(pImage)) ? m_hrSuccess : E_FAIL;
}

HRESULT CTestListView::SetBackgroundImage(LVBKIMAGEW* pImage)
{
    if (!Enter(24, 0, reinterpret_cast<LPARAM>(pImage)))
        return E_FAIL;
    return Forward(LVM_SETBKIMAGEW, 0, reinterpret_cast<LPARAM>(pImage)) ? m_hrSuccess : E_FAIL;
}

HRESULT CTestListView::GetSelectedColumn(int* piColumn)
{
    if (!Enter(27, 0, 0))
        return E_FAIL;
    *piColumn = static_cast<int>(Forward(LVM_GETSELECTEDCOLUMN, 0, 0));
    // -1, no column selected, is a valid answer here and goes out with a success code.
    return m_hrSuccess;
}

HRESULT CTestListView::SetSelectedColumn(int iColumn)
{
    if (!Enter(28, static_cast<WPARAM>(iColumn), 0))
        return E_FAIL;
    return Forward(LVM_SETSELECTEDCOLUMN, static_cast<WPARAM>(iColumn), 0) ? m_hrSuccess : E_FAIL;
}

HRESULT CTestListView::SetView(DWORD dwView)
{
    if (!Enter(30, dwView, 0))
        return E_FAIL;
    // LVM_SETVIEW answers 1 for success and -1 for failure, so a plain nonzero test would take the
    // failure for a success.
    return Forward(LVM_SETVIEW, dwView, 0) == 1 ? m_hrSuccess : E_FAIL;
}

HRESULT CTestListView::InsertItem(LVITEMW* pItem, int* piItem)
{
    const bool fGo = Enter(31, 0, reinterpret_cast<LPARAM>(pItem));
    m_calls.back().item = *pItem;
    if (!fGo)
        return E_FAIL;
    *piItem = static_cast<int>(Forward(LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(pItem)));
    // The index is stored before it is tested: a refused insert leaves -1 in *piItem next to
    // E_FAIL.
    return *piItem >= 0 ? m_hrSuccess : E_FAIL;
}

HRESULT CTestListView::GetItemRect(LVITEMINDEX itemIndex, int nCode, RECT* prc)
{
    const int iItem = itemIndex.iItem;
    if (itemIndex.iGroup != -1)
        ++m_cBadGroup;
    m_nLastRectCode = nCode;
    if (!Enter(35, static_cast<WPARAM>(iItem), reinterpret_cast<LPARAM>(prc)))
        return E_FAIL;
    if (!prc)
        return E_POINTER;
    // LVM_GETITEMRECT has no argument for the code; it reads it from the rectangle's left member
    // and then overwrites that with the answer.
    prc->left = nCode;
    return Forward(LVM_GETITEMRECT, static_cast<WPARAM>(iItem), reinterpret_cast<LPARAM>(prc)) ? m_hrSuccess : E_FAIL;
}

HRESULT CTestListView::InsertColumn(int iColumn, LVCOLUMNW* pColumn, int* piColumn)
{
    if (!Enter(66, static_cast<WPARAM>(iColumn), reinterpret_cast<LPARAM>(pColumn)))
        return E_FAIL;
    *piColumn = static_cast<int>(Forward(LVM_INSERTCOLUMNW, static_cast<WPARAM>(iColumn),
                                         reinterpret_cast<LPARAM>(pColumn)));
    return *piColumn >= 0 ? m_hrSuccess : E_FAIL;
}

HRESULT CTestListView::SetExtendedStyle(DWORD dwMask, DWORD dwStyles, DWORD* pdwOldStyles)
{
    if (!Enter(81, dwMask, static_cast<LPARAM>(dwStyles)))
        return E_FAIL;
    *pdwOldStyles = static_cast<DWORD>(Forward(LVM_SETEXTENDEDLISTVIEWSTYLE, dwMask, static_cast<LPARAM>(dwStyles)));
    return m_hrSuccess;
}

// ---- CControlSpy ----

namespace {

const WCHAR c_szSpyProp[] = L"TarnwellTestSpy";

}  // namespace

void CControlSpy::Attach(HWND hwnd)
{
    m_hwnd = hwnd;
    // The property goes on before the procedure is swapped, because SubclassProc finds its spy
    // through it and uses the pointer unchecked.
    SetPropW(hwnd, c_szSpyProp, this);
    m_pfnOriginal = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CControlSpy::SubclassProc)));
}

void CControlSpy::Detach()
{
    // Makes a second call harmless: WM_NCDESTROY detaches first and the spy's destructor calls
    // this again.
    if (!m_hwnd)
        return;
    SetWindowLongPtrW(m_hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnOriginal));
    RemovePropW(m_hwnd, c_szSpyProp);
    m_hwnd = nullptr;
}

LRESULT CControlSpy::CallControl(UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    return CallWindowProcW(m_pfnOriginal, m_hwnd, uMsg, wParam, lParam);
}

std::vector<UINT> CControlSpy::Messages() const
{
    std::vector<UINT> messages;
    for (const LoggedCall& call : m_log)
        messages.push_back(call.uCode);
    return messages;
}

LRESULT CALLBACK CControlSpy::SubclassProc(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    CControlSpy* pSpy = static_cast<CControlSpy*>(GetPropW(hwnd, c_szSpyProp));
    // Handled ahead of the logging below, so queries are counted in m_cQueries and stay out of
    // m_log.
    if (uMsg == LVM_QUERYINTERFACE) {
        ++pSpy->m_cQueries;
        if (pSpy->m_fHalfAnswer) {
            *reinterpret_cast<IListView**>(lParam) = pSpy->m_pListView;
            return pSpy->m_lQueryAnswer;
        }
        if (pSpy->m_pListView && wParam && IsEqualIID(*reinterpret_cast<const IID*>(wParam), IID_IListView)) {
            *reinterpret_cast<IListView**>(lParam) = pSpy->m_pListView;
            // This reference belongs to whoever asked; RoadedWrapper later checks that it was
            // given back.
            pSpy->m_pListView->AddRef();
            return 1;
        }
        return pSpy->CallControl(uMsg, wParam, lParam);
    }
    if (uMsg >= LVM_FIRST && uMsg <= LVM_FIRST + 0xFF) {
        pSpy->m_log.push_back({uMsg, wParam, lParam, {}});
        if ((uMsg == LVM_INSERTITEMW || uMsg == LVM_SETITEMW) && lParam)
            pSpy->m_log.back().item = *reinterpret_cast<const LVITEMW*>(lParam);
        // Read before the control runs, since the control replaces left with a coordinate.
        if (uMsg == LVM_GETITEMRECT && lParam)
            pSpy->m_lLeftAtGetItemRect = reinterpret_cast<RECT*>(lParam)->left;
        // The chosen message is logged but does not reach the control on the arrival that fails;
        // earlier and later arrivals do.
        if (uMsg == pSpy->m_uFailMessage && ++pSpy->m_cFailMessageSeen == pSpy->m_iFailAt)
            return pSpy->m_lFailResult;
    }
    if (uMsg == WM_NCDESTROY) {
        // The control gets its last message before Detach, because CallControl needs m_hwnd and
        // Detach clears it.
        const LRESULT lResult = pSpy->CallControl(uMsg, wParam, lParam);
        pSpy->Detach();
        return lResult;
    }
    return pSpy->CallControl(uMsg, wParam, lParam);
}

// ---- CTestParent ----

CControlSpy* CTestParent::s_pSpyForNextChild = nullptr;

namespace {

const WCHAR c_szParentClass[] = L"TarnwellListViewTestParent";

}  // namespace

CTestParent::CTestParent()
{
    static ATOM s_atom = 0;
    // Registered once per process; a failed registration leaves 0, so the next parent tries again.
    if (!s_atom) {
        WNDCLASSW wc = {};
        wc.lpfnWndProc = &CTestParent::WndProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = c_szParentClass;
        s_atom = RegisterClassW(&wc);
    }
    m_hwnd = CreateWindowExW(0, c_szParentClass, L"list-view test", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, nullptr,
                             nullptr, GetModuleHandleW(nullptr), nullptr);
}

CTestParent::~CTestParent()
{
    if (m_hwnd)
        DestroyWindow(m_hwnd);
}

LRESULT CALLBACK CTestParent::WndProc(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    // Windows sends WM_PARENTNOTIFY while the child is still being created, with the child's
    // handle in lParam. That puts the spy in place before the creating call returns.
    if (uMsg == WM_PARENTNOTIFY && LOWORD(wParam) == WM_CREATE && s_pSpyForNextChild) {
        HWND hwndChild = reinterpret_cast<HWND>(lParam);
        WCHAR szClass[32] = {};
        GetClassNameW(hwndChild, szClass, ARRAYSIZE(szClass));
        if (lstrcmpiW(szClass, WC_LISTVIEWW) == 0) {
            s_pSpyForNextChild->Attach(hwndChild);
            // One spy serves one control; children of other classes leave the pointer waiting.
            s_pSpyForNextChild = nullptr;
        }
        return 0;
    }
    return DefWindowProcW(hwnd, uMsg, wParam, lParam);
}

CListViewWrapper* CreateWrapper(CTestParent& parent, CControlSpy* pSpy, DWORD dwStyle)
{
    CTestParent::s_pSpyForNextChild = pSpy;
    CListViewWrapper* pWrapper = CListViewWrapper::Create(0, dwStyle, 0, 0, 300, 200, parent.m_hwnd, IDC_LISTVIEW);
    // Cleared even if no list view appeared, so that a later child is not handed a spy that may be
    // gone by then.
    CTestParent::s_pSpyForNextChild = nullptr;
    return pWrapper;
}

int ColumnCount(HWND hwndListView)
{
    // Columns are numbered from 0 without gaps, so the first index that fails is the count: with
    // two columns, 0 and 1 succeed and 2 returns. The messages go through the window, so an
    // attached spy logs them.
    int cColumns = 0;
    for (;;) {
        LVCOLUMNW column = {};
        column.mask = LVCF_WIDTH;
        if (!SendMessageW(hwndListView, LVM_GETCOLUMNW, static_cast<WPARAM>(cColumns), reinterpret_cast<LPARAM>(&column)))
            return cColumns;
        ++cColumns;
    }
}
