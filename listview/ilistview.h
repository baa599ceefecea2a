// IListView, the list-view control's own COM-style interface. It has no published
// declaration: it is known by its identifier and by the positions of its slots, counted from
// QueryInterface as 0. Only the slots with names are called; the others hold their places.
#pragma once
#include <windows.h>
#include <commctrl.h>
#include <unknwn.h>

// The list-view message that hands out IListView: wParam is the identifier, lParam the
// address that receives the pointer. The platform headers do not name it.
constexpr UINT LVM_QUERYINTERFACE = LVM_FIRST + 189;

// {2FFE2979-5928-4386-9CDB-8E1F15B72FB4}
constexpr IID IID_IListView = {0x2FFE2979, 0x5928, 0x4386, {0x9C, 0xDB, 0x8E, 0x1F, 0x15, 0xB7, 0x2F, 0xB4}};

// The order of declaration is the contract with the control: a call goes through the position in
// the table, not through the name. IUnknown fills slots 0 to 2, so the first method here is slot
// 3. With 8-byte pointers slot 6 lies at byte 48. Adding, removing or moving one line shifts every
// later slot, and the calls then land in other functions with the wrong arguments.
struct IListView : public IUnknown {
    // A placeholder declares no parameters because only its place counts; calling one would pass
    // nothing to a function that may expect arguments. ILISTVIEW_UNUSED_SLOTS overrides each
    // placeholder by name, so giving one a real name or signature means taking it out of that
    // macro too, or the override no longer compiles.
    virtual HRESULT STDMETHODCALLTYPE Unused3() = 0;
    virtual HRESULT STDMETHODCALLTYPE Unused4() = 0;
    virtual HRESULT STDMETHODCALLTYPE Unused5() = 0;
    // The list type comes before the list, the reverse of CListViewWrapper::SetImageList. The
    // previous list comes back through phimlOld, since the return value carries only the outcome.
    virtual HRESULT STDMETHODCALLTYPE SetImageList(int iImageList, HIMAGELIST himl, HIMAGELIST* phimlOld) = 0;  // slot 6
    // The colour arrives through pclr, apart from the HRESULT. The wrapper presets its variable to
    // CLR_NONE, which is what its caller sees if nothing is stored.
    virtual HRESULT STDMETHODCALLTYPE GetBackgroundColor(COLORREF* pclr) = 0;  // slot 7
    virtual HRESULT STDMETHODCALLTYPE SetBackgroundColor(COLORREF clr) = 0;  // slot 8
    // Slots 9 to 11 keep SetTextBackgroundColor at 12.
    virtual HRESULT STDMETHODCALLTYPE Unused9() = 0;
    virtual HRESULT STDMETHODCALLTYPE Unused10() = 0;
    virtual HRESULT STDMETHODCALLTYPE Unused11() = 0;
    virtual HRESULT STDMETHODCALLTYPE SetTextBackgroundColor(COLORREF clr) = 0;  // slot 12
    virtual HRESULT STDMETHODCALLTYPE Unused13() = 0;
    virtual HRESULT STDMETHODCALLTYPE Unused14() = 0;
    // The wrapper starts its count at 0, so a call that stores nothing reads as an empty list.
    virtual HRESULT STDMETHODCALLTYPE GetItemCount(int* pcItems) = 0;  // slot 15
    virtual HRESULT STDMETHODCALLTYPE Unused16() = 0;
    virtual HRESULT STDMETHODCALLTYPE Unused17() = 0;
    // Takes the same LVITEMW that the wrapper would send with LVM_SETITEMW. The sample content
    // uses it for the texts of columns 1 and 2, after InsertItem has made the row.
    virtual HRESULT STDMETHODCALLTYPE SetItem(LVITEMW* pItem) = 0;  // slot 18
    // Slots 19 to 22 keep the two background image methods at 23 and 24.
    virtual HRESULT STDMETHODCALLTYPE Unused19() = 0;
    virtual HRESULT STDMETHODCALLTYPE Unused20() = 0;
    virtual HRESULT STDMETHODCALLTYPE Unused21() = 0;
    virtual HRESULT STDMETHODCALLTYPE Unused22() = 0;
    // The wrapper hands over its caller's structure untouched on either road, so a caller prepares
    // it as it would for LVM_GETBKIMAGEW.
    virtual HRESULT STDMETHODCALLTYPE GetBackgroundImage(LVBKIMAGEW* pImage) = 0;  // slot 23
    virtual HRESULT STDMETHODCALLTYPE SetBackgroundImage(LVBKIMAGEW* pImage) = 0;  // slot 24
    virtual HRESULT STDMETHODCALLTYPE Unused25() = 0;
    virtual HRESULT STDMETHODCALLTYPE Unused26() = 0;
    // A column index from 0; the wrapper presets -1, which stands for no selected column.
    virtual HRESULT STDMETHODCALLTYPE GetSelectedColumn(int* piColumn) = 0;  // slot 27
    virtual HRESULT STDMETHODCALLTYPE SetSelectedColumn(int iColumn) = 0;  // slot 28
    virtual HRESULT STDMETHODCALLTYPE Unused29() = 0;
    // Receives the same view value as LVM_SETVIEW. The outcome is an HRESULT here, which the
    // wrapper turns into the message's 1 or -1.
    virtual HRESULT STDMETHODCALLTYPE SetView(DWORD dwView) = 0;  // slot 30
    // The index of the new item comes back through piItem, where LVM_INSERTITEMW returns it as the
    // result. It need not equal pItem->iItem, because a control that sorts its items chooses the
    // place itself.
    virtual HRESULT STDMETHODCALLTYPE InsertItem(LVITEMW* pItem, int* piItem) = 0;  // slot 31
    virtual HRESULT STDMETHODCALLTYPE Unused32() = 0;
    virtual HRESULT STDMETHODCALLTYPE Unused33() = 0;
    virtual HRESULT STDMETHODCALLTYPE Unused34() = 0;
    // The item and its group travel as one record, by value: on x86_64 it fills a single
    // register, so declaring its two ints apart would shift the code and the rectangle.
    virtual HRESULT STDMETHODCALLTYPE GetItemRect(LVITEMINDEX itemIndex, int nCode, RECT* prc) = 0;  // slot 35
    // Thirty placeholders, 36 to 65, bridge the gap between GetItemRect at 35 and InsertColumn at
    // 66. With 8-byte pointers InsertColumn is then at byte 528; one placeholder too few would put
    // it at 520, which is slot 65.
    virtual HRESULT STDMETHODCALLTYPE Unused36() = 0;
    virtual HRESULT STDMETHODCALLTYPE Unused37() = 0;
    virtual HRESULT STDMETHODCALLTYPE Unused38() = 0;
    virtual HRESULT STDMETHODCALLTYPE Unused39() = 0;
    virtual HRESULT STDMETHODCALLTYPE Unused40() = 0;
    virtual HRESULT STDMETHODCALLTYPE Unused41() = 0;
    virtual HRESULT STDMETHODCALLTYPE Unused42() = 0;
    virtual HRESULT STDMETHODCALLTYPE Unused43() = 0;
    virtual HRESULT STDMETHODCALLTYPE Unused44() = 0;
    virtual HRESULT STDMETHODCALLTYPE Unused45() = 0;
    virtual HRESULT STDMETHODCALLTYPE Unused46() = 0;
    virtual HRESULT STDMETHODCALLTYPE Unused47() = 0;
    virtual HRESULT STDMETHODCALLTYPE Unused48() = 0;
    virtual HRESULT STDMETHODCALLTYPE Unused49() = 0;
    virtual HRESULT STDMETHODCALLTYPE Unused50() = 0;
    virtual HRESULT STDMETHODCALLTYPE Unused51() = 0;
    virtual HRESULT STDMETHODCALLTYPE Unused52() = 0;
    virtual HRESULT STDMETHODCALLTYPE Unused53() = 0;
    virtual HRESULT STDMETHODCALLTYPE Unused54() = 0;
    virtual HRESULT STDMETHODCALLTYPE Unused55() = 0;
    virtual HRESULT STDMETHODCALLTYPE Unused56() = 0;
    virtual HRESULT STDMETHODCALLTYPE Unused57() = 0;
    virtual HRESULT STDMETHODCALLTYPE Unused58() = 0;
    virtual HRESULT STDMETHODCALLTYPE Unused59() = 0;
    virtual HRESULT STDMETHODCALLTYPE Unused60() = 0;
    virtual HRESULT STDMETHODCALLTYPE Unused61() = 0;
    virtual HRESULT STDMETHODCALLTYPE Unused62() = 0;
    virtual HRESULT STDMETHODCALLTYPE Unused63() = 0;
    virtual HRESULT STDMETHODCALLTYPE Unused64() = 0;
    virtual HRESULT STDMETHODCALLTYPE Unused65() = 0;
    // The new column's index comes back through piColumn. The wrapper presets its variable to -1,
    // so a call that stores nothing looks like the failure of LVM_INSERTCOLUMNW.
    virtual HRESULT STDMETHODCALLTYPE InsertColumn(int iColumn, LVCOLUMNW* pColumn, int* piColumn) = 0;  // slot 66
    // Fourteen placeholders, 67 to 80, keep SetExtendedStyle at 81.
    virtual HRESULT STDMETHODCALLTYPE Unused67() = 0;
    virtual HRESULT STDMETHODCALLTYPE Unused68() = 0;
    virtual HRESULT STDMETHODCALLTYPE Unused69() = 0;
    virtual HRESULT STDMETHODCALLTYPE Unused70() = 0;
    virtual HRESULT STDMETHODCALLTYPE Unused71() = 0;
    virtual HRESULT STDMETHODCALLTYPE Unused72() = 0;
    virtual HRESULT STDMETHODCALLTYPE Unused73() = 0;
    virtual HRESULT STDMETHODCALLTYPE Unused74() = 0;
    virtual HRESULT STDMETHODCALLTYPE Unused75() = 0;
    virtual HRESULT STDMETHODCALLTYPE Unused76() = 0;
    virtual HRESULT STDMETHODCALLTYPE Unused77() = 0;
    virtual HRESULT STDMETHODCALLTYPE Unused78() = 0;
    virtual HRESULT STDMETHODCALLTYPE Unused79() = 0;
    virtual HRESULT STDMETHODCALLTYPE Unused80() = 0;
    // The mask comes first and picks the bits to change: with a mask of 0x20 and styles of 0x21
    // only bit 0x20 is set, and bit 0x01 stays as it was. The styles before the call come back
    // through pdwOldStyles. Declarations can end here because slots after the last one called do
    // not move those before it; a later slot would need placeholders from 82 on.
    virtual HRESULT STDMETHODCALLTYPE SetExtendedStyle(DWORD dwMask, DWORD dwStyles, DWORD* pdwOldStyles) = 0;  // slot 81
};

