/*
 * Runs a dialog object behind a modal window. ShowModal passes the object to DlgProc, which stores
 * it in the window at WM_INITDIALOG and fetches it again for OK, so the object must outlive the
 * call.
 */
#include "commands/dlgbase.h"

#include "app/program.h"

INT_PTR CDlgBase::ShowModal(HWND hwndOwner, CListViewWrapper* pListView)
{
    // Set before the dialog starts, because OnOK runs inside the call below.
    m_pListView = pListView;
    return DialogBoxParamW(g_hInstance, MAKEINTRESOURCEW(m_idTemplate), hwndOwner, DlgProc,
                           reinterpret_cast<LPARAM>(this));
}

INT_PTR CALLBACK DlgProc(HWND hwndDlg, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    switch (uMsg) {
    case WM_INITDIALOG: {
        CDlgBase* pDlg = reinterpret_cast<CDlgBase*>(lParam);
        SetWindowLongPtrW(hwndDlg, DWLP_USER, lParam);
        // TRUE from OnInit leaves the initial focus to the dialog manager.
        return pDlg->OnInit(hwndDlg);
    }
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDOK: {
            // Null only for an OK that arrives before WM_INITDIALOG.
            CDlgBase* pDlg = reinterpret_cast<CDlgBase*>(GetWindowLongPtrW(hwndDlg, DWLP_USER));
            if (pDlg && pDlg->OnOK(hwndDlg))
                EndDialog(hwndDlg, IDOK);
            return TRUE;
        }
        case IDCANCEL:
            // A cancelled dialog yields 0, not IDCANCEL.
            EndDialog(hwndDlg, 0);
            return TRUE;
        }
        return FALSE;
    }
    return FALSE;
}

BOOL IsButtonChecked(HWND hwndDlg, int idControl)
{
    // An indeterminate button counts as unchecked.
    return SendDlgItemMessageW(hwndDlg, idControl, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void SetButtonCheck(HWND hwndDlg, int idControl, BOOL fCheck)
{
    // Reduced to 1 or 0, since BM_SETCHECK takes 2 as indeterminate.
    SendDlgItemMessageW(hwndDlg, idControl, BM_SETCHECK, fCheck ? 1 : 0, 0);
}

void FocusAndSelect(HWND hwndDlg, int idControl)
{
    SetFocus(GetDlgItem(hwndDlg, idControl));
    SendDlgItemMessageW(hwndDlg, idControl, EM_SETSEL, 0, -1);
}
