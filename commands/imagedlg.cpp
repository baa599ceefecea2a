/*
 * Turns a file name or URL typed by the user into a list-view background or watermark. Each OnOK
 * first runs ReadControls, which copies the controls into the members, then fills an LVBKIMAGEW
 * from those members and passes it to SetBkImage. The two file dialogs load the bitmap in between,
 * so a file that cannot be loaded keeps the dialog open. OnInit puts the members back into the
 * controls at the next showing, with m_pszImage deciding whether there is anything to restore.
 */
#include "commands/imagedlg.h"

#include <commctrl.h>
#include <cwchar>
#include <new>

#include "app/report.h"
#include "listview/wrapper.h"
#include "res/resource.h"

// LoadBitmapFile calls through this pointer. A replacement must return a handle that DeleteObject
// can free, because ApplyBitmap deletes a rejected bitmap.
HANDLE (WINAPI *g_pfnLoadImageW)(HINSTANCE, LPCWSTR, UINT, int, int, UINT) = LoadImageW;

namespace {

// Reads the file name or URL edit: at most MAX_PATH - 1 characters are taken.
UINT ReadImageText(HWND hwndDlg, WCHAR (&szText)[MAX_PATH])
{
    // The result leaves out the terminator, so an empty edit gives 0, which both ReadControls
    // methods refuse.
    return GetDlgItemTextW(hwndDlg, IDC_IMAGE, szText, MAX_PATH);
}

// Keeps the existing copy when the text is unchanged (letter case counts).
BOOL ReplaceText(HWND hwndDlg, LPWSTR* ppszImage, LPCWSTR pszText)
{
    if (*ppszImage && wcscmp(*ppszImage, pszText) == 0)
        return TRUE;
    // The old copy goes before the new one is made, so pszText must not point into it. If the
    // allocation fails the pointer is left null, and OnInit then restores nothing.
    delete[] *ppszImage;
    const size_t cch = wcslen(pszText) + 1;
    *ppszImage = new (std::nothrow) WCHAR[cch];
    if (!*ppszImage) {
        ReportOutOfMemory(hwndDlg);
        return FALSE;
    }
    wmemcpy(*ppszImage, pszText, cch);
    return TRUE;
}

// Reads a signed offset; the value is stored even when the text does not translate.
BOOL ReadOffset(HWND hwndDlg, int idControl, int* pnValue)
{
    // An offset of 0 is valid, so the flag and not the value decides. The text -25 comes back as a
    // large UINT, and the cast makes it -25 again.
    BOOL fTranslated = FALSE;
    *pnValue = static_cast<int>(GetDlgItemInt(hwndDlg, idControl, &fTranslated, TRUE));
    if (!fTranslated) {
        FocusAndSelect(hwndDlg, idControl);
        return FALSE;
    }
    return TRUE;
}

BOOL LoadInto(HWND hwndDlg, LPCWSTR pszFileName, LVBKIMAGEW* pImage)
{
    // On success the caller owns the bitmap and must pass it on or delete it.
    pImage->hbm = LoadBitmapFile(pszFileName);
    if (pImage->hbm)
        return TRUE;
    ReportError(hwndDlg, L"Error loading bitmap from %s", pszFileName);
    FocusAndSelect(hwndDlg, IDC_IMAGE);
    return FALSE;
}

// The control takes the bitmap only when it accepts the image; a rejected one is still ours.
void ApplyBitmap(HWND hwndDlg, CListViewWrapper* pListView, LVBKIMAGEW* pImage)
{
    // Taken out beforehand, so that the cleanup does not depend on what the call leaves in the
    // struct.
    HBITMAP hbm = pImage->hbm;
    if (!pListView->SetBkImage(pImage)) {
        ReportInfo(hwndDlg, L"SetBkImage returned FALSE");
        DeleteObject(hbm);
    }
}

}  // namespace

