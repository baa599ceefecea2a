// CListViewWrapper: the one door to the list-view control under test. Every request goes
// through one of its operations, by window message or through IListView as the road chosen
// at creation says.
#pragma once
#include <windows.h>
#include <commctrl.h>

#include "listview/ilistview.h"

// Seam: how the backdrop brushes are made.
extern HBRUSH (WINAPI *g_pfnCreateSolidBrush)(COLORREF);

class CListViewWrapper {
public:
    // Creates the wrapper and its control, and chooses the road; null on failure.
    static CListViewWrapper* Create(DWORD dwExStyle, DWORD dwStyle, int x, int y, int cx, int cy,
                                    HWND hwndParent, UINT id);

    CListViewWrapper();
    ~CListViewWrapper();
    CListViewWrapper(const CListViewWrapper&) = delete;
    CListViewWrapper& operator=(const CListViewWrapper&) = delete;

    BOOL CreateControl(DWORD dwExStyle, LPCWSTR pszCaption, DWORD dwStyle, int x, int y, int cx, int cy,
                       HWND hwndParent, UINT id, HINSTANCE hInstance);
    // FALSE only when the interface road was asked for and the control offers none.
    BOOL QueryListViewInterface(BOOL fMessages);
    void DestroyControl();

    // The operations; each goes by message or by IListView as m_fUseMessages says.
    COLORREF GetBkColor();
    BOOL SetBkColor(COLORREF clr);
    BOOL SetTextBkColor(COLORREF clr);
    BOOL GetBkImage(LVBKIMAGEW* pImage);
    BOOL SetBkImage(LVBKIMAGEW* pImage);
    int GetSelectedColumn();
    BOOL SetSelectedColumn(int iColumn);
    int GetItemCount();
    BOOL GetItemRect(int iItem, RECT* prc, int nCode);
    int InsertColumn(int iColumn, LVCOLUMNW* pColumn);
    int InsertItem(LVITEMW* pItem);
    BOOL SetItem(LVITEMW* pItem);
    // pfTaken, if given, tells whether the control now holds the list: the previous list, null
    // both when there was none and on failure, cannot tell.
    HIMAGELIST SetImageList(HIMAGELIST himl, int iImageList, BOOL* pfTaken = nullptr);
    DWORD SetExtendedStyle(DWORD dwMask, DWORD dwStyles);
    int SetView(DWORD dwView);
    // The window style's type bits, on either road; values above 3 are ignored.
    void SetStyle(DWORD dwType);
    // The selected column's colour: always through IListView's IVisualProperties.
    COLORREF GetSortColor();
    BOOL SetSortColor(COLORREF clr);

    // Fills the control with the image lists, columns and rows that every feature shows on.
    BOOL AddSampleContent();
    // The rectangle the backdrop fills, in the list view's client coordinates; FALSE when it
    // paints nothing.
    BOOL BackdropRect(RECT* prc);
    // Paints the list view's backdrop in its own client coordinates; the second form over
    // rcBackdrop, its BackdropRect already read.
    void PaintBackdrop(HDC hdc);
    void PaintBackdrop(HDC hdc, const RECT& rcBackdrop);

    // Read by the main window's painting and commands, and by the tests.
    HWND m_hwnd;
    IListView* m_pIListView;
    BOOL m_fUseMessages;
    HBRUSH m_hbrBackground;
    HBRUSH m_hbrStripe[2];
    BOOL m_fStripes;
};
