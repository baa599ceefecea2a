// Reads a window's client area from the screen into a bitmap that it keeps from one read to
// the next. Under Wine most of a read's cost was fresh memory: every new page of a bitmap or a
// pixel buffer of a picture's size is a page fault. Reads of the same size take none.
#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

namespace e2e {

class ScreenReader {
public:
    ScreenReader() = default;
    ~ScreenReader();
    ScreenReader(const ScreenReader&) = delete;
    ScreenReader& operator=(const ScreenReader&) = delete;

    // The client area as the screen shows it, row by row from the top, a pixel 0x00RRGGBB.
    // *pPixels keeps its memory when it has room. On false nothing is changed.
    bool ReadClient(HWND hwnd, int* pcx, int* pcy, std::vector<uint32_t>* pPixels);

private:
    bool Fit(int cx, int cy);
    void Release();

    HDC m_hdcMemory = nullptr;
    HBITMAP m_hbm = nullptr;
    HGDIOBJ m_hbmFirst = nullptr;
    const uint32_t* m_pBits = nullptr;
    int m_cx = 0;
    int m_cy = 0;
};

}  // namespace e2e
