// The dialog framework: one modal run per ShowModal, one dialog procedure for every template,
// and the object's OnInit and OnOK doing the dialog's own work.
#pragma once
#include <windows.h>

class CListViewWrapper;

class CDlgBase {
public:
    // Runs the dialog modally: IDOK after accepted input, 0 after Cancel, -1 if it cannot be created.
    INT_PTR ShowModal(HWND hwndOwner, CListViewWrapper* pListView);

    virtual BOOL OnInit(HWND hwndDlg) = 0;
    // Nonzero accepts the input and ends the dialog; zero keeps it open.
    virtual BOOL OnOK(HWND hwndDlg) = 0;

    UINT m_idTemplate;
    CListViewWrapper* m_pListView;

protected:
    explicit CDlgBase(UINT idTemplate) : m_idTemplate(idTemplate), m_pListView(nullptr) {}
    // Always destroyed through the concrete class: the table holds OnInit and OnOK alone.
    ~CDlgBase() = default;
    CDlgBase(const CDlgBase&) = delete;
    CDlgBase& operator=(const CDlgBase&) = delete;
};

INT_PTR CALLBACK DlgProc(HWND hwndDlg, UINT uMsg, WPARAM wParam, LPARAM lParam);

BOOL IsButtonChecked(HWND hwndDlg, int idControl);
void SetButtonCheck(HWND hwndDlg, int idControl, BOOL fCheck);
// Focus to the edit with all its text selected: how every invalid entry is shown.
void FocusAndSelect(HWND hwndDlg, int idControl);
