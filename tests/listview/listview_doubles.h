// Test doubles for the list-view tests. Wine's control hands out no IListView, so the tests
// bring their own: CTestListView implements the used slots by sending the matching LVM_
// message to the real control, and CControlSpy subclasses that control so that it answers the
// interface query with it. The spy also logs the LVM_ messages the wrapper sends directly,
// which is how a test tells the message road from the interface road.
#pragma once
#include <windows.h>
#include <commctrl.h>
#include <shobjidl.h>

#include <vector>

#include "listview/ilistview.h"
#include "listview/wrapper.h"

// A call seen by the spy (message) or by the test interface (slot); wParam and lParam are the
// first two arguments, type-punned to integers.
struct LoggedCall {
    UINT uCode;  // message number, or slot number
    WPARAM wParam;
    LPARAM lParam;
    LVITEMW item;  // for the item calls: the record as it was at the call
};

// A test IVisualProperties: keeps one colour; can be told to fail GetColor and SetColor.
class CTestVisualProperties : public IVisualProperties {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override;
    ULONG STDMETHODCALLTYPE AddRef() override { return ++m_cRef; }
    ULONG STDMETHODCALLTYPE Release() override { return --m_cRef; }
    HRESULT STDMETHODCALLTYPE SetWatermark(HBITMAP, VPWATERMARKFLAGS) override { return Unexpected(); }
    HRESULT STDMETHODCALLTYPE SetColor(VPCOLORFLAGS vpcf, COLORREF cr) override;
    HRESULT STDMETHODCALLTYPE GetColor(VPCOLORFLAGS vpcf, COLORREF* pcr) override;
    HRESULT STDMETHODCALLTYPE SetItemHeight(int) override { return Unexpected(); }
    HRESULT STDMETHODCALLTYPE GetItemHeight(int*) override { return Unexpected(); }
    HRESULT STDMETHODCALLTYPE SetFont(const LOGFONTW*, WINBOOL) override { return Unexpected(); }
    HRESULT STDMETHODCALLTYPE GetFont(LOGFONTW*) override { return Unexpected(); }
    HRESULT STDMETHODCALLTYPE SetTheme(LPCWSTR, LPCWSTR) override { return Unexpected(); }

    HRESULT Unexpected() { ++m_cUnexpected; return E_NOTIMPL; }

    ULONG m_cRef = 1;  // the test's own reference
    bool m_fFail = false;
    HRESULT m_hrSuccess = S_OK;  // what GetColor and SetColor answer when they work
    COLORREF m_clr = CLR_DEFAULT;
    int m_cGetColor = 0;
    int m_cSetColor = 0;
    int m_cUnexpected = 0;
    int m_cWrongFlags = 0;  // calls with anything but VPCF_SORTCOLUMN
};

class CControlSpy;

// A test IListView. In forwarding mode each used slot sends its message to the real control
// (past the spy's log) and stores or tests the answer as the slot table says; a slot in
// m_uFailSlot on its m_iFailAt-th call (or every slot, with m_fFailAll) returns E_FAIL and
// stores nothing.
class CTestListView : public IListView {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override;
    ULONG STDMETHODCALLTYPE AddRef() override { return ++m_cRef; }
    ULONG STDMETHODCALLTYPE Release() override { return --m_cRef; }
    ILISTVIEW_UNUSED_SLOTS(++m_cUnusedSlots; return E_NOTIMPL;)
    HRESULT STDMETHODCALLTYPE SetImageList(int iImageList, HIMAGELIST himl, HIMAGELIST* phimlOld) override;
    HRESULT STDMETHODCALLTYPE GetBackgroundColor(COLORREF* pclr) override;
    HRESULT STDMETHODCALLTYPE SetBackgroundColor(COLORREF clr) override;
    HRESULT STDMETHODCALLTYPE SetTextBackgroundColor(COLORREF clr) override;
    HRESULT STDMETHODCALLTYPE GetItemCount(int* pcItems) override;
    HRESULT STDMETHODCALLTYPE SetItem(LVITEMW* pItem) override;
    HRESULT STDMETHODCALLTYPE GetBackgroundImage(LVBKIMAGEW* pImage) override;
    HRESULT STDMETHODCALLTYPE SetBackgroundImage(LVBKIMAGEW* pImage) override;
    HRESULT STDMETHODCALLTYPE GetSelectedColumn(int* piColumn) override;
    HRESULT STDMETHODCALLTYPE SetSelectedColumn(int iColumn) override;
    HRESULT STDMETHODCALLTYPE SetView(DWORD dwView) override;
    HRESULT STDMETHODCALLTYPE InsertItem(LVITEMW* pItem, int* piItem) override;
    HRESULT STDMETHODCALLTYPE GetItemRect(LVITEMINDEX itemIndex, int nCode, RECT* prc) override;
    HRESULT STDMETHODCALLTYPE InsertColumn(int iColumn, LVCOLUMNW* pColumn, int* piColumn) override;
    HRESULT STDMETHODCALLTYPE SetExtendedStyle(DWORD dwMask, DWORD dwStyles, DWORD* pdwOldStyles) override;

