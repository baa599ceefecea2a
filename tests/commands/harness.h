// What the command and dialog tests share: a real main window with its list view, a way to
// drive a modal dialog as a user would, a recording IListView, a spy on the list view's
// LVM_SETBKIMAGEW, and bitmap files written at run time.
#pragma once
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <shobjidl.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/mainwindow.h"
#include "listview/ilistview.h"
#include "listview/wrapper.h"
#include "support/box_recorder.h"

// The tests' own IListView with IVisualProperties: records what it is given, answers as told.
class FakeListView final : public IListView, public IVisualProperties {
public:
    FakeListView() = default;
    ~FakeListView();
    FakeListView(const FakeListView&) = delete;
    FakeListView& operator=(const FakeListView&) = delete;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override;
    ULONG STDMETHODCALLTYPE AddRef() override { return ++m_cRef; }
    ULONG STDMETHODCALLTYPE Release() override { return --m_cRef; }

    HRESULT STDMETHODCALLTYPE SetImageList(int, HIMAGELIST, HIMAGELIST*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetBackgroundColor(COLORREF* pclr) override;
    HRESULT STDMETHODCALLTYPE SetBackgroundColor(COLORREF clr) override;
    HRESULT STDMETHODCALLTYPE SetTextBackgroundColor(COLORREF) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE GetItemCount(int*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetItem(LVITEMW*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetBackgroundImage(LVBKIMAGEW* pImage) override;
    HRESULT STDMETHODCALLTYPE SetBackgroundImage(LVBKIMAGEW* pImage) override;
    HRESULT STDMETHODCALLTYPE GetSelectedColumn(int*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetSelectedColumn(int) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetView(DWORD dwView) override
    {
        m_views.push_back(dwView);
        return m_hrAnswer;
    }
    HRESULT STDMETHODCALLTYPE InsertItem(LVITEMW*, int*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetItemRect(LVITEMINDEX, int, RECT*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE InsertColumn(int, LVCOLUMNW*, int*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetExtendedStyle(DWORD dwMask, DWORD dwStyles, DWORD* pdwOld) override
    {
        m_exStyles.push_back({dwMask, dwStyles});
        *pdwOld = 0;
        return m_hrAnswer;
    }
    ILISTVIEW_UNUSED_SLOTS(return E_NOTIMPL;)

    HRESULT STDMETHODCALLTYPE SetWatermark(HBITMAP, VPWATERMARKFLAGS) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetColor(VPCOLORFLAGS vpcf, COLORREF clr) override;
    HRESULT STDMETHODCALLTYPE GetColor(VPCOLORFLAGS vpcf, COLORREF* pclr) override;
    HRESULT STDMETHODCALLTYPE SetItemHeight(int) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetItemHeight(int*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetFont(const LOGFONTW*, BOOL) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetFont(LOGFONTW*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetTheme(LPCWSTR, LPCWSTR) override { return E_NOTIMPL; }

    ULONG m_cRef = 1;
    HRESULT m_hrAnswer = S_OK;  // what every recording slot answers
    std::vector<DWORD> m_views;  // SetView
    std::vector<std::pair<DWORD, DWORD>> m_exStyles;  // SetExtendedStyle: mask, styles
    std::vector<COLORREF> m_bkColors;  // SetBackgroundColor
    std::vector<COLORREF> m_sortColors;  // SetColor(VPCF_SORTCOLUMN)
    std::vector<VPCOLORFLAGS> m_colorFlags;  // SetColor / GetColor, each call
    COLORREF m_clrSort = CLR_DEFAULT;  // GetColor answers this
    std::vector<LVBKIMAGEW> m_setImages;  // SetBackgroundImage, as passed
    std::vector<std::wstring> m_setImageTexts;
    // GetBackgroundImage: the structure and buffer as they arrived, then what is written.
    std::vector<LVBKIMAGEW> m_getImages;
    std::vector<std::wstring> m_getBuffers;  // the whole buffer (cchImageMax units) at arrival
    std::function<void(LVBKIMAGEW*)> m_fill;
};

// Records LVM_SETBKIMAGEW on the real list view; answers with the control or with a fixed value.
class BkImageSpy {
public:
    explicit BkImageSpy(HWND hwndListView);
    ~BkImageSpy();
    BkImageSpy(const BkImageSpy&) = delete;
    BkImageSpy& operator=(const BkImageSpy&) = delete;

    struct Call {
        LVBKIMAGEW image;
        std::wstring text;
        bool fHbmWasBitmap;  // the handle was a live bitmap when it arrived
    };
    std::vector<Call> m_calls;
    bool m_fForceAnswer = false;
    LRESULT m_lForced = 0;

private:
    static LRESULT CALLBACK Proc(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam);
    HWND m_hwnd;
    WNDPROC m_pfnPrevious;
};

// Runs a modal dialog and, once it is up and active, hands it to the script, which acts as the
// user would and ends it. A dialog the script leaves open is cancelled after a few seconds.
struct DialogRun {
    INT_PTR result = -2;
    HWND hwndDlg = nullptr;
    bool fScriptRan = false;
    bool fTimedOut = false;
};
DialogRun DriveDialog(const std::function<INT_PTR()>& show, const std::function<void(HWND)>& script);

// User actions and observations on a dialog.
void SetText(HWND hwndDlg, int id, const std::wstring& text);
std::wstring GetText(HWND hwndDlg, int id);
void Click(HWND hwndDlg, int id);
void SetCheck(HWND hwndDlg, int id, bool fChecked);
bool IsChecked(HWND hwndDlg, int id);
// The focus is on the control and all of its text is selected.
::testing::AssertionResult FocusedWithAllSelected(HWND hwndDlg, int id);

// A real main window with its list view on the message road, and a box recorder.
class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Gives the wrapper the fake as its IListView (the wrapper releases it at the end).
    void AttachFake(BOOL fUseMessages);
    LRESULT Command(WPARAM wParam) { return SendMessageW(m_hwndMain, WM_COMMAND, wParam, 0); }
    // Ends the main window as closing it would; the wrapper is gone afterwards.
    void DestroyMainWindow();
    COLORREF ControlBkColor() { return static_cast<COLORREF>(SendMessageW(ListView(), LVM_GETBKCOLOR, 0, 0)); }
    HWND ListView() { return m_pMain->m_pListView->m_hwnd; }

    BoxRecorder m_boxes;
    FakeListView m_fake;
    CMainWindow* m_pMain = nullptr;
    HWND m_hwndMain = nullptr;
};

