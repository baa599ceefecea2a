// The colour dialogs: three decimal components, applied as the background colour or as the
// selected column's colour, and remembered for the next showing.
#pragma once
#include <windows.h>
#include <commctrl.h>

#include "commands/dlgbase.h"

class CColorDlg : public CDlgBase {
public:
    BOOL OnInit(HWND hwndDlg) override;
    // On success only, the new colour goes into m_clr.
    BOOL ReadControls(HWND hwndDlg);

    COLORREF m_clr;  // CLR_NONE until a colour has been accepted

protected:
    explicit CColorDlg(UINT idTemplate) : CDlgBase(idTemplate), m_clr(CLR_NONE) {}
    ~CColorDlg() = default;
};

class CBkColorDlg final : public CColorDlg {
public:
    CBkColorDlg();
    BOOL OnOK(HWND hwndDlg) override;
};

class CSortColorDlg final : public CColorDlg {
public:
    CSortColorDlg();
    BOOL OnOK(HWND hwndDlg) override;
};

BOOL GetDlgItemByte(HWND hwndDlg, int idControl, BYTE* pb);