    // Slot numbers of the calls so far, in order.
    std::vector<UINT> Slots() const;

    CControlSpy* m_pSpy = nullptr;               // the control the slots forward to
    CTestVisualProperties* m_pVisual = nullptr;  // null: QueryInterface for it fails
    bool m_fFailAll = false;
    HRESULT m_hrSuccess = S_OK;  // what a working slot answers; S_FALSE is a success too
    UINT m_uFailSlot = 0;
    int m_iFailAt = 0;
    ULONG m_cRef = 1;  // the test's own reference
    int m_cQueryInterface = 0;
    int m_cUnusedSlots = 0;
    int m_cBadGroup = 0;  // GetItemRect calls whose group argument was not -1
    int m_nLastRectCode = -100;  // GetItemRect's code argument
    std::vector<LoggedCall> m_calls;

private:
    bool Enter(UINT uSlot, WPARAM wParam, LPARAM lParam);
    LRESULT Forward(UINT uMsg, WPARAM wParam, LPARAM lParam);
    int m_cFailSlotSeen = 0;
};

// Subclasses a list-view control: answers the interface query with m_pListView (when set),
// logs the LVM_ messages that reach it from outside, and can make one of them fail.
class CControlSpy {
public:
    CControlSpy() = default;
    ~CControlSpy() { Detach(); }
    CControlSpy(const CControlSpy&) = delete;
    CControlSpy& operator=(const CControlSpy&) = delete;

    void Attach(HWND hwnd);
    void Detach();
    // The real control's answer, bypassing the log.
    LRESULT CallControl(UINT uMsg, WPARAM wParam, LPARAM lParam);
    // Message numbers logged so far, in order.
    std::vector<UINT> Messages() const;

    HWND m_hwnd = nullptr;
    IListView* m_pListView = nullptr;  // what the control hands out; null: answers 0 as Wine does
    // A half-built control: the query answers m_lQueryAnswer and stores m_pListView (null
    // included) without a reference.
    bool m_fHalfAnswer = false;
    LRESULT m_lQueryAnswer = 0;
    int m_cQueries = 0;
    UINT m_uFailMessage = 0;  // this message answers m_lFailResult, on its m_iFailAt-th arrival (1-based)
    int m_iFailAt = 0;
    LRESULT m_lFailResult = 0;
    std::vector<LoggedCall> m_log;
    LONG m_lLeftAtGetItemRect = 0;  // the rectangle's left member as LVM_GETITEMRECT found it

private:
    static LRESULT CALLBACK SubclassProc(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam);
    WNDPROC m_pfnOriginal = nullptr;
    int m_cFailMessageSeen = 0;
};

// A plain top-level window of the tests' own class, parent of the list view. While
// s_pSpyForNextChild is set, the next SysListView32 child created in it is subclassed by that
// spy during its creation, before CListViewWrapper::Create asks it for the interface.
class CTestParent {
public:
    CTestParent();
    ~CTestParent();
    CTestParent(const CTestParent&) = delete;
    CTestParent& operator=(const CTestParent&) = delete;

    HWND m_hwnd = nullptr;
    static CControlSpy* s_pSpyForNextChild;

private:
    static LRESULT CALLBACK WndProc(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam);
};

constexpr DWORD c_dwListViewStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;

// The factory as the main window calls it, with the spy (if any) in place before the query.
CListViewWrapper* CreateWrapper(CTestParent& parent, CControlSpy* pSpy, DWORD dwStyle = c_dwListViewStyle);

// The number of columns of a report-capable control (its header's item count).
int ColumnCount(HWND hwndListView);
