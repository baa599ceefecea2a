// The menu commands: each is one list-view operation, one window call on the list view, or
// one modal dialog, and every answer the control gives is reported as it is.
#include "app/mainwindow.h"

#include <commctrl.h>
#include <new>

#include "app/report.h"
#include "commands/colordlg.h"
#include "commands/imagedlg.h"
#include "listview/wrapper.h"
#include "res/resource.h"

namespace {

// Creates the dialog object on first use and keeps it, so the next showing starts with the
// values accepted last; without memory the next choice tries again.
template <typename TDialog>
void RunDialog(HWND hwnd, TDialog** ppDialog, CListViewWrapper* pListView)
{
    if (!*ppDialog)
        *ppDialog = new (std::nothrow) TDialog;
    if (!*ppDialog) {
        ReportOutOfMemory(hwnd);
        return;
    }
    (*ppDialog)->ShowModal(hwnd, pListView);
}

void SetBkImageReporting(HWND hwnd, CListViewWrapper* pListView, ULONG ulFlags)
{
    LVBKIMAGEW image = {};
    image.ulFlags = ulFlags;
    if (!pListView->SetBkImage(&image))
        ReportInfo(hwnd, L"SetBkImage returned FALSE");
}

// Handles are shown as the 32-bit values of the process the control runs in.
UINT HandleBits(HBITMAP hbm)
{
    return static_cast<UINT>(reinterpret_cast<UINT_PTR>(hbm));
}

void ReportImage(HWND hwnd, CListViewWrapper* pListView)
{
    // One character more than the control is offered: a control that fills all of them, or
    // leaves the text unterminated, still gives a text that ends inside the buffer.
    WCHAR szImage[MAX_PATH + 1] = {};
    LVBKIMAGEW image = {};
    image.pszImage = szImage;
    image.cchImageMax = MAX_PATH;
    if (!pListView->GetBkImage(&image)) {
        ReportInfo(hwnd, L"GetBkImage returned FALSE");
        return;
    }
    ReportInfo(hwnd, L"ulFlags = 0x%08X\nhbm = 0x%08X\npszImage -> %s\nxOffsetPercent = %d\nyOffsetPercent = %d",
               static_cast<UINT>(image.ulFlags), HandleBits(image.hbm), image.pszImage, image.xOffsetPercent,
               image.yOffsetPercent);
}

void ReportWatermark(HWND hwnd, CListViewWrapper* pListView)
{
    LVBKIMAGEW image = {};
    image.ulFlags = LVBKIF_TYPE_WATERMARK;
    if (!pListView->GetBkImage(&image)) {
        ReportInfo(hwnd, L"GetBkImage returned FALSE");
        return;
    }
    ReportInfo(hwnd, L"ulFlags = 0x%08X\nhbm = 0x%08X", static_cast<UINT>(image.ulFlags), HandleBits(image.hbm));
}

}  // namespace

BOOL CMainWindow::OnCommand(HWND hwnd, WPARAM wParam, LPARAM)
{
    // Menu commands only: accelerators and control notifications carry a nonzero high word.
    if (HIWORD(wParam) != 0 || !m_pListView)
        return FALSE;

    CListViewWrapper* pListView = m_pListView;
    switch (LOWORD(wParam)) {
    case IDM_WINDOW_REDRAW:
        RedrawWindow(pListView->m_hwnd, nullptr, nullptr, RDW_ERASE | RDW_INVALIDATE);
        break;
    case IDM_WINDOW_ENABLE:
        EnableWindow(pListView->m_hwnd, TRUE);
        break;
    case IDM_WINDOW_DISABLE:
        EnableWindow(pListView->m_hwnd, FALSE);
        break;

    case IDM_VIEW_ICONS:
        pListView->SetView(LV_VIEW_ICON);
        break;
    case IDM_VIEW_DETAILS:
        pListView->SetView(LV_VIEW_DETAILS);
        break;
    case IDM_VIEW_SMALLICONS:
        pListView->SetView(LV_VIEW_SMALLICON);
        break;
    case IDM_VIEW_LIST:
        pListView->SetView(LV_VIEW_LIST);
        break;
    case IDM_VIEW_TILE:
        pListView->SetView(LV_VIEW_TILE);
        break;

    case IDM_STYLE_ICONS:
        pListView->SetStyle(LVS_ICON);
        break;
    case IDM_STYLE_REPORT:
        pListView->SetStyle(LVS_REPORT);
        break;
    case IDM_STYLE_SMALLICONS:
        pListView->SetStyle(LVS_SMALLICON);
        break;
    case IDM_STYLE_LIST:
        pListView->SetStyle(LVS_LIST);
        break;

    case IDM_TRANSPARENT_SET:
        pListView->SetExtendedStyle(LVS_EX_TRANSPARENTBKGND, LVS_EX_TRANSPARENTBKGND);
        break;
    case IDM_TRANSPARENT_CLEAR:
        pListView->SetExtendedStyle(LVS_EX_TRANSPARENTBKGND, 0);
        break;

    case IDM_BKCOLOR_SET:
        RunDialog(hwnd, &m_pBkColorDlg, pListView);
        break;
    case IDM_BKCOLOR_CLEAR:
        if (!pListView->SetBkColor(CLR_NONE))
            ReportInfo(hwnd, L"SetBkColor returned FALSE");
        break;
    case IDM_BKCOLOR_GET:
        ReportColour(hwnd, L"Background", pListView->GetBkColor());
        break;

    case IDM_BITMAP_SET:
        RunDialog(hwnd, &m_pBitmapDlg, pListView);
        break;
    case IDM_BITMAP_NULL:
        SetBkImageReporting(hwnd, pListView, LVBKIF_SOURCE_HBITMAP);
        break;
    case IDM_URL_SET:
        RunDialog(hwnd, &m_pUrlDlg, pListView);
        break;
    case IDM_URL_NULL:
        SetBkImageReporting(hwnd, pListView, LVBKIF_SOURCE_URL);
        break;
    case IDM_IMAGE_CLEAR:
        SetBkImageReporting(hwnd, pListView, LVBKIF_SOURCE_NONE);
        break;
    case IDM_IMAGE_GET:
        ReportImage(hwnd, pListView);
        break;

    case IDM_WATERMARK_SET:
        RunDialog(hwnd, &m_pWatermarkDlg, pListView);
        break;
    case IDM_WATERMARK_CLEAR:
        SetBkImageReporting(hwnd, pListView, LVBKIF_TYPE_WATERMARK);
        break;
    case IDM_WATERMARK_GET:
        ReportWatermark(hwnd, pListView);
        break;

    case IDM_COLUMN_GETSELECTED: {
        const int iColumn = pListView->GetSelectedColumn();
        if (iColumn == -1)
            ReportInfo(hwnd, L"No column selected");
        else
            ReportInfo(hwnd, L"Selected column is %d", iColumn);
        break;
    }
    case IDM_SORTCOLOR_SET:
        RunDialog(hwnd, &m_pSortColorDlg, pListView);
        break;
    case IDM_SORTCOLOR_CLEAR:
        if (!pListView->SetSortColor(CLR_DEFAULT))
            ReportInfo(hwnd, L"SetSortColor returned FALSE");
        break;
    case IDM_SORTCOLOR_GET:
        ReportColour(hwnd, L"Selected Column", pListView->GetSortColor());
        break;

    default:
        return FALSE;
    }
    return TRUE;
}
