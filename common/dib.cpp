/*
 * Makes a bitmap whose pixels can be reached directly through *ppBits until the caller frees it
 * with DeleteObject.
 */
#include "common/dib.h"

HBITMAP CreateTopDownDib(int cx, int cy, void** ppBits)
{
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = cx;
    // Negative for top-down rows: with cx = 4, pixel (1, 2) is at index 2 * 4 + 1 = 9.
    info.bmiHeader.biHeight = -cy;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    *ppBits = nullptr;
    HBITMAP hbm = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, ppBits, nullptr, 0);
    if (hbm && !*ppBits) {
        DeleteObject(hbm);
        *ppBits = nullptr;
        return nullptr;
    }
    return hbm;
}
