// The interface road against a slot table that owes nothing to the program's declaration of
// IListView: 82 plain functions in the control's calling convention, written from the
// control's binary interface. Each finds its own place in the table when called and records
// it with its arguments, so a slot declared at the wrong place, or with arguments of the wrong
// shape (which on x86_64 shift every later argument by a register), shows here.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <shobjidl.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "listview/wrapper.h"

namespace {

constexpr size_t c_cSlots = 82;
// Recorded in place of an out-pointer the wrapper passes: where it points is its own affair.
constexpr intptr_t c_outPointer = 0x0FACE;

struct SlotCall {
    size_t iSlot;
    std::vector<intptr_t> args;  // the arguments after the object, as integers
};

// The object the wrapper is handed: the table's address first, as in every COM object.
struct TableObject {
    const void* const* pVtbl;
    ULONG cRef = 1;
    HRESULT hrAnswer = S_OK;
    std::vector<SlotCall> calls;

    void Record(const void* pfnSelf, std::vector<intptr_t> args)
    {
        size_t iSlot = SIZE_MAX;
        for (size_t i = 0; i < c_cSlots; ++i) {
            if (pVtbl[i] == pfnSelf)
                iSlot = i;
        }
        calls.push_back({iSlot, std::move(args)});
    }
};

template <typename T>
const void* Entry(T pfn)
{
    return reinterpret_cast<const void*>(pfn);
}

intptr_t Int(int i)
{
    return static_cast<intptr_t>(i);
}

intptr_t Unsigned(DWORD dw)
{
    return static_cast<intptr_t>(static_cast<uintptr_t>(dw));
}

intptr_t Pointer(const void* p)
{
    return reinterpret_cast<intptr_t>(p);
}

intptr_t Out(const void* p)
{
    return p ? c_outPointer : 0;
}

// What the slots that store a value store: each its own, so that a value that comes back
// through the wrong out-pointer shows.
const COLORREF c_clrStored = RGB(1, 2, 3);
const int c_cItemsStored = 42;
const int c_iColumnSelected = 2;
const int c_iColumnInserted = 7;
const int c_iItemInserted = 9;
const DWORD c_dwOldStyles = 0x123;
HIMAGELIST const c_himlPrevious = reinterpret_cast<HIMAGELIST>(static_cast<uintptr_t>(0x5150));

// ---- The slots, as the control's binary interface has them ----

// The slots the program does not call. They take no arguments: on i686 a call with arguments
// that landed here would leave the stack unbalanced, and the test would fail all the same.
template <size_t N>
HRESULT STDMETHODCALLTYPE Placeholder(TableObject* pThis)
{
    pThis->Record(Entry(&Placeholder<N>), {});
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE QueryInterface(TableObject* pThis, REFIID riid, void** ppv)
{
    pThis->Record(Entry(&QueryInterface), {IsEqualIID(riid, IID_IVisualProperties) ? 1 : 0, Out(ppv)});
    *ppv = nullptr;
    return E_NOINTERFACE;
}

ULONG STDMETHODCALLTYPE AddRef(TableObject* pThis)
{
    pThis->Record(Entry(&AddRef), {});
    return ++pThis->cRef;
}

ULONG STDMETHODCALLTYPE Release(TableObject* pThis)
{
    pThis->Record(Entry(&Release), {});
    return --pThis->cRef;
}

HRESULT STDMETHODCALLTYPE SetImageList(TableObject* pThis, int iImageList, HIMAGELIST himl, HIMAGELIST* phimlOld)
{
    pThis->Record(Entry(&SetImageList), {Int(iImageList), Pointer(himl), Out(phimlOld)});
    *phimlOld = c_himlPrevious;
    return pThis->hrAnswer;
}

HRESULT STDMETHODCALLTYPE GetBackgroundColor(TableObject* pThis, COLORREF* pclr)
{
    pThis->Record(Entry(&GetBackgroundColor), {Out(pclr)});
    *pclr = c_clrStored;
    return pThis->hrAnswer;
}

HRESULT STDMETHODCALLTYPE SetBackgroundColor(TableObject* pThis, COLORREF clr)
{
    pThis->Record(Entry(&SetBackgroundColor), {Unsigned(clr)});
    return pThis->hrAnswer;
}

HRESULT STDMETHODCALLTYPE SetTextBackgroundColor(TableObject* pThis, COLORREF clr)
{
    pThis->Record(Entry(&SetTextBackgroundColor), {Unsigned(clr)});
    return pThis->hrAnswer;
}

HRESULT STDMETHODCALLTYPE GetItemCount(TableObject* pThis, int* pcItems)
{
    pThis->Record(Entry(&GetItemCount), {Out(pcItems)});
    *pcItems = c_cItemsStored;
    return pThis->hrAnswer;
}

HRESULT STDMETHODCALLTYPE SetItem(TableObject* pThis, LVITEMW* pItem)
{
    pThis->Record(Entry(&SetItem), {Pointer(pItem)});
    return pThis->hrAnswer;
}

HRESULT STDMETHODCALLTYPE GetBackgroundImage(TableObject* pThis, LVBKIMAGEW* pImage)
{
    pThis->Record(Entry(&GetBackgroundImage), {Pointer(pImage)});
    return pThis->hrAnswer;
}

HRESULT STDMETHODCALLTYPE SetBackgroundImage(TableObject* pThis, LVBKIMAGEW* pImage)
{
    pThis->Record(Entry(&SetBackgroundImage), {Pointer(pImage)});
    return pThis->hrAnswer;
}

HRESULT STDMETHODCALLTYPE GetSelectedColumn(TableObject* pThis, int* piColumn)
{
    pThis->Record(Entry(&GetSelectedColumn), {Out(piColumn)});
    *piColumn = c_iColumnSelected;
    return pThis->hrAnswer;
}

HRESULT STDMETHODCALLTYPE SetSelectedColumn(TableObject* pThis, int iColumn)
{
    pThis->Record(Entry(&SetSelectedColumn), {Int(iColumn)});
    return pThis->hrAnswer;
}

HRESULT STDMETHODCALLTYPE SetView(TableObject* pThis, DWORD dwView)
{
    pThis->Record(Entry(&SetView), {Unsigned(dwView)});
    return pThis->hrAnswer;
}

HRESULT STDMETHODCALLTYPE InsertItem(TableObject* pThis, LVITEMW* pItem, int* piItem)
{
    pThis->Record(Entry(&InsertItem), {Pointer(pItem), Out(piItem)});
    *piItem = c_iItemInserted;
    return pThis->hrAnswer;
}

// The item and its group are one record, passed by value.
HRESULT STDMETHODCALLTYPE GetItemRect(TableObject* pThis, LVITEMINDEX itemIndex, int nCode, RECT* prc)
{
    pThis->Record(Entry(&GetItemRect), {Int(itemIndex.iItem), Int(itemIndex.iGroup), Int(nCode), Pointer(prc)});
    return pThis->hrAnswer;
}

HRESULT STDMETHODCALLTYPE InsertColumn(TableObject* pThis, int iColumn, LVCOLUMNW* pColumn, int* piColumn)
{
    pThis->Record(Entry(&InsertColumn), {Int(iColumn), Pointer(pColumn), Out(piColumn)});
    *piColumn = c_iColumnInserted;
    return pThis->hrAnswer;
}

HRESULT STDMETHODCALLTYPE SetExtendedStyle(TableObject* pThis, DWORD dwMask, DWORD dwStyles, DWORD* pdwOldStyles)
{
    pThis->Record(Entry(&SetExtendedStyle), {Unsigned(dwMask), Unsigned(dwStyles), Out(pdwOldStyles)});
    *pdwOldStyles = c_dwOldStyles;
    return pThis->hrAnswer;
}

template <size_t... I>
std::array<const void*, c_cSlots> PlaceholderTable(std::index_sequence<I...>)
{
    return {Entry(&Placeholder<I>)...};
}

std::array<const void*, c_cSlots> SlotTable()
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

// What the operations are given; the slots must see exactly these.
struct Arguments {
    RECT rc = {};
    LVITEMW item = {};
    LVCOLUMNW column = {};
    LVBKIMAGEW image = {};
    HIMAGELIST himl = reinterpret_cast<HIMAGELIST>(static_cast<uintptr_t>(0x7070));
};

struct SlotCase {
    const char* pszName;
    size_t iSlot;
    LONG_PTR (*pfnRun)(CListViewWrapper& w, Arguments& a);
    std::vector<intptr_t> (*pfnExpectedArgs)(const Arguments& a);
    LONG_PTR lResult;  // when the slot succeeds
};

const SlotCase c_rgSlotCases[] = {
    {"SetImageList", 6,
     [](CListViewWrapper& w, Arguments& a) { return reinterpret_cast<LONG_PTR>(w.SetImageList(a.himl, LVSIL_SMALL)); },
     [](const Arguments& a) { return std::vector<intptr_t>{LVSIL_SMALL, Pointer(a.himl), c_outPointer}; },
     reinterpret_cast<LONG_PTR>(c_himlPrevious)},
    {"GetBkColor", 7, [](CListViewWrapper& w, Arguments&) { return static_cast<LONG_PTR>(w.GetBkColor()); },
     [](const Arguments&) { return std::vector<intptr_t>{c_outPointer}; }, static_cast<LONG_PTR>(c_clrStored)},
    {"SetBkColor", 8, [](CListViewWrapper& w, Arguments&) { return static_cast<LONG_PTR>(w.SetBkColor(RGB(4, 5, 6))); },
     [](const Arguments&) { return std::vector<intptr_t>{Unsigned(RGB(4, 5, 6))}; }, TRUE},
    {"SetTextBkColor", 12,
     [](CListViewWrapper& w, Arguments&) { return static_cast<LONG_PTR>(w.SetTextBkColor(CLR_NONE)); },
     [](const Arguments&) { return std::vector<intptr_t>{Unsigned(CLR_NONE)}; }, TRUE},
    {"GetItemCount", 15, [](CListViewWrapper& w, Arguments&) { return static_cast<LONG_PTR>(w.GetItemCount()); },
     [](const Arguments&) { return std::vector<intptr_t>{c_outPointer}; }, c_cItemsStored},
    {"SetItem", 18, [](CListViewWrapper& w, Arguments& a) { return static_cast<LONG_PTR>(w.SetItem(&a.item)); },
     [](const Arguments& a) { return std::vector<intptr_t>{Pointer(&a.item)}; }, TRUE},
    {"GetBkImage", 23, [](CListViewWrapper& w, Arguments& a) { return static_cast<LONG_PTR>(w.GetBkImage(&a.image)); },
     [](const Arguments& a) { return std::vector<intptr_t>{Pointer(&a.image)}; }, TRUE},
    {"SetBkImage", 24, [](CListViewWrapper& w, Arguments& a) { return static_cast<LONG_PTR>(w.SetBkImage(&a.image)); },
     [](const Arguments& a) { return std::vector<intptr_t>{Pointer(&a.image)}; }, TRUE},
    {"GetSelectedColumn", 27,
     [](CListViewWrapper& w, Arguments&) { return static_cast<LONG_PTR>(w.GetSelectedColumn()); },
     [](const Arguments&) { return std::vector<intptr_t>{c_outPointer}; }, c_iColumnSelected},
    {"SetSelectedColumn", 28,
     [](CListViewWrapper& w, Arguments&) { return static_cast<LONG_PTR>(w.SetSelectedColumn(3)); },
     [](const Arguments&) { return std::vector<intptr_t>{3}; }, TRUE},
    {"SetView", 30, [](CListViewWrapper& w, Arguments&) { return static_cast<LONG_PTR>(w.SetView(LV_VIEW_LIST)); },
     [](const Arguments&) { return std::vector<intptr_t>{LV_VIEW_LIST}; }, 1},
    {"InsertItem", 31, [](CListViewWrapper& w, Arguments& a) { return static_cast<LONG_PTR>(w.InsertItem(&a.item)); },
     [](const Arguments& a) { return std::vector<intptr_t>{Pointer(&a.item), c_outPointer}; }, c_iItemInserted},
    {"GetItemRect", 35,
     [](CListViewWrapper& w, Arguments& a) { return static_cast<LONG_PTR>(w.GetItemRect(5, &a.rc, LVIR_BOUNDS)); },
     [](const Arguments& a) { return std::vector<intptr_t>{5, -1, LVIR_BOUNDS, Pointer(&a.rc)}; }, TRUE},
    {"GetItemRect, label", 35,
     [](CListViewWrapper& w, Arguments& a) { return static_cast<LONG_PTR>(w.GetItemRect(1, &a.rc, LVIR_LABEL)); },
     [](const Arguments& a) { return std::vector<intptr_t>{1, -1, LVIR_LABEL, Pointer(&a.rc)}; }, TRUE},
    {"InsertColumn", 66,
     [](CListViewWrapper& w, Arguments& a) { return static_cast<LONG_PTR>(w.InsertColumn(4, &a.column)); },
     [](const Arguments& a) { return std::vector<intptr_t>{4, Pointer(&a.column), c_outPointer}; },
     c_iColumnInserted},
    {"SetExtendedStyle", 81,
     [](CListViewWrapper& w, Arguments&) {
         return static_cast<LONG_PTR>(w.SetExtendedStyle(LVS_EX_TRANSPARENTBKGND, LVS_EX_GRIDLINES));
     },
     [](const Arguments&) {
         return std::vector<intptr_t>{Unsigned(LVS_EX_TRANSPARENTBKGND), Unsigned(LVS_EX_GRIDLINES), c_outPointer};
     },
     static_cast<LONG_PTR>(c_dwOldStyles)},
    // Not a dual-road operation, but its QueryInterface goes through the same table.
    {"GetSortColor", 0, [](CListViewWrapper& w, Arguments&) { return static_cast<LONG_PTR>(w.GetSortColor()); },
     [](const Arguments&) { return std::vector<intptr_t>{1, c_outPointer}; }, static_cast<LONG_PTR>(CLR_DEFAULT)},
};

std::string Describe(const SlotCall& call)
{
    std::string text = "slot " + std::to_string(call.iSlot) + " (";
    for (intptr_t arg : call.args)
        text += " " + std::to_string(arg);
    return text + " )";
}

// A success answer of either kind gives the same results: success is any HRESULT of 0 or more.
TEST(ListViewSlotTable, EveryOperationLandsOnItsSlotWithItsArguments)
{
    const std::array<const void*, c_cSlots> table = SlotTable();
    // An entry finds its place by its address, so no two may share one.
    std::vector<const void*> sorted(table.begin(), table.end());
    std::sort(sorted.begin(), sorted.end());
    ASSERT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end());
    for (HRESULT hrAnswer : {S_OK, S_FALSE}) {
        SCOPED_TRACE(testing::Message() << "answer " << hrAnswer);
        TableObject object;
        object.pVtbl = table.data();
        object.hrAnswer = hrAnswer;
        {
            CListViewWrapper wrapper;
            wrapper.m_pIListView = reinterpret_cast<IListView*>(&object);
            wrapper.m_fUseMessages = FALSE;
            for (const SlotCase& op : c_rgSlotCases) {
                SCOPED_TRACE(op.pszName);
                Arguments arguments;
                object.calls.clear();
                const LONG_PTR lResult = op.pfnRun(wrapper, arguments);
                ASSERT_EQ(object.calls.size(), 1u);
                EXPECT_EQ(object.calls[0].iSlot, op.iSlot) << Describe(object.calls[0]);
                EXPECT_EQ(object.calls[0].args, op.pfnExpectedArgs(arguments)) << Describe(object.calls[0]);
                EXPECT_EQ(lResult, op.lResult);
            }
            object.calls.clear();
        }
        // The wrapper gives back the one reference it was handed, through slot 2, and nothing else.
        ASSERT_EQ(object.calls.size(), 1u);
        EXPECT_EQ(object.calls[0].iSlot, 2u);
        EXPECT_EQ(object.cRef, 0u);
    }
}

}  // namespace
