/*
 * Lets the user type a colour as three numbers and hands it to the list view. OnInit fills the
 * edits from m_clr, and each OnOK calls ReadControls, which changes m_clr only once all three
 * edits have passed, then sends m_clr to its own setter.
 */
#include "commands/colordlg.h"

#include "app/report.h"
#include "listview/wrapper.h"
#include "res/resource.h"

BOOL GetDlgItemByte(HWND hwndDlg, int idControl, BYTE* pb)
{
    BOOL fTranslated = FALSE;
    const UINT uValue = GetDlgItemInt(hwndDlg, idControl, &fTranslated, FALSE);
    // Zero is a valid component, so only fTranslated tells it from text that is no number. 255
    // passes; 256 translates but is refused, as the cast would turn it into 0.
    if (!fTranslated || uValue > 255)
        return FALSE;
    *pb = static_cast<BYTE>(uValue);
    return TRUE;
}

BOOL CColorDlg::OnInit(HWND hwndDlg)
{
    if (m_clr == CLR_NONE)
        return TRUE;
    SetDlgItemInt(hwndDlg, IDC_RED, GetRValue(m_clr), FALSE);
    SetDlgItemInt(hwndDlg, IDC_GREEN, GetGValue(m_clr), FALSE);
    SetDlgItemInt(hwndDlg, IDC_BLUE, GetBValue(m_clr), FALSE);
    return TRUE;
}

BOOL CColorDlg::ReadControls(HWND hwndDlg)
{
    BYTE bRed, bGreen, bBlue;
    if (!GetDlgItemByte(hwndDlg, IDC_RED, &bRed)) {
        FocusAndSelect(hwndDlg, IDC_RED);
        return FALSE;
    }
    if (!GetDlgItemByte(hwndDlg, IDC_GREEN, &bGreen)) {
        FocusAndSelect(hwndDlg, IDC_GREEN);
        return FALSE;
    }
    if (!GetDlgItemByte(hwndDlg, IDC_BLUE, &bBlue)) {
        FocusAndSelect(hwndDlg, IDC_BLUE);
        return FALSE;
    }
    m_clr = RGB(bRed, bGreen, bBlue);
    return TRUE;
}

CBkColorDlg::CBkColorDlg() : CColorDlg(IDD_COLOR) {}

BOOL CBkColorDlg::OnOK(HWND hwndDlg)
{
    if (!ReadControls(hwndDlg))
        return FALSE;
    // A refusal by the list view is reported, yet the dialog still closes and m_clr keeps the
    // colour.
    if (!m_pListView->SetBkColor(m_clr))
        ReportInfo(hwndDlg, L"SetBkColor returned FALSE");
    return TRUE;
}

CSortColorDlg::CSortColorDlg() : CColorDlg(IDD_COLOR) {}

BOOL CSortColorDlg::OnOK(HWND hwndDlg)
{
    if (!ReadControls(hwndDlg))
        return FALSE;
    if (!m_pListView->SetSortColor(m_clr))
        ReportInfo(hwndDlg, L"SetSortColor returned FALSE");
    return TRUE;
}
