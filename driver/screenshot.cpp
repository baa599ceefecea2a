/*
 * Copies the primary screen into a 24-bit DIB section and saves that memory as an uncompressed
 * .bmp. One BITMAPINFOHEADER serves twice: it describes the bitmap to GDI and is then written to
 * the file, so the pixels need no conversion. Both device contexts are gone before the file is
 * opened, and true is returned only when headers and pixels were written in full.
 */
#include "driver/driver.h"

namespace e2e {

bool SaveScreenshot(const std::wstring& path)
{
    const int cx = GetSystemMetrics(SM_CXSCREEN);
    const int cy = GetSystemMetrics(SM_CYSCREEN);
    if (cx <= 0 || cy <= 0)
        return false;

    BITMAPINFOHEADER header = {};
    header.biSize = sizeof(header);
    header.biWidth = cx;
    header.biHeight = cy;  // bottom-up, as a .bmp file stores it
    header.biPlanes = 1;
    header.biBitCount = 24;
    header.biCompression = BI_RGB;
    // Rows are padded to a multiple of four bytes: 1366 pixels take 4098 bytes, and (4098 + 3) &
    // ~3 gives 4100.
    const DWORD cbRow = (static_cast<DWORD>(cx) * 3 + 3) & ~3u;
    header.biSizeImage = cbRow * static_cast<DWORD>(cy);

    HDC hdcScreen = GetDC(nullptr);
    if (!hdcScreen)
        return false;
    void* pBits = nullptr;
    HBITMAP hbm = CreateDIBSection(hdcScreen, reinterpret_cast<BITMAPINFO*>(&header), DIB_RGB_COLORS, &pBits,
                                   nullptr, 0);
    HDC hdcMemory = CreateCompatibleDC(hdcScreen);
    bool fCopied = false;
    if (hbm && hdcMemory) {
        HGDIOBJ hOld = SelectObject(hdcMemory, hbm);
        fCopied = BitBlt(hdcMemory, 0, 0, cx, cy, hdcScreen, 0, 0, SRCCOPY) != FALSE;
        // GDI may batch its drawing; the pixels are read through pBits, so the copy must be
        // finished first.
        GdiFlush();
        SelectObject(hdcMemory, hOld);
    }
    if (hdcMemory)
        DeleteDC(hdcMemory);
    ReleaseDC(nullptr, hdcScreen);

    bool fWritten = false;
    if (fCopied) {
        BITMAPFILEHEADER file = {};
        file.bfType = 0x4D42;  // "BM"
        file.bfOffBits = sizeof(file) + sizeof(header);
        file.bfSize = file.bfOffBits + header.biSizeImage;
        HANDLE hFile = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                                   nullptr);
        if (hFile != INVALID_HANDLE_VALUE) {
            DWORD cb = 0;
            fWritten = WriteFile(hFile, &file, sizeof(file), &cb, nullptr) && cb == sizeof(file) &&
                       WriteFile(hFile, &header, sizeof(header), &cb, nullptr) && cb == sizeof(header) &&
                       WriteFile(hFile, pBits, header.biSizeImage, &cb, nullptr) && cb == header.biSizeImage;
            CloseHandle(hFile);
            if (!fWritten)
                DeleteFileW(path.c_str());
        }
    }
    // pBits points into the bitmap's own memory, so the bitmap has to outlive the writes.
    if (hbm)
        DeleteObject(hbm);
    return fWritten;
}

}  // namespace e2e
