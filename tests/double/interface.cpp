/*
 * Builds the two COM objects that the double returns for an interface query. The list-view object
 * is a hand-made table of 82 functions; its working slots log the call, ask the answer table and
 * then send the matching message to the control, turning the result into an HRESULT.
 * CVisualProperties keeps the sort column's colour and sends no messages. A hollow object can be
 * obtained, but its working calls fail.
 */
#include "double/interface.h"

#include <commctrl.h>
#include <shobjidl.h>

#include <array>
#include <new>
#include <utility>

#include "double/answers.h"
#include "double/log.h"

namespace listview_double {

namespace {

constexpr size_t c_cSlots = 82;
const IID c_iidListView = {0x2FFE2979, 0x5928, 0x4386, {0x9C, 0xDB, 0x8E, 0x1F, 0x15, 0xB7, 0x2F, 0xB4}};

// The table pointer must stay the first member: a COM caller reads it from the object's first
// bytes and passes the object as the first argument of each function.
struct ListViewObject {
    const void* const* pVtbl;
    // Starts at 1 for the reference that CreateListView returns.
    LONG cRef;
    HWND hwnd;
    bool fHollow;
};

HRESULT FailureOf(Answer answer)
{
    return answer == Answer::NotImpl ? E_NOTIMPL : E_FAIL;
}

// The answers for a faulty image count as success here; the control's GetImage applies them to the
// data.
bool Fails(Answer answer)
{
    return answer == Answer::Fail || answer == Answer::NotImpl;
}

HRESULT SuccessOf(Answer answer)
{
    return answer == Answer::SuccessFalse ? S_FALSE : S_OK;
}

// The slot's message to the control, after the answer table and a hollow object have had their
// say; pfAnswered false means the slot must store nothing and return *phr.
LRESULT Send(ListViewObject* pThis, int iSlot, const char* pszOperation, UINT uMsg, WPARAM wParam, LPARAM lParam,
             HRESULT* phr, bool* pfAnswered)
{
    // Logged before any refusal, so the log shows the attempt whatever the answer is.
    LogLine("slot %d", iSlot);
    const Answer answer = AnswerFor(pszOperation);
    *pfAnswered = false;
    // A hollow object fails whatever the table says about the operation.
    if (pThis->fHollow) {
        *phr = E_FAIL;
        return 0;
    }
    if (Fails(answer)) {
        *phr = FailureOf(answer);
        return 0;
    }
    // Marks the message as coming from a slot. SendMessageW returns only once the control has
    // answered, so the mark covers the whole call and SubclassProc neither logs nor refuses it a
    // second time.
    EnterSlot();
    const LRESULT lResult = SendMessageW(pThis->hwnd, uMsg, wParam, lParam);
    LeaveSlot();
    *phr = SuccessOf(answer);
    *pfAnswered = true;
    return lResult;
}

// A slot that takes arguments no control would accept: recorded, and refused.
HRESULT Bad(int iSlot)
{
    LogLine("bad slot %d", iSlot);
    return E_INVALIDARG;
}

// One function per slot number, so the log tells which unsupported slot was called. It declares
// only the object: on x86_64 the caller cleans up the arguments, so further ones do no harm.
template <size_t N>
HRESULT STDMETHODCALLTYPE Placeholder(ListViewObject*)
{
    LogLine("bad slot %d", static_cast<int>(N));
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE QueryInterface(ListViewObject* pThis, REFIID riid, void** ppv)
{
    LogLine("slot 0");
    if (!ppv)
        return Bad(0);
    *ppv = nullptr;
    // A hollow object gives out no further interface, not even IUnknown.
    if (pThis->fHollow)
        return E_NOINTERFACE;
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, c_iidListView)) {
        // Both interfaces are this same object, so its count goes up; the visual properties below
        // are a new object with a count of its own.
        ++pThis->cRef;
        AddReference();
        *ppv = pThis;
        return S_OK;
    }
    if (IsEqualIID(riid, IID_IVisualProperties)) {
        *ppv = CreateVisualProperties(false);
        return *ppv ? S_OK : E_OUTOFMEMORY;
    }
    return E_NOINTERFACE;
}

ULONG STDMETHODCALLTYPE AddRef(ListViewObject* pThis)
{
    // Each reference handed out is reported here and matched by DropReference in Release, so the
    // two must stay paired.
    AddReference();
    return static_cast<ULONG>(++pThis->cRef);
}

ULONG STDMETHODCALLTYPE Release(ListViewObject* pThis)
{
    // A release too many is logged as bad and reported to neither count.
    if (pThis->cRef <= 0) {
        Bad(2);
        return 0;
    }
    DropReference();
    // Copied to a local because the object may be gone by the time the count is returned.
    const LONG cRef = --pThis->cRef;
    if (cRef == 0)
        delete pThis;
    return static_cast<ULONG>(cRef);
}

HRESULT STDMETHODCALLTYPE SetImageList(ListViewObject* pThis, int iImageList, HIMAGELIST himl, HIMAGELIST* phimlOld)
{
    // Refused before Send, so the log shows "bad slot 6" and not "slot 6".
    if (!phimlOld || iImageList < LVSIL_NORMAL || iImageList > LVSIL_GROUPHEADER)
        return Bad(6);
    HRESULT hr;
    bool fAnswered;
    const LRESULT lOld = Send(pThis, 6, "SetImageList", LVM_SETIMAGELIST, static_cast<WPARAM>(iImageList),
                              reinterpret_cast<LPARAM>(himl), &hr, &fAnswered);
    // The old list is stored even when it is null, since the control had none before the first
    // set. On a refusal the caller's variable keeps its value.
    if (fAnswered)
        *phimlOld = reinterpret_cast<HIMAGELIST>(lOld);
    return hr;
}

HRESULT STDMETHODCALLTYPE GetBackgroundColor(ListViewObject* pThis, COLORREF* pclr)
{
    if (!pclr)
        return Bad(7);
    HRESULT hr;
    bool fAnswered;
    const LRESULT lColour = Send(pThis, 7, "GetBkColor", LVM_GETBKCOLOR, 0, 0, &hr, &fAnswered);
    if (fAnswered)
        *pclr = static_cast<COLORREF>(lColour);
    return hr;
}

// The slots whose message answers TRUE or FALSE.
HRESULT Set(ListViewObject* pThis, int iSlot, const char* pszOperation, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    HRESULT hr;
    bool fAnswered;
    const LRESULT lResult = Send(pThis, iSlot, pszOperation, uMsg, wParam, lParam, &hr, &fAnswered);
    // Three outcomes: a refusal returns Send's error, a message answered with 0 becomes E_FAIL,
    // and otherwise the table's S_OK or S_FALSE is returned.
    return fAnswered && !lResult ? E_FAIL : hr;
}

HRESULT STDMETHODCALLTYPE SetBackgroundColor(ListViewObject* pThis, COLORREF clr)
{
    return Set(pThis, 8, "SetBkColor", LVM_SETBKCOLOR, 0, static_cast<LPARAM>(clr));
}

HRESULT STDMETHODCALLTYPE SetTextBackgroundColor(ListViewObject* pThis, COLORREF clr)
{
    return Set(pThis, 12, "SetTextBkColor", LVM_SETTEXTBKCOLOR, 0, static_cast<LPARAM>(clr));
}

HRESULT STDMETHODCALLTYPE GetItemCount(ListViewObject* pThis, int* pcItems)
{
    if (!pcItems)
        return Bad(15);
    HRESULT hr;
    bool fAnswered;
    const LRESULT lCount = Send(pThis, 15, "GetItemCount", LVM_GETITEMCOUNT, 0, 0, &hr, &fAnswered);
    if (fAnswered)
        *pcItems = static_cast<int>(lCount);
    return hr;
}

HRESULT STDMETHODCALLTYPE SetItem(ListViewObject* pThis, LVITEMW* pItem)
{
    if (!pItem)
        return Bad(18);
    return Set(pThis, 18, "SetItem", LVM_SETITEMW, 0, reinterpret_cast<LPARAM>(pItem));
}

HRESULT STDMETHODCALLTYPE GetBackgroundImage(ListViewObject* pThis, LVBKIMAGEW* pImage)
{
    if (!pImage)
        return Bad(23);
    // Set fits this get because the message fills the caller's structure and answers TRUE or
    // FALSE, which leaves no value to store.
    return Set(pThis, 23, "GetBkImage", LVM_GETBKIMAGEW, 0, reinterpret_cast<LPARAM>(pImage));
}

HRESULT STDMETHODCALLTYPE SetBackgroundImage(ListViewObject* pThis, LVBKIMAGEW* pImage)
{
    if (!pImage)
        return Bad(24);
    return Set(pThis, 24, "SetBkImage", LVM_SETBKIMAGEW, 0, reinterpret_cast<LPARAM>(pImage));
}

HRESULT STDMETHODCALLTYPE GetSelectedColumn(ListViewObject* pThis, int* piColumn)
{
    if (!piColumn)
        return Bad(27);
    HRESULT hr;
    bool fAnswered;
    const LRESULT lColumn = Send(pThis, 27, "GetSelectedColumn", LVM_GETSELECTEDCOLUMN, 0, 0, &hr, &fAnswered);
    if (fAnswered)
        *piColumn = static_cast<int>(lColumn);
    return hr;
}

HRESULT STDMETHODCALLTYPE SetSelectedColumn(ListViewObject* pThis, int iColumn)
{
    HRESULT hr;
    bool fAnswered;
    // The message has no meaningful result, so only the answer table decides what is returned.
    Send(pThis, 28, "SetSelectedColumn", LVM_SETSELECTEDCOLUMN, static_cast<WPARAM>(iColumn), 0, &hr, &fAnswered);
    return hr;
}

HRESULT STDMETHODCALLTYPE SetView(ListViewObject* pThis, DWORD dwView)
{
    HRESULT hr;
    bool fAnswered;
    const LRESULT lResult = Send(pThis, 30, "SetView", LVM_SETVIEW, dwView, 0, &hr, &fAnswered);
    // LVM_SETVIEW answers 1 for success and -1 for failure. Set would take -1 for success, as it
    // is not zero.
    return fAnswered && lResult != 1 ? E_FAIL : hr;
}

HRESULT STDMETHODCALLTYPE InsertItem(ListViewObject* pThis, LVITEMW* pItem, int* piItem)
{
    if (!pItem || !piItem)
        return Bad(31);
    HRESULT hr;
    bool fAnswered;
    const LRESULT lItem = Send(pThis, 31, "InsertItem", LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(pItem), &hr,
                               &fAnswered);
    if (!fAnswered)
        return hr;
    *piItem = static_cast<int>(lItem);
    // An index of 0 is a valid first item, so only a negative one is a failure. The caller then
    // has -1 in *piItem along with E_FAIL.
    return lItem < 0 ? E_FAIL : hr;
}

// The item and its group are one record passed by value: on x86_64 it fills one register.
HRESULT STDMETHODCALLTYPE GetItemRect(ListViewObject* pThis, LVITEMINDEX itemIndex, int nCode, RECT* prc)
{
    // Only an item outside the groups (-1) and the four LVIR codes, from bounds to select bounds,
    // are accepted.
    if (itemIndex.iGroup != -1 || nCode < LVIR_BOUNDS || nCode > LVIR_SELECTBOUNDS || !prc)
        return Bad(35);
    // The message reads the wanted kind of rectangle from left and then overwrites the structure
    // with the coordinates, so this must come before the send.
    prc->left = nCode;
    return Set(pThis, 35, "GetItemRect", LVM_GETITEMRECT, static_cast<WPARAM>(itemIndex.iItem),
               reinterpret_cast<LPARAM>(prc));
}

HRESULT STDMETHODCALLTYPE InsertColumn(ListViewObject* pThis, int iColumn, LVCOLUMNW* pColumn, int* piColumn)
{
    if (!pColumn || !piColumn)
        return Bad(66);
    HRESULT hr;
    bool fAnswered;
    const LRESULT lColumn = Send(pThis, 66, "InsertColumn", LVM_INSERTCOLUMNW, static_cast<WPARAM>(iColumn),
                                 reinterpret_cast<LPARAM>(pColumn), &hr, &fAnswered);
    if (!fAnswered)
        return hr;
    *piColumn = static_cast<int>(lColumn);
    // As in InsertItem, 0 is a valid index and a negative one is the control's failure.
    return lColumn < 0 ? E_FAIL : hr;
}

HRESULT STDMETHODCALLTYPE SetExtendedStyle(ListViewObject* pThis, DWORD dwMask, DWORD dwStyles, DWORD* pdwOld)
{
    if (!pdwOld)
        return Bad(81);
    HRESULT hr;
    bool fAnswered;
    // The message takes the mask in wParam and the styles in lParam, and answers with the styles
    // set before the change.
    const LRESULT lOld = Send(pThis, 81, "SetExtendedStyle", LVM_SETEXTENDEDLISTVIEWSTYLE, dwMask, dwStyles, &hr,
                              &fAnswered);
    if (fAnswered)
        *pdwOld = static_cast<DWORD>(lOld);
    return hr;
}

// Brings functions with different signatures to one pointer type, so that they can share an array.
template <typename T>
const void* Entry(T pfn)
{
    return reinterpret_cast<const void*>(pfn);
}

// Expands to Placeholder<0> through Placeholder<81>, one for each slot.
template <size_t... I>
std::array<const void*, c_cSlots> PlaceholderTable(std::index_sequence<I...>)
{
    return {Entry(&Placeholder<I>)...};
}

// Each slot gets a placeholder first and the supported ones are then overwritten, so no entry is
// left null. The index is the method's place in the interface and must match the number that
// method logs: SetView sits at 30 and sends "slot 30".
std::array<const void*, c_cSlots> MakeTable()
{
    std::array<const void*, c_cSlots> table = PlaceholderTable(std::make_index_sequence<c_cSlots>());
    table[0] = Entry(&QueryInterface);
    table[1] = Entry(&AddRef);
    table[2] = Entry(&Release);
    table[6] = Entry(&SetImageList);
    table[7] = Entry(&GetBackgroundColor);
    table[8] = Entry(&SetBackgroundColor);
    table[12] = Entry(&SetTextBackgroundColor);
    table[15] = Entry(&GetItemCount);
    table[18] = Entry(&SetItem);
    table[23] = Entry(&GetBackgroundImage);
    table[24] = Entry(&SetBackgroundImage);
    table[27] = Entry(&GetSelectedColumn);
    table[28] = Entry(&SetSelectedColumn);
    table[30] = Entry(&SetView);
    table[31] = Entry(&InsertItem);
    table[35] = Entry(&GetItemRect);
    table[66] = Entry(&InsertColumn);
    table[81] = Entry(&SetExtendedStyle);
    return table;
}

// Shared by all list-view objects, which keep a pointer to its data; it must not change or move
// while one of them lives.
const std::array<const void*, c_cSlots> c_table = MakeTable();

// The selected column's colour, kept for the process as a control keeps it.
COLORREF g_clrSortColumn = CLR_DEFAULT;

// The interface is declared in a system header, so the compiler lays out this function table. The
// numbers in the log lines are the methods' positions in it, counted from QueryInterface as 0.
class CVisualProperties : public IVisualProperties {
public:
    explicit CVisualProperties(bool fHollow) : m_fHollow(fHollow) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override
    {
        LogLine("visual 0");
        if (!ppv)
            return E_POINTER;
        *ppv = nullptr;
        if (!IsEqualIID(riid, IID_IUnknown) && !IsEqualIID(riid, IID_IVisualProperties))
            return E_NOINTERFACE;
        // The new pointer is a reference of its own, which the caller has to release.
        AddRef();
        *ppv = this;
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override
    {
        AddReference();
        return static_cast<ULONG>(++m_cRef);
    }
    ULONG STDMETHODCALLTYPE Release() override
    {
        if (m_cRef <= 0) {
            LogLine("bad visual 2");
            return 0;
        }
        DropReference();
        // The local copy is needed because the member no longer exists after delete this.
        const LONG cRef = --m_cRef;
        if (cRef == 0)
            delete this;
        return static_cast<ULONG>(cRef);
    }
    HRESULT STDMETHODCALLTYPE SetWatermark(HBITMAP, VPWATERMARKFLAGS) override { return Unexpected(3); }
    HRESULT STDMETHODCALLTYPE SetColor(VPCOLORFLAGS vpcf, COLORREF clr) override
    {
        LogLine("visual 4");
        // Only the sort column's colour is supported. Another flag logs "visual 4" and then "bad
        // visual 4".
        if (vpcf != VPCF_SORTCOLUMN)
            return Unexpected(4);
        const Answer answer = AnswerFor("SetSortColor");
        if (m_fHollow || Fails(answer))
            return m_fHollow ? E_FAIL : FailureOf(answer);
        // Reached only when the call is not refused, so a failed set leaves the earlier colour for
        // GetColor.
        g_clrSortColumn = clr;
        return SuccessOf(answer);
    }
    HRESULT STDMETHODCALLTYPE GetColor(VPCOLORFLAGS vpcf, COLORREF* pclr) override
    {
        LogLine("visual 5");
        // A null pointer is treated like an unsupported flag, before the table is asked.
        if (vpcf != VPCF_SORTCOLUMN || !pclr)
            return Unexpected(5);
        const Answer answer = AnswerFor("GetSortColor");
        if (m_fHollow || Fails(answer))
            return m_fHollow ? E_FAIL : FailureOf(answer);
        *pclr = g_clrSortColumn;
        return SuccessOf(answer);
    }
    HRESULT STDMETHODCALLTYPE SetItemHeight(int) override { return Unexpected(6); }
    HRESULT STDMETHODCALLTYPE GetItemHeight(int*) override { return Unexpected(7); }
    HRESULT STDMETHODCALLTYPE SetFont(const LOGFONTW*, WINBOOL) override { return Unexpected(8); }
    HRESULT STDMETHODCALLTYPE GetFont(LOGFONTW*) override { return Unexpected(9); }
    HRESULT STDMETHODCALLTYPE SetTheme(LPCWSTR, LPCWSTR) override { return Unexpected(10); }

private:
    // Private, so that an object can end only through Release and not by a delete elsewhere or on
    // the stack.
    virtual ~CVisualProperties() = default;

    HRESULT Unexpected(int iSlot)
    {
        LogLine("bad visual %d", iSlot);
        return E_NOTIMPL;
    }

    // The first reference belongs to whoever called CreateVisualProperties, which reports it with
    // AddReference.
    LONG m_cRef = 1;
    bool m_fHollow;
};

}  // namespace

void* CreateListView(HWND hwndControl, bool fHollow)
{
    // Allocation failure gives null instead of an exception, which must not cross into the
    // program; the callers turn null into a refusal.
    ListViewObject* pObject = new (std::nothrow)
        ListViewObject{c_table.data(), 1, hwndControl, fHollow};
    if (pObject)
        AddReference();
    return pObject;
}

void* CreateVisualProperties(bool fHollow)
{
    // Held as the interface pointer before it becomes void*, so the address handed out is the one
    // a COM caller expects.
    IVisualProperties* pObject = new (std::nothrow) CVisualProperties(fHollow);
    if (pObject)
        AddReference();
    return pObject;
}

}  // namespace listview_double
