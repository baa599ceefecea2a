// The bitmap that pixels are read from and drawn into by the tests and the driver.
#pragma once
#include <windows.h>

// A 32-bit DIB section of cx by cy, row 0 at the top, a pixel 0x00RRGGBB in *ppBits; null (and
// *ppBits null) on failure.
HBITMAP CreateTopDownDib(int cx, int cy, void** ppBits);
