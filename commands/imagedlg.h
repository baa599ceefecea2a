// The image dialogs: a bitmap file or a URL as the background image, with tiling and offsets,
// and a bitmap file as the watermark. Each remembers what was last accepted.
#pragma once
#include "commands/dlgbase.h"

// Seam: how a bitmap file becomes a bitmap handle.
extern HANDLE (WINAPI *g_pfnLoadImageW)(HINSTANCE, LPCWSTR, UINT, int, int, UINT);

class CImageDlg : public CDlgBase {
public:
    BOOL OnInit(HWND hwndDlg) override;
    BOOL ReadControls(HWND hwndDlg);

    LPWSTR m_pszImage;  // owned copy of the file name or URL; null until one is accepted
    BOOL m_fTile;
    BOOL m_fTileOffset;
    int m_xOffsetPercent;
    int m_yOffsetPercent;

protected:
    explicit CImageDlg(UINT idTemplate);
    ~CImageDlg();
};

class CBitmapDlg final : public CImageDlg {
public:
    CBitmapDlg();
    BOOL OnOK(HWND hwndDlg) override;
};

class CUrlDlg final : public CImageDlg {
public:
    CUrlDlg();
    BOOL OnOK(HWND hwndDlg) override;
};

class CWatermarkDlg final : public CDlgBase {
public:
    CWatermarkDlg();
    ~CWatermarkDlg();
    BOOL OnInit(HWND hwndDlg) override;
    BOOL OnOK(HWND hwndDlg) override;
    BOOL ReadControls(HWND hwndDlg);

    LPWSTR m_pszImage;  // owned copy of the file name; null until one is accepted
    BOOL m_fAlphaBlend;
};

// The bitmap at its own size; null on failure.
HBITMAP LoadBitmapFile(LPCWSTR pszFileName);
