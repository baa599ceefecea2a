// The bitmap that pixels are read from and drawn into by the tests and the driver.
#pragma once
#include <windows.h>

#include <cstdint>

// A 32-bit DIB section of cx by cy, row 0 at the top, a pixel 0x00RRGGBB in *ppBits; null (and
// *ppBits null) on failure.
HBITMAP CreateTopDownDib(int cx, int cy, void** ppBits);

// A DIB pixel (0x00RRGGBB; the top byte is no colour) as a COLORREF, and back.
inline COLORREF ColourOfDibPixel(uint32_t pixel)
{
    return RGB((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF);
}
inline uint32_t DibPixelOf(COLORREF clr)
{
    return (static_cast<uint32_t>(GetRValue(clr)) << 16) | (static_cast<uint32_t>(GetGValue(clr)) << 8) | GetBValue(clr);
}