HBITMAP LoadBitmapFile(LPCWSTR pszFileName)
{
    // LR_LOADFROMFILE makes the name a path; without it the name would be looked up as a resource.
    // The zero sizes keep the file's own dimensions. The caller frees the bitmap with
    // DeleteObject.
    return static_cast<HBITMAP>(g_pfnLoadImageW(nullptr, pszFileName, IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
}

CImageDlg::CImageDlg(UINT idTemplate)
    : CDlgBase(idTemplate), m_pszImage(nullptr), m_fTile(FALSE), m_fTileOffset(FALSE), m_xOffsetPercent(0),
      m_yOffsetPercent(0)
{
}

CImageDlg::~CImageDlg()
{
    delete[] m_pszImage;
}

BOOL CImageDlg::OnInit(HWND hwndDlg)
{
    // Without a stored text the controls keep what the template gave them.
    if (!m_pszImage)
        return TRUE;
    SetDlgItemTextW(hwndDlg, IDC_IMAGE, m_pszImage);
    SetButtonCheck(hwndDlg, IDC_TILE, m_fTile);
    SetButtonCheck(hwndDlg, IDC_TILEOFFSET, m_fTileOffset);
    // The cast only suits the parameter type; TRUE makes the control show -25 as -25.
    SetDlgItemInt(hwndDlg, IDC_XOFFSET, static_cast<UINT>(m_xOffsetPercent), TRUE);
    SetDlgItemInt(hwndDlg, IDC_YOFFSET, static_cast<UINT>(m_yOffsetPercent), TRUE);
    return TRUE;
}

BOOL CImageDlg::ReadControls(HWND hwndDlg)
{
    m_fTile = IsButtonChecked(hwndDlg, IDC_TILE);
    m_fTileOffset = IsButtonChecked(hwndDlg, IDC_TILEOFFSET);
    // Both offsets must be numbers even when the tile offset box is unchecked. They are checked
    // before the text, so with several bad entries the x offset is the one selected.
    if (!ReadOffset(hwndDlg, IDC_XOFFSET, &m_xOffsetPercent))
        return FALSE;
    if (!ReadOffset(hwndDlg, IDC_YOFFSET, &m_yOffsetPercent))
        return FALSE;

    WCHAR szText[MAX_PATH];
    if (ReadImageText(hwndDlg, szText) == 0) {
        FocusAndSelect(hwndDlg, IDC_IMAGE);
        return FALSE;
    }
    return ReplaceText(hwndDlg, &m_pszImage, szText);
}

CBitmapDlg::CBitmapDlg() : CImageDlg(IDD_BITMAP) {}

BOOL CBitmapDlg::OnOK(HWND hwndDlg)
{
    if (!ReadControls(hwndDlg))
        return FALSE;
    LVBKIMAGEW image = {};
    image.ulFlags = LVBKIF_SOURCE_HBITMAP | (m_fTile ? LVBKIF_STYLE_TILE : 0) |
                    (m_fTileOffset ? LVBKIF_FLAG_TILEOFFSET : 0);
    // ReadControls has succeeded by now, so m_pszImage is not null. FALSE here leaves the dialog
    // open for another name.
    if (!LoadInto(hwndDlg, m_pszImage, &image))
        return FALSE;
    image.xOffsetPercent = m_xOffsetPercent;
    image.yOffsetPercent = m_yOffsetPercent;
    // A rejected image is reported inside, and the dialog closes all the same.
    ApplyBitmap(hwndDlg, m_pListView, &image);
    return TRUE;
}

CUrlDlg::CUrlDlg() : CImageDlg(IDD_URL) {}

BOOL CUrlDlg::OnOK(HWND hwndDlg)
{
    if (!ReadControls(hwndDlg))
        return FALSE;
    // The control copies what it needs during the call; the text stays the dialog's.
    LVBKIMAGEW image = {};
    image.ulFlags = LVBKIF_SOURCE_URL | (m_fTile ? LVBKIF_STYLE_TILE : 0) |
                    (m_fTileOffset ? LVBKIF_FLAG_TILEOFFSET : 0);
    // No file is loaded here, so a URL is not checked before the control gets it, and there is no
    // bitmap to free.
    image.pszImage = m_pszImage;
    image.xOffsetPercent = m_xOffsetPercent;
    image.yOffsetPercent = m_yOffsetPercent;
    if (!m_pListView->SetBkImage(&image))
        ReportInfo(hwndDlg, L"SetBkImage returned FALSE");
    return TRUE;
}

CWatermarkDlg::CWatermarkDlg() : CDlgBase(IDD_WATERMARK), m_pszImage(nullptr), m_fAlphaBlend(FALSE) {}

CWatermarkDlg::~CWatermarkDlg()
{
    delete[] m_pszImage;
}

BOOL CWatermarkDlg::OnInit(HWND hwndDlg)
{
    if (!m_pszImage)
        return TRUE;
    SetDlgItemTextW(hwndDlg, IDC_IMAGE, m_pszImage);
    SetButtonCheck(hwndDlg, IDC_ALPHABLEND, m_fAlphaBlend);
    return TRUE;
}

BOOL CWatermarkDlg::ReadControls(HWND hwndDlg)
{
    m_fAlphaBlend = IsButtonChecked(hwndDlg, IDC_ALPHABLEND);
    WCHAR szText[MAX_PATH];
    if (ReadImageText(hwndDlg, szText) == 0) {
        FocusAndSelect(hwndDlg, IDC_IMAGE);
        return FALSE;
    }
    return ReplaceText(hwndDlg, &m_pszImage, szText);
}

BOOL CWatermarkDlg::OnOK(HWND hwndDlg)
{
    if (!ReadControls(hwndDlg))
        return FALSE;
    LVBKIMAGEW image = {};
    // A watermark is sent without tiling or offsets; alpha blending is its one option.
    image.ulFlags = LVBKIF_TYPE_WATERMARK | (m_fAlphaBlend ? LVBKIF_FLAG_ALPHABLEND : 0);
    if (!LoadInto(hwndDlg, m_pszImage, &image))
        return FALSE;
    ApplyBitmap(hwndDlg, m_pListView, &image);
    return TRUE;
}