// The placeholder slots, for implementations of the interface (the tests' doubles).
#define ILISTVIEW_UNUSED_SLOTS(body) \
    HRESULT STDMETHODCALLTYPE Unused3() override { body } \
    HRESULT STDMETHODCALLTYPE Unused4() override { body } \
    HRESULT STDMETHODCALLTYPE Unused5() override { body } \
    HRESULT STDMETHODCALLTYPE Unused9() override { body } \
    HRESULT STDMETHODCALLTYPE Unused10() override { body } \
    HRESULT STDMETHODCALLTYPE Unused11() override { body } \
    HRESULT STDMETHODCALLTYPE Unused13() override { body } \
    HRESULT STDMETHODCALLTYPE Unused14() override { body } \
    HRESULT STDMETHODCALLTYPE Unused16() override { body } \
    HRESULT STDMETHODCALLTYPE Unused17() override { body } \
    HRESULT STDMETHODCALLTYPE Unused19() override { body } \
    HRESULT STDMETHODCALLTYPE Unused20() override { body } \
    HRESULT STDMETHODCALLTYPE Unused21() override { body } \
    HRESULT STDMETHODCALLTYPE Unused22() override { body } \
    HRESULT STDMETHODCALLTYPE Unused25() override { body } \
    HRESULT STDMETHODCALLTYPE Unused26() override { body } \
    HRESULT STDMETHODCALLTYPE Unused29() override { body } \
    HRESULT STDMETHODCALLTYPE Unused32() override { body } \
    HRESULT STDMETHODCALLTYPE Unused33() override { body } \
    HRESULT STDMETHODCALLTYPE Unused34() override { body } \
    HRESULT STDMETHODCALLTYPE Unused36() override { body } \
    HRESULT STDMETHODCALLTYPE Unused37() override { body } \
    HRESULT STDMETHODCALLTYPE Unused38() override { body } \
    HRESULT STDMETHODCALLTYPE Unused39() override { body } \
    HRESULT STDMETHODCALLTYPE Unused40() override { body } \
    HRESULT STDMETHODCALLTYPE Unused41() override { body } \
    HRESULT STDMETHODCALLTYPE Unused42() override { body } \
    HRESULT STDMETHODCALLTYPE Unused43() override { body } \
    HRESULT STDMETHODCALLTYPE Unused44() override { body } \
    HRESULT STDMETHODCALLTYPE Unused45() override { body } \
    HRESULT STDMETHODCALLTYPE Unused46() override { body } \
    HRESULT STDMETHODCALLTYPE Unused47() override { body } \
    HRESULT STDMETHODCALLTYPE Unused48() override { body } \
    HRESULT STDMETHODCALLTYPE Unused49() override { body } \
    HRESULT STDMETHODCALLTYPE Unused50() override { body } \
    HRESULT STDMETHODCALLTYPE Unused51() override { body } \
    HRESULT STDMETHODCALLTYPE Unused52() override { body } \
    HRESULT STDMETHODCALLTYPE Unused53() override { body } \
    HRESULT STDMETHODCALLTYPE Unused54() override { body } \
    HRESULT STDMETHODCALLTYPE Unused55() override { body } \
    HRESULT STDMETHODCALLTYPE Unused56() override { body } \
    HRESULT STDMETHODCALLTYPE Unused57() override { body } \
    HRESULT STDMETHODCALLTYPE Unused58() override { body } \
    HRESULT STDMETHODCALLTYPE Unused59() override { body } \
    HRESULT STDMETHODCALLTYPE Unused60() override { body } \
    HRESULT STDMETHODCALLTYPE Unused61() override { body } \
    HRESULT STDMETHODCALLTYPE Unused62() override { body } \
    HRESULT STDMETHODCALLTYPE Unused63() override { body } \
    HRESULT STDMETHODCALLTYPE Unused64() override { body } \
    HRESULT STDMETHODCALLTYPE Unused65() override { body } \
    HRESULT STDMETHODCALLTYPE Unused67() override { body } \
    HRESULT STDMETHODCALLTYPE Unused68() override { body } \
    HRESULT STDMETHODCALLTYPE Unused69() override { body } \
    HRESULT STDMETHODCALLTYPE Unused70() override { body } \
    HRESULT STDMETHODCALLTYPE Unused71() override { body } \
    HRESULT STDMETHODCALLTYPE Unused72() override { body } \
    HRESULT STDMETHODCALLTYPE Unused73() override { body } \
    HRESULT STDMETHODCALLTYPE Unused74() override { body } \
    HRESULT STDMETHODCALLTYPE Unused75() override { body } \
    HRESULT STDMETHODCALLTYPE Unused76() override { body } \
    HRESULT STDMETHODCALLTYPE Unused77() override { body } \
    HRESULT STDMETHODCALLTYPE Unused78() override { body } \
    HRESULT STDMETHODCALLTYPE Unused79() override { body } \
    HRESULT STDMETHODCALLTYPE Unused80() override { body }
